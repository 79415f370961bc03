#!/usr/bin/env bash
# Gives the save and load path to the real backend's window under X with xdotool, in real
# time: from the title into the story, a few lines, the settings, the save screen, slot 3
# with a typed comment, back to the title through the question, the load screen and slot 3
# again. Each step waits for the line the game logs when it has happened; a click the game
# was not ready for (a fade still running) is given again. Usage: menus_real_save_load.sh LOG
# Exit 0 once the input is given, 1 when the game never reached a step.
set -uo pipefail
export LC_ALL=C.UTF-8
log="$1"
. "$(dirname "$0")/xdo_steps.sh"
comment="灯台の前で"

find_window
# The comment's characters get keys of their own before anything is typed: xdotool would
# otherwise remap one spare key for each character in turn, and a game reading its events
# a little late would see the next character's mapping.
free_keys=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" { print $2 }' | tail -n 5))
for i in 0 1 2 3 4; do
  xmodmap -e "keycode ${free_keys[$i]} = $(printf 'U%04X' "'${comment:$i:1}")"
done

need "scene 6$" 20
click_until 400 178 'scene script scn\\s01.txt'
for _ in 1 2 3 4 5 6; do click 400 300; sleep 0.3; done
# The frame's system button: the settings; their save and load panel; save.
click_until 728 459 "scene 15$"
click_until 78 26 "panel 0$"
click_until 400 200 "scene 10$"
click_until 300 361 "slot 3 saved"
need "typing the comment of slot 3" 10
xdotool type --delay 50 "$comment"
# The game reads the keyboard's state once a frame: Enter stays down until it has ended
# the comment, however slowly the frames come.
xdotool keydown Return
wait_for "comment of slot 3 kept" 10
ended=$?
xdotool keyup Return
[ $ended = 0 ] || { echo "the comment never ended" >&2; exit 1; }
# Back to the settings, and to the title through the question.
click_until 766 565 "back to scene 15"
click_until 637 25 "panel 5$"
click_until 400 202 "question"
click_until 360 296 "scene 6$"
# A new start: the load screen, slot 3.
click_until 400 235 "scene 7$"
click_until 300 361 "scene 19$"
xdotool mousemove --window "$wid" 400 300
exit 0
