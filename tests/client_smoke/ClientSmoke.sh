#!/usr/bin/env bash
# The client end to end: a loopback game server on free ports, the client headless against it for a
# bounded number of frames. Checks that every application service ran in order and that the general
# configuration was downloaded and cached.
# usage: ClientSmoke.sh SERVER_BIN CLIENT_BIN ASSETS_DIR
set -u
server_bin=$1 client_bin=$2 assets=$3
# A fourth argument, the local test authority's folder, runs the session in TLS.
tls_dir=${4:-}
work=$(mktemp -d)
. "$(dirname "$0")/loopback.sh"
trap 'stop_server; rm -rf "$work"' EXIT
start_server

# First start: the graphics benchmark runs (about eleven seconds), then the download, the login and
# the first tutorial battle, whose crew dialogs the scripted taps at the screen's centre close.
taps=()
for frame in $(seq 800 100 1700); do taps+=(--tap "320,180@$frame"); done
SDL_AUDIODRIVER=dummy timeout 120 "$client_bin" --headless --log-level=debug --frames 1800 --data-dir "$work/client" \
    --server 127.0.0.1 --port "$port" --file-port "$file_port" "${tls_client[@]}" "${taps[@]}" >"$work/client.out" 2>"$work/client.err"
rc=$?
[[ $rc -eq 0 ]] || fail "the client exited with $rc"

expected=(LoginScene.LoginPageLanguageSelector IUIElementContainer Analytics.AnalyticsManager NetCtrl
          Tools.PerformanceTester LoginScene.LoginPageGetConfig ThreadManager GraphicController)
mapfile -t ran < <(grep -o 'RUN: Korvane\.CxClient\.[A-Za-z.]*' "$work/client.err" | sed 's/^RUN: Korvane\.CxClient\.//')
[[ "${ran[*]}" == "${expected[*]}" ]] || fail "services ran as (${ran[*]}), expected (${expected[*]})"
grep -q '^corsalis: start-up Completed' "$work/client.out" || fail "start-up did not complete"
grep -q 'downloading config encountered error\|Deserializing config encountered error' "$work/client.out" "$work/client.err" &&
    fail "the configuration download failed"

# The downloaded configuration is what the server serves, and it is cached in the preferences.
python3 - "$work/client/preferences.json" "$assets/ServerDefaultValues/GeneralConfig.json" <<'PY' || fail "the configuration is not cached"
import json, sys
values = json.load(open(sys.argv[1]))["values"]
text = values.get("[CachedValue]GeneralConfig")
if not isinstance(text, str): sys.exit(f"nothing cached: {sorted(values)}")
cached = json.loads(text)
served = json.load(open(sys.argv[2]))
missing = {k: v for k, v in served.items() if cached.get(k) != v}
if missing: sys.exit(f"cached {cached} lacks {missing}")
PY
# Registration, then the login with the new identity; the session id never shows in the log.
if [[ ${#server_args[@]} -gt 0 ]]; then
    grep -q 'Game server listening on .*(TLS' "$work/server.log" || fail "the server did not run with TLS"
    grep -q 'SSL authentication' "$work/client.out" "$work/client.err" && fail "the TLS hand-shake failed"
fi
grep -q 'SEND: Register{' "$work/client.err" || fail "no registration on the first start"
grep -q 'SEND: Login{.*"sessionId":"\*\*\*"' "$work/client.err" || fail "no login (with its session id masked)"
grep -q 'Profile and other data received' "$work/client.err" || fail "the login reply was not taken"
# A new player goes straight into the first tutorial battle, which the battle scene shows.
grep -q 'SEND: StartBattle{"deckId":0,"mode":2}' "$work/client.err" || fail "the first tutorial battle was not asked for"
grep -q 'On Scene Loaded BattleScene' "$work/client.err" || fail "the battle scene did not load"
grep -q '\[Tutorial\] Move to: 2' "$work/client.err" || fail "the tutorial's first crew dialog was not closed by a tap"
session=$(grep -o '"sessionId":"[^"*][^"]*"' "$work/client.out" "$work/client.err" | head -n 1)
[[ -z $session ]] || fail "a session id was logged: $session"

# Second start: the stored benchmark and identity; a login without a registration.
SDL_AUDIODRIVER=dummy timeout 60 "$client_bin" --headless --log-level=debug --frames 600 --data-dir "$work/client" \
    --server 127.0.0.1 --port "$port" --file-port "$file_port" "${tls_client[@]}" >"$work/client.out" 2>"$work/client.err" ||
    fail "the second start exited with $?"
grep -q 'SEND: Register{' "$work/client.err" && fail "the second start registered again"
grep -q 'Profile and other data received' "$work/client.err" || fail "the second start did not log in"
# The login downloads the pictures of the offers the stored record holds (the first start had
# none yet) from the server's file port, over TLS when the session is, into the image cache.
grep -q 'Downloading Image from url .* failed' "$work/client.out" "$work/client.err" &&
    fail "an offer picture was not downloaded: $(grep -h -m1 'Downloading Image from url' "$work/client.out" "$work/client.err")"
compgen -G "$work/client/cache/offers/*.png" >/dev/null || fail "no offer picture is in the image cache"

echo "client smoke test passed (ports $port, $file_port)"
