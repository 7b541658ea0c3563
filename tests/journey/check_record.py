#!/usr/bin/env python3
"""Checks what one step of the player's journey changed in the server's stored record, against the
record as the previous step left it, and keeps the record for the next step. The server may write
a little after it answers, so a check is retried for a few seconds before it fails.
usage: check_record.py SERVER_DATA_DIR STATE_FILE STEP"""
import glob
import json
import os
import sys
import time

server_dir, state_file, step = sys.argv[1:4]


def load_profile():
    paths = glob.glob(os.path.join(server_dir, "accounts", "*.json"))
    if len(paths) != 1:
        return None
    try:
        return json.load(open(paths[0]))["profile"]
    except (OSError, ValueError, KeyError):
        return None  # caught between writes


def filled_chests(p):
    return sum(1 for c in p["chests"] if c.get("chestType", -1) != -1)


def levels(p):
    return {i["weaponType"]: i["level"] for i in p["items"]}


def cards(p):
    return sum(i.get("cardAmount", 0) for i in p["items"]) + len(p["items"])


def missions(p):
    return [m["missionState"] for m in p["factoryStatus"]["harborMissions"]]


def crafts(p):
    return [(c["type"], c["amount"], c["startTimestamp"]) for c in p["factoryStatus"]["craftProcesses"]]


def deck(p):
    return p["decks"][p["selectedDeck"]]


# Each step: a check of (before, after) that returns "" when the change is there, else what is wrong.
def register(b, a):
    return "" if a.get("hid") else "no player record"


def tutorial_chests(p):
    return sum(1 for c in p["chests"] if c.get("chestType", -1) == 2)


def victories(p):
    # The tutorial battles won by the stored step: the victory steps at or before it.
    steps = json.load(open(os.environ["JOURNEY_TUTORIAL_STEPS"]))["steps"]
    wins = [i for i, s in enumerate(steps) if s["stepKey"] == "A_Victory_Battle"]
    return sum(1 for i in wins if i <= p["currentTutorialStep"])


def tutorial_battle(b, a):
    # One more tutorial battle won: the stored step past its victory, and its chest in a slot.
    if victories(a) != victories(b) + 1:
        return (f"the stored step {b['currentTutorialStep']} -> {a['currentTutorialStep']} passed "
                f"{victories(b)} -> {victories(a)} victories, expected one more")
    if tutorial_chests(a) != tutorial_chests(b) + 1:
        return f"tutorial chests in slots {tutorial_chests(b)} -> {tutorial_chests(a)}, expected one more"
    return ""


def tutorial_chest(b, a):
    # The battle's chest opened: gone from its slot, its cards credited, the tutorial moved on.
    if tutorial_chests(a) != tutorial_chests(b) - 1:
        return f"tutorial chests in slots {tutorial_chests(b)} -> {tutorial_chests(a)}, expected one fewer"
    if cards(a) <= cards(b):
        return f"the chest gave no cards ({cards(b)} -> {cards(a)})"
    if a["currentTutorialStep"] <= b["currentTutorialStep"]:
        return f"the stored step stayed at {a['currentTutorialStep']}"
    return ""


def tutorial(b, a):
    return "" if a["currentTutorialStep"] >= 51 else f"the tutorial stands at step {a['currentTutorialStep']}"


def bot_battle(b, a):
    if a["numBattles"] != b["numBattles"] + 1:
        return f"battles {b['numBattles']} -> {a['numBattles']}, expected one more"
    return ""


def slot_chest(b, a):
    if filled_chests(a) != filled_chests(b) - 1:
        return f"chests in slots {filled_chests(b)} -> {filled_chests(a)}, expected one fewer"
    if a["coin"] <= b["coin"] and cards(a) <= cards(b):
        return "the chest gave neither coins nor cards"
    return ""


def deck_swap(b, a):
    before, after = deck(b), deck(a)
    if len(before) != len(after):
        return f"the deck went from {len(before)} to {len(after)} cards"
    changed = [i for i in range(len(after)) if before[i] != after[i]]
    if len(changed) != 1 or -1 in after or len(set(after)) != len(after):
        return f"the deck {before} -> {after}: expected exactly one card swapped for another"
    return ""


def upgrade(b, a):
    up = [k for k, v in levels(a).items() if v == levels(b).get(k, v) + 1]
    if len(up) != 1:
        return f"no card one level up ({levels(b)} -> {levels(a)})"
    if a["coin"] >= b["coin"]:
        return f"the upgrade cost nothing (coins {b['coin']} -> {a['coin']})"
    return ""


def shop_purchase(b, a):
    if a["coin"] >= b["coin"] and a["gem"] >= b["gem"]:
        return f"nothing was paid (coins {b['coin']} -> {a['coin']}, gems {b['gem']} -> {a['gem']})"
    if cards(a) <= cards(b) and filled_chests(a) <= filled_chests(b) and a["coin"] <= b["coin"]:
        return "nothing was bought"
    return ""


def waiting(p, reason):
    return [r for r in p.get("unconsumedRewards") or [] if r.get("Reason") == reason]


