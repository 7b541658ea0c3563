# Shared by the screen tour and the player's journey: a loopback server on free ports in a work
# folder, and the client headless against it with a UI driver script.
# Needs: server_bin client_bin assets work (set by the caller).
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
    server_pid=
}
fail() {
    echo "FAIL: $*"
    echo "--- client output"; tail -n 20 "$work/client.out" 2>/dev/null
    grep -v 'UpdateChat\|Analytics' "$work/client.err" 2>/dev/null | tail -n 40
    echo "--- server output"; tail -n 30 "$work/server.log" 2>/dev/null
    exit 1
}
read -r port file_port < <(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
start_server() {
    "$server_bin" --host 127.0.0.1 --port "$port" --file-port "$file_port" --data-dir "$work/server" \
        --assets "$assets" >>"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return
        sleep 0.1
    done
    fail "the server did not start"
}
# client SCRIPT [OPTIONS...]: plays the script; its failing line, if any, is the failure.
client() {
    local script=$1; shift
    SDL_AUDIODRIVER=dummy timeout "${client_timeout:-280}" "$client_bin" --headless --log-level=debug --data-dir "$work/client" --server 127.0.0.1 \
        --port "$port" --file-port "$file_port" --script "$script" "$@" >"$work/client.out" 2>"$work/client.err"
    local status=$?
    # The client's output beside the pictures.
    [[ -n ${output:-} && -d ${output:-} ]] && cp "$work/client.err" "$output/${client_log:-client.log}"
    if [[ $status -ne 0 ]]; then
        local why
        why=$(grep -A20 '^corsalis: script failed' "$work/client.err" | head -n 20)
        fail "${why:-the client exited with $status}"
    fi
}
# A new player registers (playing the lines of $register_first on the way) and reaches the first
# tutorial battle (and plays the lines of $register_more there); then the record is moved past the
# tutorial with a full collection.
seasoned_player() {
    printf '%swait scene BattleScene\n%s' "${register_first:-}" "${register_more:-}" >"$work/register.script"
    start_server
    client "$work/register.script" ${output:+--output-dir "$output"}
    stop_server
    python3 "$(dirname "${BASH_SOURCE[0]}")/seasoned_player.py" "$work/server" "$assets" \
        "$work/client/preferences.json" || fail "the record could not be prepared"
}
