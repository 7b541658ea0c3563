# The loopback game server of the end-to-end scripts: two free ports, the server started on them
# (and waited for) and stopped, and the failure report with the client's and the server's output.
# Needs: server_bin assets work (set by the caller). With a local test authority's folder in
# tls_dir, the server runs in TLS and tls_client holds the client's options that trust it. With a
# file named in clock_shift, its seconds put the server's clock ahead. server_args (an array, when
# set before) holds more options for the server.
server_args=(${server_args[@]+"${server_args[@]}"}) tls_client=()
if [[ -n ${tls_dir:-} ]]; then
    server_args+=(--tls-cert "$tls_dir/server.pem" --tls-key "$tls_dir/server.key")
    tls_client=(--tls-ca "$tls_dir/ca.pem")
fi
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
# start_server [DATA_DIR]: the server on the ports with its records in DATA_DIR ($work/server).
start_server() {
    "$server_bin" --host 127.0.0.1 --port "$port" --file-port "$file_port" --data-dir "${1:-$work/server}" \
        --assets "$assets" "${server_args[@]}" ${clock_shift:+--clock-shift-file "$clock_shift"} \
        >>"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return
        sleep 0.1
    done
    fail "the server did not start"
}
