#!/usr/bin/env bash
# The login page against a real server that is not there at the start, that comes back late, that
# does not know the stored identity, or that never comes: the client registers or logs in once the
# server is reachable, a refused login offers a new account, and a server that never comes gives
# the connect-error dialog, whose button restarts the client. A quit stores the last period of the
# client log and the local copy of the player record.
# usage: LoginRecovery.sh SERVER_BIN CLIENT_BIN ASSETS_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback.sh"
client_pid=
trap 'stop_server; [[ -n $client_pid ]] && kill "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The client in the background: CLIENT_DIR FRAMES [more options]
start_client() {
    local dir=$1 frames=$2
    shift 2
    SDL_AUDIODRIVER=dummy timeout 200 "$client_bin" --headless --log-level=debug --frames "$frames" --data-dir "$dir" --server 127.0.0.1 \
        --port "$port" --file-port "$file_port" "$@" >"$work/client.out" 2>"$work/client.err" &
    client_pid=$!
}
wait_client() {
    wait "$client_pid"
    local rc=$?
    client_pid=
    [[ $rc -eq 0 ]] || fail "the client exited with $rc"
}
has() { grep -q -- "$1" "$work/client.out" "$work/client.err"; }
count() { cat "$work/client.out" "$work/client.err" | grep -c -- "$1"; }
# Taps at one point every 60 frames from frame FROM to frame TO.
taps_at() {  # X,Y FROM TO
    local frame
    for frame in $(seq "$2" 60 "$3"); do printf -- '--tap %s@%s ' "$1" "$frame"; done
}

# 1. A first start while the server is down; the server comes up a few seconds later, before the
# login deadline: the client registers, logs in and leaves the login page for the first battle.
start_client "$work/client" 1500
sleep 3
start_server "$work/server"
wait_client
has 'SEND: Register{' || fail "the first start never registered once the server came"
has 'Profile and other data received' || fail "the first start did not log in"
has 'On Scene Loaded BattleScene' || fail "the first start stayed on the login page"
has 'Disconnect Sender' && fail "the connect-error dialog came although the server did"

# 2. The stored identity, the server down at the start again: the client logs in once the server
# is back and leaves the page. Its quit stores the last period of the log and the record's copy.
stop_server
rm -f "$work/client"/Cx_*
start_client "$work/client" 900
sleep 3
start_server "$work/server"
wait_client
has 'SEND: Register{' && fail "the stored identity registered again"
has 'Profile and other data received' || fail "the stored identity did not log in"
has 'On Scene Loaded' || fail "the stored identity stayed on the login page"
hid=$(python3 -c 'import json,glob,sys
for f in glob.glob(sys.argv[1] + "/accounts/*.json"): print(json.load(open(f))["profile"]["hid"])' "$work/server")
[[ -n $hid && -s "$work/client/Cx_$hid" ]] || fail "the quit wrote no local copy of the record (Cx_$hid)"
python3 - "$work/client" <<'PY' || fail "the quit did not store the log's last period"
import base64, gzip, sys
lines = open(sys.argv[1] + "/state/Cx_S").read().split("\n")
text = "".join(gzip.decompress(base64.b64decode(l)[4:]).decode() for l in lines[1:] if l)
if "Profile and other data received" not in text: sys.exit("the stored summary lacks the login: " + text[-300:])
if "Quality:FPS" in text: sys.exit("frame-rate samples in the stored log")
PY

# 3. A server that does not know the stored identity (its records are gone): the refused login's
# dialog offers a new account; taking it registers one and the client goes on.
stop_server
start_server "$work/server-new"
start_client "$work/client" 1500 $(taps_at 400,238 300 900)
wait_client
has 'The server refused the login of the stored identity' || fail "the refused login was not reported"
has 'The stored identity was dropped' || fail "the refused login's dialog did not offer a new account"
has 'SEND: Register{' || fail "no registration after choosing a new account"
has 'Profile and other data received' || fail "the new account did not log in"

# 4. A server that never comes: the login deadline gives up with the connect-error dialog, and its
# button restarts the client, whose services run again.
stop_server
start_client "$work/client-alone" 2400 $(taps_at 320,238 1500 2300)
wait_client
has 'No login after 21 seconds of waiting on the server' || fail "the login deadline never passed"
[[ $(count 'Disconnect Sender') -ge 1 ]] || fail "no connect-error dialog"
[[ $(count 'RUN: Korvane.CxClient.NetCtrl') -ge 2 ]] || fail "the dialog's button did not restart the client"

echo "login recovery test passed (ports $port, $file_port)"
