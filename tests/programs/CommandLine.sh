#!/usr/bin/env bash
# Both programs' command lines through the real executables: --version, --name=value, clear
# refusals, and a server whose game port is taken stopping at once with the reason.
# usage: CommandLine.sh SERVER_BIN CLIENT_BIN
set -u
server_bin=$1 client_bin=$2
work=$(mktemp -d)
holder_pid=
cleanup() {
    if [[ -n $holder_pid ]]; then kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null | tail -n 20; exit 1; }

for bin in "$server_bin" "$client_bin"; do
    name=$(basename "$bin")
    "$bin" --version >"$work/out" 2>&1 || fail "$name --version failed"
    grep -Eq "^$name [0-9]+\.[0-9]+\.[0-9]+$" "$work/out" || fail "$name --version printed: $(cat "$work/out")"
    "$bin" --help >"$work/out" 2>&1 || fail "$name --help failed"
    grep -q -- "--version" "$work/out" || fail "$name --help does not list --version"
    "$bin" --bogus >"$work/out" 2>&1
    [[ $? -eq 2 ]] || fail "$name --bogus did not exit 2"
    grep -q "unknown option: --bogus" "$work/out" || fail "$name --bogus said: $(cat "$work/out")"
    "$bin" --port=x >"$work/out" 2>&1
    [[ $? -eq 2 ]] || fail "$name --port=x did not exit 2"
done

# A port held by another listener: the server names it and exits non-zero at once.
read -r port < <(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -c 'import socket,sys,time
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); print("held", flush=True); time.sleep(120)' "$port" >"$work/holder" &
holder_pid=$!
for _ in $(seq 100); do grep -q held "$work/holder" && break; sleep 0.05; done
start=$(date +%s%N)
timeout 20 "$server_bin" --port="$port" --file-port=0 --data-dir "$work/data" >"$work/out" 2>&1
rc=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[[ $rc -ne 0 && $rc -ne 124 ]] || fail "the server on a taken port exited with $rc"
grep -q "cannot open the game port 127.0.0.1:$port" "$work/out" || fail "the server did not name the taken port"
((elapsed_ms < 10000)) || fail "the server took $elapsed_ms ms to give up"

# The file port taken while the game port is free: the same, and no hang stopping the game port.
free=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
timeout 20 "$server_bin" --port="$free" --file-port="$port" --data-dir "$work/data" >"$work/out" 2>&1
rc=$?
[[ $rc -ne 0 && $rc -ne 124 ]] || fail "the server on a taken file port exited with $rc"
grep -q "cannot bind the file port 127.0.0.1:$port" "$work/out" || fail "the server did not name the taken file port"
echo "ok"
