# Steps for driving the game's window under X with xdotool, sourced by the window scripts:
# each step waits for the line the game logs once it has happened. LOG names the game's
# log; find_window sets WID.

count() { grep -c -- "$1" "$log" 2> /dev/null; }
# Waits up to SECONDS for the log to hold LINE at least COUNT times.
wait_for() {  # LINE SECONDS [COUNT]
  for _ in $(seq $(($2 * 10))); do
    [ "$(count "$1")" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  return 1
}
need() { wait_for "$@" || { echo "the game never logged '$1'" >&2; exit 1; }; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# Clicks at X Y until the log holds one more LINE than before: a click the game was not
# ready for (a fade still running) is given again, up to eight times.
click_until() {  # X Y LINE
  local want=$(($(count "$3") + 1))
  for _ in 1 2 3 4 5 6 7 8; do
    click "$1" "$2"
    wait_for "$3" 2 "$want" && return 0
  done
  echo "clicking at $1,$2 never led to '$3'" >&2
  exit 1
}
# Waits for the game's window; the keys go to it whatever the pointer does (there is no
# window manager).
find_window() {
  need "window client area" 20
  wid=$(xdotool search --sync --name "Korvane" | head -1)
  [ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
}
