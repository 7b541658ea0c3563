#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a given time, several at once, each on its kept
# corpus, and prints one line of figures per target (executions, executions per second, corpus
# size, coverage). A finding stops that target and fails the run; its reproducer is kept in the
# findings folder.
#
#   tools/fuzz/run.sh [--build DIR] [--seconds N] [--runs N] [--jobs J] [--only NAME[,NAME...]] [--merge]
#
# --runs N gives each target N executions instead of a time (the long run, not in CI:
# `tools/fuzz/run.sh --runs 10000000 --jobs 4` takes about 20 minutes a target at 10,000 exec/s);
# given with --seconds as well, a target stops at whichever comes first.
#
# The corpus of each target is the union of the seeds in fuzz/corpus/NAME (committed) and a
# working corpus kept between runs on this machine (CX_FUZZ_CORPUS, default
# ~/.cache/corsalis/fuzz/NAME). --merge minimises the working corpus back into fuzz/corpus/NAME,
# to commit now and then (inputs named by hand are kept as they are).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz"
seconds=60
timed=0
runs=""
jobs=$(nproc)
only=""
merge=0
while (($#)); do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --build=*) build=$(cd "${1#*=}" && pwd); shift ;;
    --seconds) seconds="$2"; timed=1; shift 2 ;;
    --seconds=*) seconds="${1#*=}"; timed=1; shift ;;
    --runs) runs="$2"; shift 2 ;;
    --runs=*) runs="${1#*=}"; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#*=}"; shift ;;
    --only) only="$2"; shift 2 ;;
    --only=*) only="${1#*=}"; shift ;;
    --merge) merge=1; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "run.sh: --seconds needs a whole number" >&2; exit 2; }
[ -z "$runs" ] || [[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --runs needs a positive number" >&2; exit 2; }
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --jobs needs a positive number" >&2; exit 2; }

work="${CX_FUZZ_CORPUS:-$HOME/.cache/corsalis/fuzz}"
logs="$build/fuzz-logs"
findings="$build/fuzz-findings"
mkdir -p "$work" "$logs" "$findings"
dict="$root/fuzz/dict/records.dict"

targets=()
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  [ -z "$only" ] || [[ ",$only," == *",$name,"* ]] || continue
  targets+=("$name")
done
((${#targets[@]})) || { echo "run.sh: no fuzz targets under $build/fuzz" >&2; exit 2; }

# The options of each target: the record dictionary for the JSON readers, smaller inputs for the
# frame cutters (their state is per chunk, not per input size).
options_of() {
  case "$1" in
    json_record|game_config|factory_status|commands) echo "-dict=$dict -max_len=4096" ;;
    frame_client|frame_server) echo "-max_len=2048" ;;
    # One headless client serves every input and keeps what it caches, so about one input in eight
    # allocates more than it frees; libFuzzer would rerun each of those under a leak check of the
    # whole heap (about 130 ms under ASan), which took nine tenths of the target's time. Leaks
    # are still found by the unit tests under LeakSanitizer and by the other targets.
    response_*) echo "-max_len=1024 -detect_leaks=0" ;;
    *) echo "-max_len=4096" ;;
  esac
}

# The scheduler weighs inputs by the rarest features they reach. By default a feature counts as rare
# until it has been seen 255 times, and every feature of every run is looked up in that list, which
# in a fresh process holds nearly all of them: half of a small target's time went to the look-up.
# Keeping only the 100 rarest (the list's own size limit) halves the time per run and still steers
# towards them. And no process but this one writes a target's corpus, so it is not read again each
# second for what others found (a tenth of the time with a thousand inputs).
common="-entropic_feature_frequency_threshold=0 -reload=0"

run_one() {
  local name=$1 corpus="$work/$1" log="$logs/$1.log"
  mkdir -p "$corpus" "$findings/$name"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -n "$root/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
  local limits=("-max_total_time=$seconds")
  [ -z "$runs" ] || { limits=("-runs=$runs"); ((!timed)) || limits+=("-max_total_time=$seconds"); }
  # shellcheck disable=SC2046
  "$build/fuzz/fuzz_$name" $(options_of "$name") $common "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$findings/$name/" -close_fd_mask=1 "$corpus" >"$log" 2>&1
}

# Each target's exit status goes to a file of its own: a long run outlives the shell's memory of a
# finished job's status (pids wrap around on a busy machine, and `wait PID` then answers 127), which
# reported targets that ran clean as findings.
failed=0
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 0.2; done
  rm -f "$logs/$name.status"
  { status=0; run_one "$name" || status=$?; echo "$status" >"$logs/$name.status"; } &
done
wait
for name in "${targets[@]}"; do
  if [ "$(cat "$logs/$name.status" 2>/dev/null)" != 0 ]; then
    failed=1
    echo "FINDING in $name (reproducer in $findings/$name/):"
    grep -m1 -E "ERROR|==[0-9]+==|deadly signal|Test unit written" "$logs/$name.log" || tail -n 20 "$logs/$name.log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$name.log")
  cov=$(grep -oE 'cov: [0-9]+' "$logs/$name.log" | tail -n1 | cut -d' ' -f2 || true)  # none if it died at start
  size=$(find "$work/$name" -type f | wc -l)
  printf '%-18s %12s runs %8s exec/s  corpus %6s  cov %s\n' "$name" "${runs:-?}" "${rate:-?}" "$size" "${cov:-?}"
done

if ((merge)); then
  for name in "${targets[@]}"; do
    kept="$root/fuzz/corpus/$name"
    fresh=$(mktemp -d)
    # shellcheck disable=SC2046
    "$build/fuzz/fuzz_$name" $(options_of "$name") -merge=1 "$fresh" "$kept" "$work/$name" \
      >"$logs/$name.merge.log" 2>&1
    # Inputs named by hand (seeds, reproducers of mended faults) stay whether or not they still
    # add coverage; the ones libFuzzer named by their hash are minimised.
    for input in "$kept"/*; do
      [ -f "$input" ] || continue
      [[ $(basename "$input") =~ ^[0-9a-f]{40}$ ]] || cp "$input" "$fresh"/
    done
    rm -rf "$kept" && mkdir -p "$kept" && cp "$fresh"/* "$kept"/ 2>/dev/null || true
    rm -rf "$fresh"
    echo "merged $name: $(find "$kept" -type f | wc -l) inputs in fuzz/corpus/$name"
  done
fi
exit "$failed"
