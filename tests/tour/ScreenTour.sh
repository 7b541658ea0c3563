#!/usr/bin/env bash
# The screen tour: a player past the guided tutorial with a full collection opens every screen
# reachable from the menu and from a battle (tour.script); a PNG of each screen, with its UI tree
# beside it, goes to OUTPUT_DIR, and each screen is checked from the live UI tree.
# usage: ScreenTour.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh" "$@"
started=$(date +%s%N)
# The first tutorial battle as a new player meets it: the crew's first dialog over the board.
register_more=$'timeout 120\nwait hidden FullScreenLoading\nwait object UIElementCanvas/DialogCrew/DialogBox\nwait seconds 1\nscreenshot tutorial_battle\n'
player_past_tutorial
start_server
client "${tour_script:-$here/tour.script}" --output-dir "$output"
stop_server
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
printf 'screen tour passed in %d.%03d s: %d screens in %s\n' $((elapsed / 1000)) $((elapsed % 1000)) \
    "$(ls "$output"/*.png | wc -l)" "$output"
