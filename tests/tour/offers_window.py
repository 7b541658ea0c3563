#!/usr/bin/env python3
"""Moves the clock of the tour's server and client (the shift file both read) to the first hour,
at least four days on, when the starter offer of a player who registered now has closed, the
personal offer is in its window and the special event that opens after the first one is open, so
that the shop shows the offers of a later day whatever the date of the run. The windows are the
server's (server/README.md, "Offers"), read from the content.
usage: offers_window.py SHIFT_FILE ASSETS_DIR"""
import json
import os
import sys
import time

path, assets = sys.argv[1:3]
offers = json.load(open(os.path.join(assets, "CacheDefaultValues", "OffersConfig.json")))
HOUR = 3600 * 1000
MARGIN = 6 * HOUR  # clear of every window's edge, for the minutes the run takes
starter = offers["StarterPack"][0]["Data"]["Duration"]
personal = offers["Personal"][0]["Data"]["Duration"]
events = sorted((e["Data"]["StartTime"], e["Data"]["EndTime"]) for e in offers["SpecialEvent"])
cycle_start, cycle = events[0][0], max(end for _, end in events) - events[0][0]
later_start, later_end = events[1][0] - cycle_start, events[1][1] - cycle_start
try:
    shift = int(open(path).read().strip() or 0) * 1000
except FileNotFoundError:
    shift = 0
registered = time.time() * 1000  # the tour's player registered minutes ago, at the real clock


def fits(at):
    in_personal = MARGIN <= at % (2 * personal) <= personal - MARGIN
    in_event = later_start + MARGIN <= (at - cycle_start) % cycle <= later_end - MARGIN
    return at - registered >= starter + MARGIN and in_personal and in_event


at = max(registered + 4 * 24 * HOUR, time.time() * 1000 + shift + HOUR)  # never back
while not fits(at):
    at += HOUR
    if at - registered > 400 * 24 * HOUR:
        sys.exit("no hour fits the offer windows")
seconds = int((at - time.time() * 1000 - shift) / 1000)
total = shift // 1000 + seconds
temporary = path + ".tmp"
with open(temporary, "w") as out:
    out.write(f"{total}\n")
os.replace(temporary, path)
print(f"tour: the clock is {total} s ahead, {(at - registered) / 24 / HOUR:.1f} days after the registration")
