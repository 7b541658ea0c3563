#!/usr/bin/env python3
"""Rewards of two kinds, and only these, waiting unclaimed in the stored record (a gift of coins and
gems, then a battle's coins), so that the menu opens a stack of two reward groups; with `none`, no
reward waits at all. The server is stopped.
usage: waiting_rewards.py SERVER_DATA_DIR [none]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_record  # noqa: E402

DEVELOPER, BATTLE = 6, 1
COIN, GEM = 0, 1


def reward(reason, kind, amount):
    return {"Reason": reason, "RewardType": kind, "CardType": 0, "ChestType": 0, "GivenArena": 0,
            "Amount": amount, "Duration": 0, "ClaimedTime": "0001-01-01T00:00:00",
            "GivenTime": "2026-01-01T00:00:00Z", "RawData": str(amount), "IsCurrency": True}


path, account = player_record.load(sys.argv[1])
account["profile"]["unconsumedRewards"] = [] if sys.argv[2:] == ["none"] else [
    reward(DEVELOPER, COIN, 100), reward(DEVELOPER, GEM, 10), reward(BATTLE, COIN, 50)]
player_record.write(path, account)
