#!/usr/bin/env bash
# Plays the demo story's input (demo_play.txt) into the real backend's window under X with
# xdotool, in real time: the game's log says when the choice is on screen, when the route's
# flow has begun and when its scene has started. Usage: demo_real_input.sh LOG
# Exit 0 once the input is given, 1 when the game never reached a step.
set -uo pipefail
log="$1"

# Waits up to N seconds for a line in the game's log.
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    grep -q "$1" "$log" 2> /dev/null && return 0
    sleep 0.1
  done
  echo "the game never logged '$1'" >&2
  return 1
}

wait_for "window client area" 20 || exit 1
wid=$(xdotool search --sync --name "Korvane" | head -1)
[ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

wait_for 'scene script scn\\s01.txt' 20 || exit 1
sleep 0.8
# The prologue's first lines, then a voiced line left to play.
for _ in 1 2 3 4 5 6; do click 400 300; sleep 0.42; done
sleep 2.2
click 400 300
sleep 0.2
xdotool keydown ctrl
wait_for "a choice of 2 options" 40
found=$?
xdotool keyup ctrl
[ $found = 0 ] || exit 1
sleep 1
xdotool mousemove --window "$wid" 300 199
sleep 0.5
click 300 199
# The festival day's counter waits for a click.
wait_for 'flow cfg\\flow\\2_2.txt' 20 || exit 1
sleep 1.5
click 400 300
wait_for 'scene script scn\\r2_01.txt' 20 || exit 1
