#!/usr/bin/env bash
# Gives the save and load path to the real backend's window under X with xdotool, in real
# time, following the scenes the game's log names: from the title into the story, a few
# lines, the settings, the save screen, slot 3 with a typed comment, back to the title, the
# load screen and slot 3 again. Usage: menus_real_save_load.sh LOG
# Exit 0 once the input is given, 1 when the game never reached a step.
set -uo pipefail
log="$1"

wait_for() {  # LINE SECONDS [COUNT]: the line is in the log COUNT times (default once)
  for _ in $(seq $(($2 * 10))); do
    [ "$(grep -c "$1" "$log" 2> /dev/null)" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  echo "the game never logged '$1'" >&2
  return 1
}

wait_for "window client area" 20 || exit 1
wid=$(xdotool search --sync --name "Korvane" | head -1)
[ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }

wait_for "scene 6$" 20 || exit 1
sleep 0.8
click 400 178
wait_for 'scene script scn\\s01.txt' 20 || exit 1
sleep 0.8
for _ in 1 2 3 4 5 6; do click 400 300; sleep 0.22; done
sleep 0.5
# The frame's system button: the settings, their save and load panel, save.
click 728 459
wait_for "scene 15$" 20 || exit 1
sleep 1.2
click 78 26
click 400 200
wait_for "scene 10$" 20 || exit 1
sleep 0.8
click 300 361
sleep 0.5
xdotool type --delay 80 "灯台の前で"
sleep 0.3
xdotool key Return
sleep 0.5
click 766 565
sleep 1
# Back to the title through the question, then load slot 3.
click 637 25
click 400 202
sleep 0.8
click 360 296
wait_for "scene 6$" 20 2 || exit 1
sleep 1
click 400 235
wait_for "scene 7$" 20 || exit 1
sleep 0.8
click 300 361
wait_for "scene 19$" 20 2 || exit 1
xdotool mousemove --window "$wid" 400 300
exit 0
