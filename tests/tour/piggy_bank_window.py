#!/usr/bin/env python3
"""Puts the piggy bank's active window around now in a copy of the game content the loopback server
hands out: its cycle starts so that now lies half way through the active time, whatever the date.
usage: piggy_bank_window.py CONTENT_DIR"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_record  # noqa: E402

path = os.path.join(sys.argv[1], "CacheDefaultValues", "GameParam.json")
param = json.load(open(path))
bank = param["piggyBank"]
# The bank is active while the time since the cycle's start is past Interval, for ActiveDuration.
now = time.time() * 1000
bank["StartDrift"] = float(int(now - bank["Interval"] - bank["ActiveDuration"] / 2))
player_record.write(path, param)
