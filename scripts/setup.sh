#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when all are present.
#   setup.sh        everything: building, playing, the tests, benchmarks, fuzzers and packaging
#                   (scripts/packages-play.txt and scripts/packages.txt)
#   setup.sh play   only what building and playing the game needs (scripts/packages-play.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages-play.txt")
case "${1:-all}" in
  play) ;;
  all) lists+=("$here/packages.txt") ;;
  *) echo "usage: setup.sh [play|all]" >&2; exit 2 ;;
esac
mapfile -t wanted < <(grep -h -v -e '^#' -e '^\s*$' "${lists[@]}")
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The local test certificate authority and server certificate, when absent.
bash "$here/make-test-tls.sh"
