#!/usr/bin/env bash
# Replays every golden battle recording with each battle runner given and fails unless every
# runner reproduces every recorded tick hash and result (and so all runners agree). CI passes the
# g++ and the clang build of the runner.
#   scripts/compare_golden_replays.sh RUNNER [RUNNER ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/battle/data"
config="$data/test_game_param.json"
ours="$data/test_profile_ours.json"
theirs="$data/test_profile_theirs.json"
[ $# -ge 1 ] || { echo "usage: $0 RUNNER [RUNNER ...]" >&2; exit 2; }

status=0
for golden in "$data"/golden_*.json; do
  # A recording made from side 1 of an online battle is replayed with the profiles swapped.
  first=$ours second=$theirs
  case "$golden" in *side1.json) first=$theirs second=$ours ;; esac
  reference=""
  for runner in "$@"; do
    if ! out=$("$runner" replay --config "$config" --ours "$first" --theirs "$second" --recording "$golden"); then
      echo "$runner: $(basename "$golden"): $out" >&2
      status=1
      continue
    fi
    if [ -z "$reference" ]; then
      reference=$out
    elif [ "$out" != "$reference" ]; then
      echo "$runner: $(basename "$golden") replays differently: $out" >&2
      status=1
    fi
  done
  echo "$(basename "$golden"): $reference"
done
exit $status
