#!/usr/bin/env python3
"""Decks for a battle against the bot in which every tower, weapon and unit kind with a look of its
own is played: the player's deck and the bot's, in the stored record and in a copy of the game
content the loopback server hands out (the server stopped). Each side holds towers for the other's
units to meet, weapons for its towers, and flyers for the anti-air tower. The menu it starts from
has no rewards waiting over it.
usage: kinds_battle.py SERVER_DATA_DIR CONTENT_DIR"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_record  # noqa: E402

# Machine gun, laser, anti-air and sniper towers, the lazer gun and the parasite, the dragonfly, the
# giant and the rocket launcher.
OURS = [12, 28, 31, 14, 10, 34, 24, 20, 5]
# The rage gun, machine gun and laser towers, the rain rocket, the parasite and the rocket launcher,
# the fly girl, the robo drill and the dragonfly.
THEIRS = [25, 12, 28, 35, 34, 5, 27, 26, 24]


def own(profile, kinds):
    owned = {item["weaponType"] for item in profile["items"]}
    template = dict(profile["items"][-1])
    for kind in kinds:
        if kind not in owned:
            item = dict(template)
            item["weaponType"] = kind
            item["level"] = 1
            profile["items"].append(item)
    profile["decks"] = [list(kinds)] * 3


server_dir, content_dir = sys.argv[1:3]
path, account = player_record.load(server_dir)
own(account["profile"], OURS)
# The rewards the runs before left waiting (the tournament's prize) taken: none opens over the menu.
account["profile"]["unconsumedRewards"] = []
player_record.write(path, account)
bot_path = os.path.join(content_dir, "CacheDefaultValues", "EnemyProfile.json")
bot = json.load(open(bot_path))
own(bot, THEIRS)
player_record.write(bot_path, bot)
