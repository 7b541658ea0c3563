#!/usr/bin/env python3
"""Moves a freshly registered player past the guided tutorial with a full collection, as a player
who has played for a while: every card kind owned, a full deck, coins, gems, parts, ships out on
their trips, and chests in two slots. usage: seasoned_player.py SERVER_DATA_DIR ASSETS_DIR CLIENT_PREFERENCES"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_record  # noqa: E402

server_dir, assets, prefs_path = sys.argv[1:4]
path, account = player_record.moved_past_tutorial(server_dir, assets, prefs_path, player_record.every_card_kind(assets))
profile = account["profile"]
# The patch notes of this version not read yet, and wins enough for the rating prompt: both open
# over the first menu.
prefs = json.load(open(prefs_path))
prefs["values"]["LastVersion"] = "0.9.0"
player_record.write(prefs_path, prefs)
# Copies enough for an upgrade of each card.
for item in profile["items"]:
    item["cardAmount"] = max(item.get("cardAmount", 0), 40)
profile["coin"] = max(profile["coin"], 50000)
profile["gem"] = max(profile["gem"], 5000)
profile["numWins"] = max(profile.get("numWins", 0), 7)
# Past the level the tournament asks for.
profile["xp"] = max(profile.get("xp", 0), 700)
# Parts for the craft lines and card crafting.
parts = player_record.content(assets)["factoryConfig"]["partConfig"]
profile["parts"] = [{"type": t, "amount": 20} for t in sorted({p["t"] for p in parts})]
# Some savings in the piggy bank, short of its thresholds: its screen shows a part-filled bar.
profile["piggyBank"].update({"Coin": 400, "Gem": 20})
# Chests in two slots, to open with the keys.
profile["chests"][0] = {"chestType": 0}
profile["chests"][1] = {"chestType": 1}
# Four more ships out, so that the harbor shows a slot of every state: on a trip, back with a
# load, wrecked, and preparing for the next trip.
now = time.time() * 1000
missions = profile["factoryStatus"]["harborMissions"]
for slot, (state, island, health, start) in enumerate([(3, 1, 60, now), (6, 4, 40, now - 9e6),
                                                        (5, 5, 0, now - 9e6), (4, 2, 80, now)], start=3):
    missions[slot].update({"missionState": state, "islandType": island, "shipHealth": health,
                           "startTimestamp": start, "missionID": "TOURSHIP0000000%d" % slot})
player_record.write(path, account)
