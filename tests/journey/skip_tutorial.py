#!/usr/bin/env python3
"""Moves a new player's record to where the guided tutorial leaves it (its last step, a full deck of
the cards it hands out, a card beyond the deck, a chest in a slot, a card ready for its upgrade), for the journey while its tutorial step is
off. usage: skip_tutorial.py SERVER_DATA_DIR ASSETS_DIR CLIENT_PREFERENCES"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))
import player_record  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import after_tutorial  # noqa: E402

server_dir, assets, prefs_path = sys.argv[1:4]
# The deck's cards and one more (the anti-air tower), so the deck has a card to swap in.
path, account = player_record.moved_past_tutorial(server_dir, assets, prefs_path, player_record.DECK + [31])
profile = account["profile"]
profile["chests"][0] = {"chestType": 0}
# The tutorial's chests leave the first card of the deck with the copies of its next level.
first = next(item for item in profile["items"] if item["weaponType"] == profile["decks"][0][0])
first["cardAmount"] = max(first.get("cardAmount", 0), 2)
after_tutorial.prizes_due(profile)
player_record.write(path, account)
