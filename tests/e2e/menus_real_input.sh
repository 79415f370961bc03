#!/usr/bin/env bash
# Gives the menus' input to the real backend's window under X with xdotool, in real time,
# following the scenes the game's log names. Usage: menus_real_input.sh LOG
# The steps of menus_title.txt up to the settings' text panel.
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
# How many times a line is in the log.
count() { grep -c "$1" "$log" 2> /dev/null || true; }

wait_for "window client area" 20 || exit 1
wid=$(xdotool search --sync --name "Korvane" | head -1)
[ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.15; }

# The splash screens and the opening, each skipped once it shows.
wait_for "scene 3$" 20 || exit 1
sleep 1
click 400 300
wait_for "scene 2$" 20 || exit 1
sleep 1
click 400 300
wait_for "scene 5$" 20 || exit 1
sleep 0.3
click 400 300
sleep 0.3
click 400 300
wait_for "scene 6$" 20 || exit 1
sleep 1
# The settings: music volume up, slow text, skip what was read (full screen is left to the
# headless run: the window would change size under the pointer).
click 400 346
wait_for "scene 14$" 20 || exit 1
sleep 1.2
click 305 30
click 380 200
click 418 26
click 369 202
click 529 290
exit 0
