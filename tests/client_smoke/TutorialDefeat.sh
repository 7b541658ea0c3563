#!/usr/bin/env bash
# A new player loses the first tutorial battle on purpose (plays its guided steps, then no more
# cards), takes the defeat panel's button into the battle again, quits, and starts the client again
# on the same data folder: the first tutorial battle comes once more and plays through its guided
# steps, and the server has stored no tutorial step past the battle and granted no chest for it.
# usage: TutorialDefeat.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/loopback.sh"
trap 'stop_server; rm -rf "$work"' EXIT
rm -rf "$out" && mkdir -p "$out"
start_server

# play SCRIPT...: one client run of the scripts one after the other, on the one data folder.
play() {
    cat "$@" >"$work/run.script"
    SDL_AUDIODRIVER=dummy timeout 380 "$client_bin" --headless --log-level=debug --script "$work/run.script" \
        --output-dir "$out" --data-dir "$work/client" --server 127.0.0.1 --port "$port" --file-port "$file_port" \
        >"$work/client.out" 2>"$work/client.err" || fail "the client exited with $? ($(grep 'script failed' "$work/client.out"))"
}
log() { cat "$work/client.out" "$work/client.err"; }
# The stored record: the tutorial step and the tutorial chests granted.
check_record() {
    python3 - "$work/server" <<'PY' || fail "the stored record $1"
import glob, json, sys
[path] = glob.glob(sys.argv[1] + "/accounts/*.json")
profile = json.load(open(path))["profile"]
step = profile.get("currentTutorialStep")
if step not in (None, 0, -1): sys.exit(f"keeps tutorial step {step}")
chests = [c for c in profile.get("chests") or [] if c and c.get("chestType") not in (None, -1)]
if chests: sys.exit(f"holds chests {chests}")
PY
}

play "$here/tutorial_first_battle.script" "$here/tutorial_defeat.script"
log | grep -q '\[Tutorial\] Move to: 9' || fail "the guided steps did not reach the fight"
log | grep -q 'SEND: BattleEnd{"result":1' || fail "the battle was not lost"
log | grep -q '\[Tutorial\] Battle lost, back to: 0' || fail "the lost battle did not go back to its entry"
[[ $(log | grep -c 'SEND: StartBattle{"deckId":0,"mode":2}') -eq 2 ]] ||
    fail "the defeat panel's button did not ask for the tutorial battle again"
check_record "after the defeat"

# The client started again on the same data folder: the same battle, playable to its fight.
play "$here/tutorial_first_battle.script"
log | grep -q 'SEND: StartBattle{"deckId":0,"mode":2}' || fail "the restarted client asked for no tutorial battle"
log | grep -q '\[Tutorial\] Move to: 9' || fail "the restarted tutorial battle did not reach its fight"
log | grep -q 'SEND: BattleEnd' && fail "the restarted battle ended at once"
check_record "after the restart"
echo "tutorial defeat passed (ports $port, $file_port)"
