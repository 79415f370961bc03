#!/usr/bin/env bash
# CPU share of one core that the game takes while a line of the demo story waits for a
# click: the real backend in a window under Xvfb, sound through SDL's disk driver, measured
# from /proc over SECONDS (default 20). Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="${1:-build/release}"
seconds="${2:-20}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo/data" "$work/data"
mkdir -p "$work/save"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
xvfb-run -a bash -c '
  "$1" --data "$2/data" --save-dir "$2/save" --start-scene 16 --log-level info 2> "$2/log" &
  game=$!
  until grep -q "scene script" "$2/log" 2> /dev/null; do sleep 0.2; done
  wid=$(xdotool search --sync --name Korvane | head -1)
  sleep 3
  xdotool mousemove --window "$wid" 400 300 click 1   # the first line whole, then waiting
  sleep 3
  ticks() { awk "{print \$14 + \$15}" /proc/$game/stat; }
  hz=$(getconf CLK_TCK)
  before=$(ticks); start=$(date +%s.%N)
  sleep "$3"
  after=$(ticks); end=$(date +%s.%N)
  kill $game
  awk -v t=$((after - before)) -v hz=$hz -v s="$start" -v e="$end" \
      "BEGIN { printf \"CPU while a line waits: %.2f %% of one core over %.1f s\\n\", 100 * t / hz / (e - s), e - s }"
' _ "$build/src/korvane" "$work" "$seconds"
