#!/usr/bin/env python3
"""Writes a libFuzzer dictionary of the JSON keys and enum member names that the records under
the given folders declare (CX_RECORD, CX_RECORD_DERIVED, CX_KEY and CX_ENUM lists), plus the JSON
tokens, so the fuzzers build well-formed members instead of guessing their names byte by byte.

    tools/fuzz/member_dictionary.py shared battle fuzz > fuzz/dict/records.dict
"""
import pathlib
import re
import sys

RECORD = re.compile(r"CX_RECORD(?:_DERIVED)?\(\s*\w+\s*,(.*?)\)\s*(?://.*)?$", re.S | re.M)
ENUM = re.compile(r"CX_ENUM\(\s*[\w:]+\s*,(.*?)\)", re.S)
KEYED = re.compile(r'CX_KEY\(\s*\w+\s*,\s*"([^"]+)"\s*\)')
GETTER = re.compile(r"CX_GETTER\(\s*(\w+)\s*\)")
TOKENS = ['{', '}', '[', ']', ':', ',', '"', 'null', 'true', 'false', '-1', '0', '1e308', '2147483647',
          '-2147483648', '9223372036854775807', '0.5', '"\\u0000"', '"\\ud800"']


def names(folder):
    found = set()
    for path in sorted(pathlib.Path(folder).rglob("*.[hc]*")):
        text = path.read_text(encoding="utf-8", errors="replace")
        for body in RECORD.findall(text) + ENUM.findall(text):
            found.update(KEYED.findall(body))
            found.update(GETTER.findall(body))
            body = GETTER.sub("", KEYED.sub("", body))
            found.update(n for n in re.findall(r"\b[A-Za-z_]\w*\b", body) if n != "CX_BASE")
    return found


def main():
    found = set()
    for folder in sys.argv[1:]:
        found |= names(folder)
    for token in TOKENS:
        print(f'"{token.replace(chr(92), chr(92) * 2).replace(chr(34), chr(92) + chr(34))}"')
    for name in sorted(found):
        print(f'"\\"{name}\\""')


if __name__ == "__main__":
    main()
