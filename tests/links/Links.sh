#!/usr/bin/env bash
# The links the composition root installs, played through the running client against the
# loopback server, one client run per script here (a screen they open has no way back); PNGs and
# UI trees of each step go to OUTPUT_DIR.
# usage: Links.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/../tour/common.sh"
trap 'stop_server; rm -rf "$work"' EXIT
rm -rf "$output"
mkdir -p "$output"
printf 'wait scene BattleScene\n' >"$work/register.script"
start_server
client "$work/register.script"
stop_server
python3 "$here/poor_player.py" "$work/server" "$assets" "$work/client/preferences.json" ||
    fail "the record could not be prepared"
for script in "$here"/*.script; do
    start_server
    client "$script" --output-dir "$output"
    stop_server
    grep -q 'Link not installed' "$work/client.err" "$work/client.out" && fail "a link is not installed"
done
echo "links played: $(ls "$output"/*.png | wc -l) screens in $output"
