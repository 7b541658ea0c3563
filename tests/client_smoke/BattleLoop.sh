#!/usr/bin/env bash
# A whole round of the game headless: a player past the guided tutorial with a full deck taps the
# battle button, plays the battle against the bot to its end, taps the result panel's button and is
# back in the main menu with the record the server sent after the battle.
# usage: BattleLoop.sh SERVER_BIN CLIENT_BIN ASSETS_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3
# A fourth argument, the local test authority's folder, runs the session in TLS.
tls_dir=${4:-}
work=$(mktemp -d)
. "$(dirname "$0")/loopback.sh"
trap 'stop_server; rm -rf "$work"' EXIT
client() {
    SDL_AUDIODRIVER=dummy timeout 300 "$client_bin" --headless --log-level=debug --data-dir "$work/client" --server 127.0.0.1 \
        --port "$port" --file-port "$file_port" "${tls_client[@]}" "$@" >"$work/client.out" 2>"$work/client.err" ||
        fail "the client exited with $?"
}

# Registration (and the first tutorial battle's start), then the record moved past the tutorial with
# nine cards in its deck, as a player who has played for a while.
start_server
client --frames 900
grep -q 'SEND: Register{' "$work/client.err" || fail "no registration"
stop_server
python3 - "$(dirname "$0")/../tour" "$work/server" "$assets" "$work/client/preferences.json" <<'PY' || fail "the record could not be prepared"
import sys
sys.path.insert(0, sys.argv[1])
import player_record
path, account = player_record.moved_past_tutorial(*sys.argv[2:5])
player_record.write(path, account)
PY
start_server

# The battle button (640 x 360 output: centre 320, 293), then the result panel's button (320, 333)
# tapped now and then until the menu is back; the battle against an idle captain ends within its time.
taps=(--tap "320,293@400")
for frame in $(seq 1600 150 10500); do taps+=(--tap "320,333@$frame"); done
client --frames 11000 "${taps[@]}"
sequence=$(grep -o 'SEND: StartBattle{[^}]*}\|On Scene Loaded [A-Za-z]*\|SEND: BattleEnd{\|SEND: GetProfile{}' "$work/client.err" | tr '\n' '|')
expected='On Scene Loaded MenuScene|SEND: StartBattle{"deckId":0,"mode":0}|On Scene Loaded BattleScene|SEND: BattleEnd{|SEND: GetProfile{}|On Scene Loaded MenuScene|'
[[ $sequence == "$expected"* ]] || fail "the round went ($sequence), expected ($expected)"
grep -q 'offline against the bot' "$work/server.log" || fail "the server did not start a battle against the bot"
echo "battle loop passed (ports $port, $file_port)"
