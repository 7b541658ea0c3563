#!/usr/bin/env python3
"""The totals of a duels.sh run: battles agreed and failed (with what they failed on; a battle
still running, or stopped, counts apart), the faults injected by kind, and the
rejoin times over every return of a link (median and worst): to the first tick, and until the
client has caught up with the server's pace.
usage: figures.py OUT"""
import collections
import glob
import json
import re
import statistics
import sys

agreed = failed = unfinished = 0
kinds = collections.Counter()
reasons = collections.Counter()  # what failed battles failed on, numbers left out
first, caught = [], []
for path in sorted(glob.glob(sys.argv[1] + "/battle-*.log")):
    text = open(path, errors="replace").read()
    if "duel passed" in text:
        agreed += 1
    elif "FAIL:" not in text:
        unfinished += 1  # still running, or the run was stopped
        continue
    else:
        failed += 1
        # agreed.py's reason is the line before its "FAIL:" line; Duel.sh's own is on that line
        lines = [l for l in text.splitlines() if not l.startswith("autoplay: hash")]
        at = next(i for i, l in enumerate(lines) if l.startswith("FAIL:"))
        reason = lines[at][6:]
        if at and reason == "the clients and the server do not agree":
            reason = lines[at - 1]
        reasons[re.sub(r"\d+", "N", reason)] += 1
    m = re.search(r"; faults ([a-z,]+); first tick ms (\[.*?\]); caught up ms (\[.*?\])", text)
    if m:
        kinds.update(k for k in m.group(1).split(",") if k != "none")
        first += json.loads(m.group(2))
        caught += json.loads(m.group(3))
print(f"battles agreed {agreed}, failed {failed}, unfinished {unfinished}; faults {sum(kinds.values())} "
      f"({', '.join(f'{k} {n}' for k, n in sorted(kinds.items()))})")
for reason, n in reasons.most_common():
    print(f"  failed {n}: {reason}")


def spread(values):
    return f"median {statistics.median(values):.0f} ms, worst {max(values)} ms" if values else "none"


print(f"link returns {len(first)}: to the first tick {spread(first)}; caught up {spread(caught)}")
sys.exit(1 if failed else 0)
