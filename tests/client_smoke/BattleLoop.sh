#!/usr/bin/env bash
# A whole round of the game headless: a player past the guided tutorial with a full deck taps the
# battle button, plays the battle against the bot to its end, taps the result panel's button and is
# back in the main menu with the record the server sent after the battle.
# usage: BattleLoop.sh SERVER_BIN CLIENT_BIN ASSETS_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3
# A fourth argument, the local test authority's folder, runs the session in TLS.
tls_server=() tls_client=()
if [[ -n ${4:-} ]]; then
    tls_server=(--tls-cert "$4/server.pem" --tls-key "$4/server.key")
    tls_client=(--tls-ca "$4/ca.pem")
fi
work=$(mktemp -d)
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
    server_pid=
}
trap 'stop_server; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- client output"; tail -n 20 "$work/client.out" 2>/dev/null;
         grep -v 'UpdateChat\|Analytics' "$work/client.err" 2>/dev/null | tail -n 40; echo "--- server output"; tail -n 30 "$work/server.log" 2>/dev/null; exit 1; }

read -r port file_port < <(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
start_server() {
    "$server_bin" --host 127.0.0.1 --port "$port" --file-port "$file_port" --data-dir "$work/server" \
        --assets "$assets" "${tls_server[@]}" >>"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return
        sleep 0.1
    done
    fail "the server did not start"
}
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
python3 - "$work/server/accounts" "$assets/CacheDefaultValues/TutorialSteps.json" "$work/client/preferences.json" <<'PY' || fail "the record could not be prepared"
import copy, glob, json, sys
# The trophy road has been seen, so the menu does not open it over the battle button.
prefs = json.load(open(sys.argv[3]))
prefs["values"]["LastSeenTrophyRoadPrize"] = 1000000
# Every patch note has been read, so the notes do not open over the battle button either.
prefs["values"]["LastVersion"] = "999.0.0"
json.dump(prefs, open(sys.argv[3], "w"))
[path] = glob.glob(sys.argv[1] + "/*.json")
account = json.load(open(path))
profile = account["profile"]
profile["currentTutorialStep"] = len(json.load(open(sys.argv[2]))["steps"]) - 1
owned = [item["weaponType"] for item in profile["items"]]
for kind in (15, 7, 18, 5, 21, 12, 14, 13, 16):  # riders, healer, bazooka, rockets, ...
    if kind not in owned:
        item = copy.deepcopy(profile["items"][-1])
        item["weaponType"] = kind
        profile["items"].append(item)
profile["decks"] = [[13, 16, 21, 12, 14, 15, 7, 18, 5]] * 3
json.dump(account, open(path, "w"))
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
