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
profile = account["profile"]
profile["chests"][0] = {"chestType": 0}
# The trophies and crowns of a few battles won, the road's and the pass's first prizes claimed: the
# next prize of each is a chest, due now.
profile["trophy"] = profile["maxTrophy"] = 260
profile["lastReceivedTrophyReward"] = 150
profile["battlePassData"]["Crown"] = 12
profile["battlePassData"]["ProgressFree"] = 3
player_record.write(path, account)
