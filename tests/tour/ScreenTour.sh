#!/usr/bin/env bash
# The screen tour: a player past the guided tutorial with a full collection opens every screen
# reachable from the menu and from a battle (tour.script); a PNG of each screen, with its UI tree
# beside it, goes to OUTPUT_DIR, and each screen is checked from the live UI tree.
# usage: ScreenTour.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh" "$@"
started=$(date +%s%N)
# The content the server hands out, with the piggy bank's active window around now, so that its
# button shows in the menu.
cp -r "$assets" "$work/content"
assets=$work/content
python3 "$here/piggy_bank_window.py" "$assets" || fail "the piggy bank's window could not be set"
# The first start's graphics benchmark, over its test scenery.
register_first=$'timeout 60\nwait object GameController/PerformanceTester/BenchmarkPanel/Box\nwait seconds 2\nscreenshot benchmark\ncheck\n'
# The loading bar into the first tutorial battle, and the battle as a new player meets it: the
# crew's first dialog over the board.
register_more=$'screenshot loading\ntimeout 120\nwait hidden FullScreenLoading\nwait object UIElementCanvas/DialogCrew/DialogBox\nwait seconds 1\nscreenshot tutorial_battle\n'
player_past_tutorial
start_server
client "${tour_script:-$here/tour.script}" --output-dir "$output"
client_log=client_harbor.log client "$here/harbor_voyage.script" --output-dir "$output"
stop_server
# The tour's runs end with the client sent to the background; started again a week later, the
# reminders it scheduled then show.
python3 "$here/notifications_due.py" "$work/client" || fail "no reminder was scheduled"
start_server
client_log=client_notification.log client "$here/notification.script" --output-dir "$output" --fps-meter
stop_server
# Rewards of two kinds waiting as the menu opens: their stack, claimed group by group.
python3 "$here/waiting_rewards.py" "$work/server" || fail "the waiting rewards could not be set"
start_server
client_log=client_unconsumed.log client "$here/unconsumed_rewards.script" --output-dir "$output"
stop_server
# The tournament on a clock that the script moves on a week: its board and battle, then its prize.
clock_shift=$work/clock_shift
export TOUR_CLOCK="$here/../journey/advance_clock.py" TOUR_CLOCK_SHIFT="$clock_shift"
start_server
client_log=client_tournament.log client "$here/tournament.script" --output-dir "$output"
stop_server
start_server
client_log=client_tournament_prize.log client "$here/tournament_prize.script" --output-dir "$output"
stop_server
# The offers of a later day: the clock moved on to a time when the starter offer has closed and the
# personal offer and the second special event are open.
python3 "$here/offers_window.py" "$clock_shift" "$assets" || fail "the clock could not be moved to the offers"
# That day's first login hands out the rewards due by then (the daily tasks', the tournament's); taken
# out of the record again, the shop opens over a menu with nothing waiting.
printf 'timeout 60\nwait scene MenuScene\nwait seconds 2\n' >"$work/menu_opened.script"
start_server
client_log=client_offers_day.log client "$work/menu_opened.script"
stop_server
python3 "$here/waiting_rewards.py" "$work/server" none || fail "the waiting rewards could not be taken"
start_server
client_log=client_offers.log client "$here/offers_later.script" --output-dir "$output"
stop_server
clock_shift=
# A battle against the bot in which both sides play (the bot plays the player's side too), on decks
# of every tower, weapon and unit kind with a look of its own (kinds_battle.py).
python3 "$here/kinds_battle.py" "$work/server" "$assets" || fail "the decks of the kinds battle could not be set"
start_server
client_log=client_kinds.log client "$here/kinds_battle.script" --output-dir "$output" --size 1280x720
stop_server
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
printf 'screen tour passed in %d.%03d s: %d screens in %s\n' $((elapsed / 1000)) $((elapsed % 1000)) \
    "$(ls "$output"/*.png | wc -l)" "$output"
