#!/usr/bin/env bash
# Many two-client battles (tests/client_smoke/Duel.sh): CLEAN battles without faults among FAULTED
# ones with each client behind its own fault-injecting proxy (fault_proxy.py, FAULTS faults each,
# seeded by the battle's number), JOBS at a time. Prints one line per battle and the totals
# (figures.py); keeps each failed battle's folder under OUT.
# usage: duels.sh SERVER_BIN CLIENT_BIN ASSETS_DIR OUT [CLEAN [FAULTED [JOBS [FAULTS]]]]
# Environment: as Duel.sh (CX_DUEL_TICK_MS, CX_DUEL_REJOIN_MS).
set -u
server_bin=$1 client_bin=$2 assets=$3 out=$4
clean=${5:-20} faulted=${6:-80} jobs=${7:-4} faults=${8:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"

run_one() {  # NUMBER FAULTS
    local i=$1 count=$2 dir="$out/battle-$1"
    local proxy=()
    if [[ $count -gt 0 ]]; then
        proxy=(python3 "$root/tools/duel/fault_proxy.py" --seed "$i" --faults "$count" --first-after 10 --gap 12)
    fi
    local started=$SECONDS
    if CX_DUEL_WORK="$dir" bash "$root/tests/client_smoke/Duel.sh" "$server_bin" "$client_bin" "$assets" \
        "${proxy[@]}" >"$dir.log" 2>&1; then
        echo "battle $i (faults $count, $((SECONDS - started)) s): $(grep -a '^agreed' "$dir.log")"
        rm -rf "$dir"
    else
        echo "battle $i (faults $count): FAILED: $(grep -a '^FAIL' "$dir.log" | head -n 1), see $dir.log"
    fi
}

# The clean battles spread among the faulted ones, so that a run stopped early has both kinds.
total=$((clean + faulted))
running=0
for i in $(seq 1 "$total"); do
    count=$faults
    (( i * clean / total > (i - 1) * clean / total )) && count=0
    run_one "$i" "$count" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
python3 "$root/tools/duel/figures.py" "$out"
