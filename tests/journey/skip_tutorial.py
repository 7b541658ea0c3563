#!/usr/bin/env python3
"""Moves a new player's record to where the guided tutorial leaves it (its last step, a full deck of
the cards it hands out, a chest in a slot), for the journey while the tutorial's battles cannot be
played headless. usage: skip_tutorial.py SERVER_DATA_DIR ASSETS_DIR CLIENT_PREFERENCES"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))
import player_record  # noqa: E402

server_dir, assets, prefs_path = sys.argv[1:4]
path, account = player_record.moved_past_tutorial(server_dir, assets, prefs_path)
account["profile"]["chests"][0] = {"chestType": 0}
player_record.write(path, account)
