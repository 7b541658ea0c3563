#!/usr/bin/env bash
# Two real clients, one battle: the loopback server and two headless clients, both past the
# tutorial, tap the battle button, are matched against each other and play the online battle to
# its end with the automatic player on each side (the UI driver's `autoplay on`). Both clients and
# the server (its replay of each client's stream) must agree on the result, the crowns and the
# trophies, the clients' states on every tick, and no order may be lost (duel/agreed.py). With a proxy command each client talks to the
# server through a proxy of its own (tools/duel/fault_proxy.py), and each client must have ticks
# again within CX_DUEL_REJOIN_MS (default 1000) of its link returning.
# usage: Duel.sh SERVER_BIN CLIENT_BIN ASSETS_DIR [PROXY_COMMAND...]
#   PROXY_COMMAND is run as: PROXY_COMMAND --listen PORT --target PORT --log FILE
# Environment: CX_DUEL_TICK_MS (the server's tick pace, default 40), CX_DUEL_WORK (a folder to
# keep the run in).
set -u
server_bin=$1 client_bin=$2 assets=$3
shift 3
proxy=("$@")
here=$(cd "$(dirname "$0")" && pwd)
work=${CX_DUEL_WORK:-$(mktemp -d)}
mkdir -p "$work"
tick_ms=${CX_DUEL_TICK_MS:-40}
server_args=(--tick-ms "$tick_ms" --match-wait-ms 120000 --replay-agreed)
. "$here/loopback.sh"
pids=()
cleanup() {
    stop_server
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    [[ -n ${CX_DUEL_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for side in a b; do
        echo "--- client $side"
        grep -v '^autoplay: hash' "$work/$side.out" 2>/dev/null | tail -n 12
        grep -a 'SEND: \(StartBattle\|BattleEnd\|Login\)\|Scene Loaded\|rror\|rejected\|recovery' "$work/$side.err" 2>/dev/null | tail -n 15
    done
    echo "--- server"; tail -n 30 "$work/server.log" 2>/dev/null
    exit 1
}

read -r proxy_a proxy_b < <(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
# client SIDE PORT SCRIPT: a client with its own data folder against PORT, playing SCRIPT.
client() {
    SDL_AUDIODRIVER=dummy timeout 900 "$client_bin" --headless --log-level=debug --data-dir "$work/$1" \
        --server 127.0.0.1 --port "$2" --file-port "$file_port" --script "$3" --output-dir "$work/$1" \
        >"$work/$1.out" 2>"$work/$1.err"
}
new_account() {  # the one account file not in the list given
    python3 - "$work/server/accounts" "$@" <<'PY'
import glob, sys
fresh = [p for p in glob.glob(sys.argv[1] + "/*.json") if p not in sys.argv[2:]]
print(fresh[0] if len(fresh) == 1 else "")
PY
}

# Two registrations, then both records moved past the tutorial with a full deck.
start_server
client a "$port" "$here/duel/register.script" || fail "client a did not register ($?)"
account_a=$(new_account)
client b "$port" "$here/duel/register.script" || fail "client b did not register ($?)"
account_b=$(new_account "$account_a")
[[ -n $account_a && -n $account_b ]] || fail "the two registrations did not make two accounts"
stop_server
python3 - "$assets" "$account_a" "$work/a/preferences.json" "$account_b" "$work/b/preferences.json" <<PY ||
import json, sys
sys.path.insert(0, "$here/../tour")
import player_record
assets = sys.argv[1]
for account_path, prefs in zip(sys.argv[2::2], sys.argv[3::2]):
    player_record.trophy_road_seen(prefs)
    account = json.load(open(account_path))
    player_record.past_tutorial(account["profile"], assets)
    player_record.write(account_path, account)
PY
    fail "the records could not be moved past the tutorial"
read -r trophies_a trophies_b < <(python3 -c 'import json,sys; print(*[json.load(open(p))["profile"]["trophy"] for p in sys.argv[1:]])' "$account_a" "$account_b")
start_server

to_a=$port to_b=$port
rejoin=()
if [[ ${#proxy[@]} -gt 0 ]]; then
    "${proxy[@]}" --listen "$proxy_a" --target "$port" --log "$work/proxy_a.log" & pids+=($!)
    "${proxy[@]}" --listen "$proxy_b" --target "$port" --log "$work/proxy_b.log" & pids+=($!)
    to_a=$proxy_a to_b=$proxy_b
    sleep 1  # the proxies listen (a probe would be a connection of its own in their logs)
    rejoin=(--rejoin "${CX_DUEL_REJOIN_MS:-1000}")
fi
# CX_DUEL_SCRIPT: another script for both clients, whose own checks are the test (the agreement
# check below is for battles played to their end).
script=${CX_DUEL_SCRIPT:-$here/duel/duel.script}
client a "$to_a" "$script" & pid_a=$!
client b "$to_b" "$script" & pid_b=$!
wait "$pid_a" || fail "client a's battle failed ($?)"
wait "$pid_b" || fail "client b's battle failed ($?)"
stop_server
[[ -n ${CX_DUEL_SCRIPT:-} ]] && { echo "duel passed its script (ports $port, $file_port)"; exit 0; }
python3 "$here/duel/agreed.py" "$work" "$account_a" "$account_b" "$trophies_a" "$trophies_b" "${rejoin[@]}" ||
    fail "the clients and the server do not agree"
echo "duel passed (ports $port, $file_port)"
