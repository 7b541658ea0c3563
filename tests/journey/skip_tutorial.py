#!/usr/bin/env python3
"""Moves a new player's record to where the guided tutorial leaves it (its last step, a full deck of
the cards it hands out, a card beyond the deck, a chest in a slot, a card ready for its upgrade), for the journey while the tutorial's battles cannot be
played headless. usage: skip_tutorial.py SERVER_DATA_DIR ASSETS_DIR CLIENT_PREFERENCES"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))
import player_record  # noqa: E402

server_dir, assets, prefs_path = sys.argv[1:4]
player_record.trophy_road_seen(prefs_path)
path, account = player_record.load(server_dir)
profile = account["profile"]
# The deck's cards and one more (the anti-air tower), so the deck has a card to swap in.
player_record.past_tutorial(profile, assets, player_record.DECK + [31])
profile["chests"][0] = {"chestType": 0}
# The tutorial's chests leave the first card of the deck with the copies of its next level.
first = next(item for item in profile["items"] if item["weaponType"] == profile["decks"][0][0])
first["cardAmount"] = max(first.get("cardAmount", 0), 2)
player_record.write(path, account)
