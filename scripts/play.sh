#!/usr/bin/env bash
# Plays the game on this machine; see --help.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
usage: bash scripts/play.sh [--port N] [--file-port N] [--help] [CLIENT OPTIONS...]

Installs what building and playing needs (only that: scripts/packages-play.txt), makes the local
test certificates (.tls/), builds the client and the loopback game server in build/play (no
sanitizers; CX_JOBS=N builds on N cores instead of all), starts the server in the background with
TLS and runs the client in a window against it.

  --port N        the server's game port (default: a free one)
  --file-port N   the server's configuration download port (default: a free one)
  --help          this text
Everything else goes to the client (`build/play/client/main/corsalis --help` lists its options).

A second player: run the script again in another terminal while the first is playing. It sees the
running server (build/play/server.env) and starts only a second client, with its own data folder
(build/play/players/2, then 3, ...), so it gets its own account. The server's log is
build/play/server.log. The server stops when the last client started by this script has closed.

With --port and a server already listening there (one started by hand), only the client starts.
EOF
}

port="" file_port="" client_args=()
while (($#)); do
    case $1 in
        -h | --help) usage; exit 0 ;;
        --port | --file-port)
            [[ $# -ge 2 ]] || { echo "play: $1 needs a value" >&2; exit 2; }
            [[ $2 =~ ^[0-9]+$ && $2 -ge 1 && $2 -le 65535 ]] || { echo "play: $1: not a port: $2" >&2; exit 2; }
            if [[ $1 == --port ]]; then port=$2; else file_port=$2; fi
            shift 2 ;;
        --port=* | --file-port=*) set -- "${1%%=*}" "${1#*=}" "${@:2}" ;;
        *) client_args+=("$1"); shift ;;
    esac
done

bash scripts/setup.sh play
jobs=${CX_JOBS:-$(nproc)}
play=build/play
cmake -S . -B "$play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_BENCH=OFF -DCX_TESTS=OFF >/dev/null
cmake --build "$play" -j "$jobs" --target corsalis corsalis_server

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Every client this script runs holds the server lock shared; the script that started the server
# takes it exclusively before stopping it, so the server outlives every player's client.
exec 8>"$play/server.lock"
flock -s 8

state=$play/server.env
server_pid="" started=""
if [[ -z $port && -s $state ]]; then
    # shellcheck disable=SC1090
    . "$state"
    if ! kill -0 "${server_pid:-0}" 2>/dev/null || ! listening "${port:-0}"; then
        port="" file_port="" server_pid=""
    else
        echo "play: a server is running on 127.0.0.1:$port/$file_port (log: $play/server.log); starting a client only"
    fi
elif [[ -n $port ]] && listening "$port"; then
    echo "play: something listens on 127.0.0.1:$port already; starting a client only (it must be a Corsalis server" \
        "with TLS from .tls/, and its file port given with --file-port)"
    file_port=${file_port:-$((port + 1))}
    server_pid=external
fi

if [[ -z $server_pid ]]; then
    mkdir -p "$play/server-data"
    log=$play/server.log
    # The log keeps earlier runs' lines: a new run is marked, never truncated.
    echo "--- play.sh started a server at $(date -Is)" >>"$log"
    lines_before=$(wc -l <"$log")
    # Not holding the lock itself (8>&-), or the script would wait for its own server.
    "$play/server/corsalis_server" --host 127.0.0.1 --port "${port:-0}" --file-port "${file_port:-0}" \
        --data-dir "$play/server-data" --tls-cert .tls/server.pem --tls-key .tls/server.key >>"$log" 2>&1 8>&- &
    server_pid=$!
    started=yes
    stop_server() {
        flock -u 8
        if ! flock -x -n 8; then
            echo "play: waiting for the other players' clients to close before stopping the server"
            flock -x 8
        fi
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        rm -f "$state"
    }
    trap stop_server EXIT
    for _ in $(seq 100); do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "play: the server did not start; see $log:" >&2
            tail -n +"$lines_before" "$log" | tail -n 20 >&2
            exit 1
        fi
        new=$(tail -n +"$lines_before" "$log")
        port=$(sed -n 's/.*Game server listening on [^ ]*:\([0-9]*\) .*/\1/p' <<<"$new" | tail -n 1)
        file_port=$(sed -n 's/.*File port serving GeneralConfig.json on [^ ]*:\([0-9]*\).*/\1/p' <<<"$new" | tail -n 1)
        [[ -n $port && -n $file_port ]] && break
        sleep 0.1
    done
    [[ -n $port && -n $file_port ]] || { echo "play: the server did not report its ports; see $log" >&2; exit 1; }
    printf 'server_pid=%s\nport=%s\nfile_port=%s\n' "$server_pid" "$port" "$file_port" >"$state.tmp"
    mv "$state.tmp" "$state"
    echo "play: server on 127.0.0.1:$port (game) and $file_port (configuration) in TLS (log: $log)"
fi

# The first player keeps the default data folder; each further client takes the first free slot.
data_args=()
has_data_dir=""
for arg in "${client_args[@]}"; do [[ $arg == --data-dir || $arg == --data-dir=* ]] && has_data_dir=yes; done
if [[ -z $has_data_dir ]]; then
    exec 9>"$play/player-1.lock"
    if ! flock -n 9; then
        for n in $(seq 2 16); do
            exec 9>"$play/player-$n.lock"
            if flock -n 9; then
                data_args=(--data-dir "$play/players/$n")
                echo "play: player $n, with the data folder $play/players/$n"
                break
            fi
        done
    fi
fi

set +e
"$play/client/main/corsalis" --server 127.0.0.1 --port "$port" --file-port "$file_port" --tls-ca .tls/ca.pem \
    "${data_args[@]}" "${client_args[@]}"
status=$?
set -e
[[ -n $started ]] || echo "play: the client closed; the server stays for the player who started it"
exit $status
