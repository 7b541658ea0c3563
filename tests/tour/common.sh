# Shared by the screen tour, the player's journey and the links run: a loopback server on free
# ports in a work folder, and the client headless against it with a UI driver script.
# usage (sourced): . common.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
# Sets server_bin client_bin assets output and work (removed at exit); OUTPUT_DIR starts empty.
# clock_shift, when set before, names a file whose seconds put the clocks of both ahead (a step
# moves them on to end a voyage).
set -u
server_bin=$1 client_bin=$2 assets=$3 output=$4
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT
rm -rf "$output"
mkdir -p "$output"
. "$(dirname "${BASH_SOURCE[0]}")/../client_smoke/loopback.sh"
# client SCRIPT [OPTIONS...]: plays the script; its failing line, if any, is the failure.
client() {
    local script=$1; shift
    SDL_AUDIODRIVER=dummy timeout "${client_timeout:-280}" "$client_bin" --headless --log-level=debug --data-dir "$work/client" --server 127.0.0.1 \
        --port "$port" --file-port "$file_port" ${clock_shift:+--clock-shift-file "$clock_shift"} --script "$script" "$@" \
        >"$work/client.out" 2>"$work/client.err"
    local status=$?
    # The client's output beside the pictures.
    local log=${client_log:-client.log}
    [[ -n ${output:-} && -d ${output:-} ]] && cp "$work/client.err" "$output/$log" && cp "$work/client.out" "$output/${log%.log}.out"
    if [[ $status -ne 0 ]]; then
        local why
        why=$(grep -A20 '^corsalis: script failed' "$work/client.err" | head -n 20)
        fail "${why:-the client exited with $status}"
    fi
}
# A new player registers (playing the lines of $register_first on the way) and reaches the first
# tutorial battle (and plays the lines of $register_more there); then PREPARE (default: seasoned_player.py beside this file) moves the
# record past the tutorial while the server is stopped.
# usage: player_past_tutorial [PREPARE]
player_past_tutorial() {
    printf '%swait scene BattleScene\n%s' "${register_first:-}" "${register_more:-}" >"$work/register.script"
    start_server
    client "$work/register.script" --output-dir "$output"
    stop_server
    python3 "${1:-$(dirname "${BASH_SOURCE[0]}")/seasoned_player.py}" "$work/server" "$assets" \
        "$work/client/preferences.json" || fail "the record could not be prepared"
}
