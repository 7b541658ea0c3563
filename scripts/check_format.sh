#!/usr/bin/env bash
# Fails when a C++ source of the project differs from .clang-format, naming each such place.
# usage: check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if [[ ${1:-} == --fix ]]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 40 "$formatter" -i
    exit 0
fi
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 40 "$formatter" --dry-run -Werror 2>"$report"; then
    grep -o '^[^ :]*:[0-9]*' "$report" | sort -u | head -n 50
    echo "not formatted as .clang-format says; run: bash scripts/check_format.sh --fix"
    exit 1
fi
echo "format check passed"
