#!/usr/bin/env bash
# The player's journey: a new player against the loopback server registers, plays the guided
# tutorial and then the menu's features one step after another (journey.list, steps/*.script), in
# headless clients with fast frames (one to the tutorial's end, one for the menu); after each step
# check_record.py reads the server's
# stored record and checks what the step changed. Prints the journey's wall time.
# usage: Journey.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUTPUT_DIR
here=$(cd "$(dirname "$0")" && pwd)
clock_shift=
# A lone player's battle request goes to the bot at once, with no wait for a second player.
server_args=(--match-wait-ms 0)
. "$here/../tour/common.sh" "$@"
clock_shift=$work/clock_shift
export JOURNEY_CHECK="$here/check_record.py" JOURNEY_SERVER="$work/server" JOURNEY_STATE="$work/record.json" \
    JOURNEY_CLOCK="$here/advance_clock.py" JOURNEY_CLOCK_SHIFT="$clock_shift" \
    JOURNEY_TUTORIAL_STEPS="$assets/CacheDefaultValues/TutorialSteps.json"

on() { awk -v s="$1" '$1 == s { print $2 }' "$here/journey.list" | grep -qx on; }
# step NAME: its script, then the check of the record.
step() {
    printf '\n# step %s\nlog step %s\n' "$1" "$1"
    cat "$here/steps/$1.script"
    printf 'run python3 ${JOURNEY_CHECK} ${JOURNEY_SERVER} ${JOURNEY_STATE} %s\n' "$1"
}
started=$(date +%s%N)
export JOURNEY_STARTED=$(date +%s.%N)
start_server
{
    echo "timeout 400"
    step register
    on tutorial && step tutorial
} >"$work/first.script"
if on tutorial; then
    # What the tutorial does not give the menu's steps (trophies, crowns) is added after it.
    client_log=tutorial_client.log client "$work/first.script" --output-dir "$output"
    stop_server
    python3 "$here/after_tutorial.py" "$work/server" "$work/client/preferences.json" ||
        fail "the record could not be readied for the menu's steps"
    start_server
    : >"$work/first.script"
else
    # Without the tutorial, the record is moved to where the tutorial leaves a player.
    client "$work/first.script" --output-dir "$output"
    stop_server
    python3 "$here/skip_tutorial.py" "$work/server" "$assets" "$work/client/preferences.json" ||
        fail "the record could not be moved past the tutorial"
    python3 "$JOURNEY_CHECK" "$JOURNEY_SERVER" "$JOURNEY_STATE" tutorial || fail "the tutorial was not skipped"
    start_server
    : >"$work/first.script"
fi
{
    cat "$work/first.script"
    echo "timeout 400"
    echo "wait scene MenuScene"
    # The menu's steps on frames of one fixed length, back to back: waits for animations end as
    # soon as the frames are played, and what moves by the frame's time ends alike in every build.
    echo "fast on"
    while read -r name state _; do
        [[ -z $name || $name == \#* || $name == register || $name == tutorial ]] && continue
        if [[ $state == on ]]; then step "$name"; else echo "# step $name is off"; fi
    done <"$here/journey.list"
} >"$work/journey.script"
cp "$work/journey.script" "$output/journey.script"
client "$work/journey.script" --output-dir "$output"
stop_server
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
printf 'journey passed in %d.%03d s (steps off: %s)\n' $((elapsed / 1000)) $((elapsed % 1000)) \
    "$(awk '$2 == "off" { printf "%s ", $1 }' "$here/journey.list")"
