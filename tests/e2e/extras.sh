#!/usr/bin/env bash
# The additions for today's players, on the demo game. Usage: extras.sh CASE KORVANE
# Each case runs in a fresh folder and exits non-zero on failure; 77: cannot run here.
set -euo pipefail

case_name="$1"
korvane="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/xdg"
demo="${KORVANE_DEMO_DATA:-}"
[ -n "$demo" ] && [ -d "$demo" ] || exit 77

fail() { echo "FAIL: $*" >&2; exit 1; }
# NAME FRAMES [OPTIONS...]: the demo from the new-game bridge with NAME.txt as input; the
# last frame in NAME.png, the log in NAME.log, the saves in save-NAME.
play() {
  local name="$1" frames="$2"
  shift 2
  mkdir -p "save-$name"
  "$korvane" --data "$demo" --save-dir "$work/save-$name" --headless --start-scene 16 \
      --frames "$frames" --input "$name.txt" --screenshot "$name.png" --log-level info "$@" \
      2> "$name.log" || fail "$name: exit code $? ($(tail -3 "$name.log"))"
}
same() { cmp -s "$1" "$2"; }

case "$case_name" in
  resize_clicks)
    # The AUTO button of the message window (706,529, 44 x 40) clicked at 1x, and on a
    # window resized to 1.5x and 2x at the same place of the picture: the same frames. One
    # output pixel left of its edge at 1.5x misses it.
    printf '60 click 400 300\n100 click 728 549\n' > x1.txt
    printf '60 click 400 300\n99 resize 1200 900\n100 wclick 1059 823\n' > x15.txt
    printf '60 click 400 300\n99 resize 1600 1200\n100 wclick 1456 1098\n' > x2.txt
    printf '60 click 400 300\n99 resize 1200 900\n100 wclick 1058 823\n' > miss.txt
    for name in x1 x15 x2 miss; do play "$name" 160; done
    same x1.png x15.png || fail "the click at 1.5x missed the button"
    same x1.png x2.png || fail "the click at 2x missed the button"
    if same x1.png miss.png; then fail "a click left of the button at 1.5x pressed it"; fi
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
