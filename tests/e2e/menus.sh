#!/usr/bin/env bash
# The menus on the demo game. Usage: menus.sh CASE KORVANE DEMO_DATA KORVANE_SAVE
#   menus_title   splash screens, opening and title; the gallery, the settings (volume,
#                 full screen on and off, text speed, skip mode) and quitting through the
#                 quit question; the settings are read back after a restart
#   menus_title_real  the same settings given in a window under X with xdotool: the same
#                 settings stored and the same last screen
# Screens are compared by the CRC of their pixels with menus_goldens.txt.
set -euo pipefail

case_name="$1"
korvane="$2"
demo="$3"
save_tool="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p shots save

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -d "$demo" ] || exit 77
command -v ffmpeg > /dev/null || exit 77

# Runs the game headless on the demo data: INPUT FRAMES LOG (the input's screenshots go to
# shots/, named by the SHOTS placeholder).
run() {
  sed "s|SHOTS/|$work/shots/|" "$here/$1" > "$work/$1"
  "$korvane" --data "$demo" --save-dir "$work/save" --headless --frames "$2" \
      --input "$work/$1" --log-level info 2> "$3" || fail "$1: exit code $? ($(tail -5 "$3"))"
}
crc() { ffmpeg -nostdin -loglevel error -i "$1" -f rawvideo -pix_fmt rgb24 - | cksum | cut -d' ' -f1; }
# Each screenshot the case took against its golden.
check_goldens() {
  while read -r shot golden; do
    [ -f "shots/$shot.png" ] || fail "no screenshot $shot"
    got=$(crc "shots/$shot.png")
    [ "$got" = "$golden" ] || fail "screenshot $shot: CRC $got, golden $golden"
  done < <(grep "^$1 " "$here/menus_goldens.txt" | cut -d' ' -f2-)
}
# Configuration number N of the stored settings.
setting() {
  "$save_tool" dump save/cfg.sav | python3 -c "import json, sys; print(json.load(sys.stdin)['numbers'][$1])"
}

case "$case_name" in
  menus_title)
    run menus_title.txt 1000 title.log
    # The quit question answered yes ends the game before the frame limit.
    grep -q "ran 1000 frames" title.log && fail "the quit question did not end the game"
    # Volume of the music 90, windowed again, text speed 0, skip only what was read.
    [ "$(setting 6)" = 90 ] || fail "music volume $(setting 6)"
    [ "$(setting 0)" = 0 ] || fail "display mode $(setting 0)"
    [ "$(setting 3)" = 0 ] || fail "text speed $(setting 3)"
    [ "$(setting 5)" = 1 ] || fail "skip mode $(setting 5)"
    # A new start shows the text settings as they were left.
    run menus_restart.txt 410 restart.log
    check_goldens menus_title
    ;;

  menus_title_real)
    command -v xvfb-run > /dev/null && command -v xdotool > /dev/null || exit 77
    # The X and D-Bus client libraries SDL loads keep a few allocations to the end.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    xvfb-run -a bash -c '
        "$1" --data "$2" --save-dir "$3" --frames 1500 --scale 1 --screenshot "$4" \
            --log-level info 2> "$5" &
        game=$!
        "$6" "$5"
        input=$?
        wait $game || exit 1
        exit $input' _ "$korvane" "$demo" "$work/save" "$work/shots/real.png" "$work/real.log" \
        "$here/menus_real_input.sh" || fail "the window run failed: $(tail -5 real.log)"
    [ "$(setting 6)" = 90 ] || fail "music volume $(setting 6)"
    [ "$(setting 0)" = 0 ] || fail "display mode $(setting 0)"
    [ "$(setting 3)" = 0 ] || fail "text speed $(setting 3)"
    [ "$(setting 5)" = 1 ] || fail "skip mode $(setting 5)"
    # The last screen is the text panel the headless run showed.
    golden=$(grep "^menus_title text " "$here/menus_goldens.txt" | cut -d' ' -f3)
    [ "$(crc shots/real.png)" = "$golden" ] || fail "the window's last screen differs from the headless one"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
