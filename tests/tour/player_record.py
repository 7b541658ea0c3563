"""The stored player record of a loopback server's data folder, and the moves the unattended runs
make on it while the server is stopped."""
import glob
import json
import os

DECK = [13, 16, 21, 12, 14, 15, 7, 18, 5]  # riders, healer, bazooka, rockets, ...


def write(path, value):
    temporary = path + ".tmp"
    with open(temporary, "w") as out:
        json.dump(value, out)
    os.replace(temporary, path)


def load(server_dir):
    """The one account's file and its contents."""
    [path] = glob.glob(os.path.join(server_dir, "accounts", "*.json"))
    return path, json.load(open(path))


def trophy_road_seen(prefs_path):
    """The trophy road has been seen and every patch note read, so the menu opens neither over the
    battle button."""
    prefs = json.load(open(prefs_path))
    prefs["values"]["LastSeenTrophyRoadPrize"] = 1000000
    prefs["values"]["LastVersion"] = "999.0.0"
    write(prefs_path, prefs)


def past_tutorial(profile, assets, kinds=DECK):
    """The tutorial's last step, the given card kinds owned, a full deck of them, and the harbor
    tutorial's first mission given an id of its own."""
    steps = json.load(open(os.path.join(assets, "CacheDefaultValues", "TutorialSteps.json")))["steps"]
    profile["currentTutorialStep"] = len(steps) - 1
    owned = {item["weaponType"] for item in profile["items"]}
    template = profile["items"][-1]
    for kind in kinds:
        if kind not in owned:
            item = dict(template)
            item["weaponType"] = kind
            profile["items"].append(item)
    profile["decks"] = [DECK] * 3
    mission = profile["factoryStatus"]["harborMissions"][0]
    if mission["missionID"] == "NeedsTutorial":
        mission["missionID"] = "UNATTENDED000001"


def content(assets):
    """The game content the server hands out (GameParam)."""
    return json.load(open(os.path.join(assets, "CacheDefaultValues", "GameParam.json")))


def every_card_kind(assets):
    """Every card kind of the content but the ships' own (the base and its tower)."""
    return [i for i, item in enumerate(content(assets)["items"]) if item["name"] not in ("Itm_Base", "Itm_BaseTower")]


def moved_past_tutorial(server_dir, assets, prefs_path, kinds=DECK):
    """The one account of a freshly registered player, moved past the tutorial owning `kinds`, with
    the trophy road seen: (path, account), to change further and write."""
    trophy_road_seen(prefs_path)
    path, account = load(server_dir)
    past_tutorial(account["profile"], assets, kinds)
    return path, account