def chest_credited(b, a, reason):
    # The chest prize was opened on the server and its roll credited, none of it left waiting.
    if a["coin"] <= b["coin"] and a["gem"] <= b["gem"] and cards(a) <= cards(b):
        return "the chest prize gave neither coins, gems nor cards"
    if waiting(a, reason):
        return f"{len(waiting(a, reason))} prizes are still waiting unopened"
    return ""


def trophy_road_prize(b, a):
    if a["lastReceivedTrophyReward"] <= b["lastReceivedTrophyReward"]:
        return f"no trophy-road prize claimed (last {b['lastReceivedTrophyReward']})"
    return chest_credited(b, a, 5)


def battle_pass_prize(b, a):
    bb, ab = b["battlePassData"], a["battlePassData"]
    if ab["ProgressFree"] <= bb["ProgressFree"] and ab["ProgressGold"] <= bb["ProgressGold"]:
        return f"no battle-pass prize claimed ({bb} -> {ab})"
    return chest_credited(b, a, 7)


def daily_task(b, a):
    if json.dumps(a["dailyTaskPanelData"]) == json.dumps(b["dailyTaskPanelData"]):
        return "the daily tasks did not change"
    if a["coin"] <= b["coin"] and a["gem"] <= b["gem"] and cards(a) <= cards(b):
        return "the task's prize was not given"
    return ""


def part_amounts(p):
    return {x["type"]: x["amount"] for x in p["parts"]}


def harbor_returned(b, a):
    # Back from its voyage, its whole log read: what it found waits in the mission to be claimed.
    mission = a["factoryStatus"]["harborMissions"][0]
    return "" if mission["missionState"] in (5, 6) else f"the first ship is not back (state {mission['missionState']})"


def harbor_mission(b, a):
    # Claimed: the ship is back in the harbor and exactly the load it found was credited (a voyage
    # whose events found nothing brings nothing).
    mission = a["factoryStatus"]["harborMissions"][0]
    if mission["missionState"] in (3, 5, 6) or mission.get("collectedRewards"):
        return f"the first ship's mission was not claimed (state {mission['missionState']})"
    found = {}
    for item in b["factoryStatus"]["harborMissions"][0].get("collectedRewards") or []:
        if item["rewardType"] == 4:  # a part
            found[item["id"]] = found.get(item["id"], 0) + item["amount"]
    gained = {t: n - part_amounts(b).get(t, 0) for t, n in part_amounts(a).items() if n != part_amounts(b).get(t, 0)}
    if gained != found:
        return f"the mission's load {found} was not credited as found (parts {part_amounts(b)} -> {part_amounts(a)})"
    return ""


def craft_line(b, a):
    # Started and collected: the line holds nothing more to collect and the made part was credited.
    before, after = part_amounts(b), part_amounts(a)
    made = [t for t, n in after.items() if n > before.get(t, 0)]
    if not made:
        return f"no part was made (parts {before} -> {after})"
    if any(c.get("amount", 0) > 0 for c in a["factoryStatus"]["craftProcesses"]):
        return f"a craft line still holds parts ({crafts(a)})"
    return ""


def offer_purchase(b, a):
    # The pack's coins and gems claimed, nothing of it left waiting.
    if a["coin"] <= b["coin"] or a["gem"] <= b["gem"]:
        return f"the pack's currency was not credited (coins {b['coin']} -> {a['coin']}, gems {b['gem']} -> {a['gem']})"
    waiting = [r for r in a.get("unconsumedRewards") or [] if r.get("Reason") == 2]
    if waiting:
        return f"{len(waiting)} of the pack's prizes are still unclaimed"
    return ""


def rename(b, a):
    return "" if a["username"] != b["username"] else f"the name is still {a['username']!r}"


checks = {fn.__name__: fn for fn in (register, tutorial_battle, tutorial_chest, tutorial, bot_battle, slot_chest, deck_swap, upgrade, shop_purchase,
                                      trophy_road_prize, battle_pass_prize, daily_task, harbor_returned,
                                      harbor_mission, craft_line,
                                      offer_purchase, rename)}
if step not in checks:
    sys.exit(f"check_record: no step named {step}")
before = json.load(open(state_file)) if os.path.exists(state_file) else None
deadline = time.monotonic() + 10
while True:
    after = load_profile()
    problem = "no readable player record" if after is None else (
        checks[step](before or after, after) if before is not None or step == "register" else "no earlier record")
    if not problem or time.monotonic() > deadline:
        break
    time.sleep(0.2)
if problem:
    print(f"journey: step {step}: FAILED: {problem}", flush=True)
    sys.exit(1)
temporary = state_file + ".tmp"
with open(temporary, "w") as out:
    json.dump(after, out)
os.replace(temporary, state_file)
started = os.environ.get("JOURNEY_STARTED")  # the journey's start, in seconds since the epoch
at = f" ({time.time() - float(started):.1f} s into the journey)" if started else ""
print(f"journey: step {step}: the record shows it{at}", flush=True)
