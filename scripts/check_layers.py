#!/usr/bin/env python3
"""Fails when a module includes a module of its own layer or above: the build's layers, enforced.

Prints the table it enforces, then each include that breaks it. A module is a top-level folder
(client/<dir> for the client's modules); tests, benchmarks and fuzz targets may include anything.
usage: check_layers.py [ROOT]
"""
import pathlib
import re
import subprocess
import sys

# Each module with the modules it may include (besides itself); lower layers first.
ALLOWED = {
    "base": set(),
    "shared": {"base"},
    "battle": {"shared"},
    "engine": {"base"},
    "server": {"shared", "battle"},
    "tools": {"shared", "battle"},
    "client/app": {"shared", "battle", "engine"},
    "client/ui": {"client/app"},
    "client/net": {"client/app"},
    "client/battle": {"client/app"},
    "client/menu": {"client/ui", "client/net"},
    "client/battle_view": {"client/ui", "client/net", "client/battle"},
    "client/collection": {"client/menu", "client/battle_view"},
    "client/factory": {"client/collection"},
    "client/main": {"client/factory"},
}
# Files a module includes from a module it otherwise may not, each with its reason.
EXCEPTIONS = {
    ("server", "engine/platform/FileIo.h"): "engine-free atomic file writes, compiled into the server",
    ("server", "engine/platform/ContentFolder.h"): "engine-free search for the content, compiled into the server",
    ("server", "engine/platform/CommandLine.h"): "the command-line parser both programs share, engine-free",
    ("server", "tools/content/ContentFiles.h"): "the content file reader the content tool shares",
}
FREE = {"tests", "bench", "fuzz"}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def module_of(path: str) -> str:
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "client" and len(parts) > 2 else parts[0]


def reachable(module: str) -> set:
    """Every module below this one: what it may include, and what those may include."""
    seen, todo = set(), list(ALLOWED[module])
    while todo:
        below = todo.pop()
        if below not in seen:
            seen.add(below)
            todo.extend(ALLOWED[below])
    return seen


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    files = subprocess.check_output(["git", "ls-files", "*.cpp", "*.h"], cwd=root, text=True).split()
    print("module               may include")
    for module in ALLOWED:
        print(f"{module:20} {', '.join(sorted(reachable(module))) or '-'}")
    broken = []
    for name in files:
        module = module_of(name)
        if module in FREE:
            continue
        if module not in ALLOWED:
            broken.append(f"{name}: the module {module} has no place in the layers")
            continue
        below = reachable(module)
        for number, line in enumerate((root / name).read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = module_of(match.group(1))
            if target == module or target in below or (module, match.group(1)) in EXCEPTIONS:
                continue
            if target in ALLOWED or target in FREE:
                broken.append(f"{name}:{number}: {module} includes {match.group(1)} of {target}")
    for line in broken:
        print(line)
    if broken:
        print(f"layer check failed: {len(broken)} include(s) against the layers")
        return 1
    print(f"layer check passed ({len(files)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
