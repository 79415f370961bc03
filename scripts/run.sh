#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the bundled demo data.
# Extra arguments go to the game (for example --headless --frames 600 --screenshot a.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
data="build/release/demo/data"
[ -d "$data" ] || data="demo/data"
mkdir -p "$data"
exec build/release/src/korvane --data "$data" "$@"
