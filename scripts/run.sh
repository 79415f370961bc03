#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the bundled demo data.
# Extra arguments go to the game (for example --headless --frames 600 --screenshot a.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
# With no --data the game finds the demo data generated beside it (build/release/demo/data)
# and keeps its saves in build/release/demo/save.
exec build/release/src/korvane "$@"
