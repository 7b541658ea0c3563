#!/usr/bin/env python3
"""The totals of a duels.sh run: battles agreed and failed, the faults injected by kind, and the
rejoin times over every return of a link (median and worst): to the first tick, and until the
client has caught up with the server's pace.
usage: figures.py OUT"""
import collections
import glob
import json
import re
import statistics
import sys

agreed = failed = 0
kinds = collections.Counter()
first, caught = [], []
for path in sorted(glob.glob(sys.argv[1] + "/battle-*.log")):
    text = open(path, errors="replace").read()
    if "duel passed" in text:
        agreed += 1
    else:
        failed += 1
    m = re.search(r"; faults ([a-z,]+); first tick ms (\[.*?\]); caught up ms (\[.*?\])", text)
    if m:
        kinds.update(k for k in m.group(1).split(",") if k != "none")
        first += json.loads(m.group(2))
        caught += json.loads(m.group(3))
print(f"battles agreed {agreed}, failed {failed}; faults {sum(kinds.values())} "
      f"({', '.join(f'{k} {n}' for k, n in sorted(kinds.items()))})")


def spread(values):
    return f"median {statistics.median(values):.0f} ms, worst {max(values)} ms" if values else "none"


print(f"link returns {len(first)}: to the first tick {spread(first)}; caught up {spread(caught)}")
sys.exit(1 if failed else 0)
