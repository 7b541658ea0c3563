#!/usr/bin/env bash
# The player's journey (tests/journey): as scripts/tour.sh, with the journey in place of the tour;
# its screenshots go to <build folder>/journey/ and it prints its wall time.
# usage: scripts/journey.sh [BUILD_DIR]
exec bash "$(dirname "$0")/tour.sh" --journey "$@"
