#!/usr/bin/env bash
# The links the composition root installs, played through the running client against the
# loopback server, one client run per script here (a screen they open has no way back); PNGs and
# UI trees of each step go to OUTPUT_DIR.
# usage: Links.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tour/common.sh" "$@"
player_past_tutorial "$here/poor_player.py"
for script in "$here"/*.script; do
    start_server
    client "$script" --output-dir "$output"
    stop_server
    grep -q 'Link not installed' "$work/client.err" "$work/client.out" && fail "a link is not installed"
done
echo "links played: $(ls "$output"/*.png | wc -l) screens in $output"
