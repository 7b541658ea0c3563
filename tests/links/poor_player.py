#!/usr/bin/env python3
"""Moves a freshly registered player past the guided tutorial with a full collection but no coins
and no parts, so an upgrade asks for coins and a card craft for parts.
usage: poor_player.py SERVER_DATA_DIR ASSETS_DIR CLIENT_PREFERENCES"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))
import player_record  # noqa: E402

server_dir, assets, prefs_path = sys.argv[1:4]
path, account = player_record.moved_past_tutorial(server_dir, assets, prefs_path, player_record.every_card_kind(assets))
profile = account["profile"]
# Enough copies of every card for its next level, no coins to pay for it.
for item in profile["items"]:
    item["cardAmount"] = max(item.get("cardAmount", 0), 500)
profile["coin"] = 0
profile["parts"] = []
player_record.write(path, account)
