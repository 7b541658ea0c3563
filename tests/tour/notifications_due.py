#!/usr/bin/env python3
"""Moves the local notifications a client scheduled when it went to the background a week into the
past, as if the player came back after that long: at the next start they are due and show.
usage: notifications_due.py CLIENT_DATA_DIR"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_record  # noqa: E402

path = os.path.join(sys.argv[1], "LocalNotifications.json")
entries = json.load(open(path))
if not entries:
    sys.exit("no local notification was scheduled")
week = 8 * 24 * 3600 * 1000
for entry in entries:
    entry["fireAt"] -= week
player_record.write(path, entries)
