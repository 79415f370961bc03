#!/usr/bin/env bash
# Gives the menus' input to the real backend's window under X with xdotool, in real time:
# the steps of menus_title.txt up to the settings' text panel, each once the game has
# logged that the one before happened. Usage: menus_real_input.sh LOG
# Exit 0 once the input is given, 1 when the game never reached a step.
set -uo pipefail
log="$1"
. "$(dirname "$0")/xdo_steps.sh"

find_window
# The splash screens and the opening, each skipped once it shows.
need "scene 3$" 20
click_until 400 300 "scene 2$"
click_until 400 300 "scene 5$"
click_until 400 300 "scene 6$"
# The settings: music volume up, slow text, skip what was read (full screen is left to the
# headless run: the window would change size under the pointer).
click_until 400 346 "scene 14$"
click_until 305 30 "panel 2$"
click_until 380 200 "setting 6: 90$"
click_until 418 26 "panel 3$"
click_until 369 202 "setting 3: 0$"
click_until 529 290 "setting 5: 1$"
exit 0
