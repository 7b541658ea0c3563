#!/usr/bin/env python3
"""Readies the record of a player the guided tutorial has just left for the journey's menu steps,
with what the tutorial does not give: the trophies and crowns of a few battles won, with the trophy
road's and the battle pass's first prizes claimed (the next prize of each is a chest, due now), the
first deck card's copies for its upgrade, the trophy road seen and the patch notes read (so the menu opens neither over the battle button), and
the harbor's first mission given an id of its own (as the harbor's own tutorial leaves it).
usage: after_tutorial.py SERVER_DATA_DIR CLIENT_PREFERENCES (the server stopped)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))
import player_record  # noqa: E402


def prizes_due(profile):
    profile["trophy"] = profile["maxTrophy"] = 260
    profile["lastReceivedTrophyReward"] = 150
    profile["battlePassData"]["Crown"] = 12
    profile["battlePassData"]["ProgressFree"] = 3


if __name__ == "__main__":
    server_dir, prefs_path = sys.argv[1:3]
    player_record.trophy_road_seen(prefs_path)
    path, account = player_record.load(server_dir)
    profile = account["profile"]
    prizes_due(profile)
    # The chests' rolls are the server's own: the first deck card is given the copies of its next
    # level whatever they brought, for the upgrade step.
    first = next(item for item in profile["items"] if item["weaponType"] == profile["decks"][0][0])
    first["cardAmount"] = max(first.get("cardAmount", 0), 2)
    mission = profile["factoryStatus"]["harborMissions"][0]
    if mission["missionID"] == "NeedsTutorial":
        mission["missionID"] = "UNATTENDED000001"
    player_record.write(path, account)
