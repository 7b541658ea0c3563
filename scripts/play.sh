#!/usr/bin/env bash
# Plays the client on this machine: installs what the build needs (and the local test
# certificates, .tls/), builds the client and the loopback game server (build/play, no sanitizers),
# starts the server in the background with TLS on 7350 (game) and 7351 (GeneralConfig.json), runs the client in a window and stops the server when the
# client exits. Extra arguments go to the client (e.g. --data-dir DIR for a second player).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${CX_JOBS:-$(nproc)}
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_BENCH=OFF -DCX_TESTS=OFF
cmake --build build/play -j "$jobs" --target corsalis corsalis_server

data=build/play/server-data
mkdir -p "$data"
build/play/server/corsalis_server --host 127.0.0.1 --port 7350 --file-port 7351 \
    --data-dir "$data" --assets assets --tls-cert .tls/server.pem --tls-key .tls/server.key \
    >build/play/server.log 2>&1 &
server_pid=$!
stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT
for _ in $(seq 50); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "play: the server did not start; see build/play/server.log" >&2
        tail -n 20 build/play/server.log >&2
        exit 1
    fi
    (exec 3<>/dev/tcp/127.0.0.1/7350) 2>/dev/null && break
    sleep 0.1
done
echo "play: server on 127.0.0.1:7350/7351 in TLS (log: build/play/server.log)"
build/play/client/main/corsalis --server 127.0.0.1 --tls-ca .tls/ca.pem "$@"
