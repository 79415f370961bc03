#!/usr/bin/env bash
# The menus on the demo game. Usage: menus.sh CASE KORVANE DEMO_DATA KORVANE_SAVE AUDIO_CHECK
#   menus_title   splash screens, opening and title; the gallery, the settings (volume,
#                 full screen on and off, text speed, skip mode) and quitting through the
#                 quit question; the settings are read back after a restart
#   menus_title_real  the same settings given in a window under X with xdotool: the same
#                 settings stored and the same last screen
#   menus_save_load  into the story (a look back at the line before, the system button's
#                 caption, the settings over the play), save in slot 3 with a comment typed
#                 in Japanese, back to the title; a new start loads slot 3: the same stage,
#                 line and music
#   menus_save_load_real  the same path in a window under X with xdotool; the loaded screen
#                 is the one the headless game shows for the slot the window saved
#   menus_save_full  slot 3 saved over while the disk is full: the save is refused, the
#                 slot's save and thumbnail stay as they were
#   menus_extras  after the story's first days: the sound room plays a track the story
#                 played and leaves nothing behind on the title, a passed scene is replayed
#                 and ends back on the replay screen, the gallery shows the pictures seen
#                 (one of them viewed full screen) and keeps the others locked
# Screens are compared by the CRC of their pixels with menus_goldens.txt.
set -euo pipefail

case_name="$1"
korvane="$2"
demo="$3"
save_tool="$4"
audio_check="${5:-}"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
# KORVANE_KEEP_SHOTS=DIR keeps the case's screenshots there, to look at them (a golden that
# changed is looked at before its CRC is taken).
keep_shots() {
  [ -n "${KORVANE_KEEP_SHOTS:-}" ] || return 0
  mkdir -p "$KORVANE_KEEP_SHOTS"
  find "$work" -name '*.png' -exec cp {} "$KORVANE_KEEP_SHOTS"/ \; 2>/dev/null || true
}
trap 'keep_shots; rm -rf "$work"' EXIT
cd "$work"
mkdir -p shots save

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -d "$demo" ] || exit 77
command -v ffmpeg > /dev/null || exit 77

# Runs the game headless: DATA SAVES INPUT FRAMES LOG [OPTIONS...]. The input's
# screenshots go to shots/ (the SHOTS placeholder).
run_in() {
  local data="$1" saves="$2" input="$3" frames="$4" log="$5"
  shift 5
  sed "s|SHOTS/|$work/shots/|" "$here/$input" > "$work/$input"
  "$korvane" --data "$data" --save-dir "$work/$saves" --headless --frames "$frames" \
      --input "$work/$input" --log-level info "$@" 2> "$log" \
      || fail "$input: exit code $? ($(tail -5 "$log"))"
}
# The same on the demo data with the saves in save/.
run() { run_in "$demo" save "$@"; }
# The game in a window under X (1500 frames, saves in save/, log in real.log) with the
# input of SCRIPT given by xdotool: SCRIPT SCREENSHOT [OPTIONS...].
in_window() {
  command -v xvfb-run > /dev/null && command -v xdotool > /dev/null || exit 77
  local input="$here/$1" shot="$work/$2"
  shift 2
  # The X and D-Bus client libraries SDL loads keep a few allocations to the end.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
  xvfb-run -a bash -c '
      input="$1"
      shift
      "$@" 2> real.log &
      game=$!
      "$input" real.log
      given=$?
      wait $game || exit 1
      exit $given' _ "$input" "$korvane" --data "$demo" --save-dir "$work/save" --frames 1500 \
      --scale 1 --screenshot "$shot" --log-level info "$@" \
      || fail "the window run failed: $(tail -5 real.log)"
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
# The parts of a play screen that a load restores: the stage, and the message's text.
play_crc() {
  for area in 800:428:0:0 560:100:40:440; do
    ffmpeg -nostdin -loglevel error -i "$1" -vf "crop=$area" -f rawvideo -pix_fmt rgb24 - | cksum
  done | cut -d' ' -f1 | tr '\n' ' '
}
# Slot 3 holds a used save with the comment typed.
check_slot3() {
  "$save_tool" dump "$1/save03.sav" | python3 -c "
import json, sys
d = json.load(sys.stdin)
assert d['numbers'][150] == 1, 'slot 3 is not used'
assert d['texts'][50] == '灯台の前で', d['texts'][50]
" || fail "slot 3 does not hold the save with its comment"
  [ -f "$1/image03.bmp" ] || fail "slot 3 has no thumbnail"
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
    in_window menus_real_input.sh shots/real.png
    [ "$(setting 6)" = 90 ] || fail "music volume $(setting 6)"
    [ "$(setting 0)" = 0 ] || fail "display mode $(setting 0)"
    [ "$(setting 3)" = 0 ] || fail "text speed $(setting 3)"
    [ "$(setting 5)" = 1 ] || fail "skip mode $(setting 5)"
    # The last screen is the text panel the headless run showed.
    golden=$(grep "^menus_title text " "$here/menus_goldens.txt" | cut -d' ' -f3)
    [ "$(crc shots/real.png)" = "$golden" ] || fail "the window's last screen differs from the headless one"
    ;;

  menus_save_load)
    [ -n "$audio_check" ] || fail "no audio_check tool given"
    run menus_save.txt 720 save.log --start-scene 6
    check_slot3 save
    # Two new starts load slot 3: one on the demo data, one without the music playing at the
    # save; what differs between their sound is that music.
    cp -r save save_full
    cp -r save save_quiet
    music=$("$save_tool" dump save/save03.sav | python3 -c "import json, sys; print(json.load(sys.stdin)['texts'][10])")
    [ -n "$music" ] || fail "no music was playing at the save"
    music=${music//\\//}
    cp -r "$demo" quiet
    rm "quiet/$music"
    run_in "$demo" save_full menus_load.txt 400 full.log --start-scene 6 --audio-out "$work/full.wav"
    cp shots/after.png after_full.png
    run_in "$work/quiet" save_quiet menus_load.txt 400 quiet.log --start-scene 6 \
        --audio-out "$work/quiet.wav"
    [ "$(play_crc shots/before.png)" = "$(play_crc after_full.png)" ] \
        || fail "the loaded screen differs from the saved one"
    ffmpeg -nostdin -loglevel error -i "$demo/$music" -ar 44100 -ac 2 music.wav \
        || fail "cannot decode $music"
    "$audio_check" contains full.wav quiet.wav music.wav 0 0.85 \
        || fail "the music of the save does not play after the load"
    cp after_full.png shots/after.png
    check_goldens menus_save_load
    ;;

  menus_save_load_real)
    in_window menus_real_save_load.sh real.png --start-scene 6
    check_slot3 save
    # The headless game loads the slot the window saved and shows what the window showed.
    cp -r save save_headless
    run_in "$demo" save_headless menus_load.txt 210 load.log --start-scene 6
    [ "$(play_crc real.png)" = "$(play_crc shots/after.png)" ] \
        || fail "the window's loaded screen differs from the headless one"
    ;;

  menus_save_full)
    run menus_save.txt 720 save.log --start-scene 6
    check_slot3 save
    cp save/save03.sav save/image03.bmp .
    # Slot 3 saved over while the disk is full: every file the game writes stops at 16 KiB
    # (the thumbnail alone is larger), and the signal a longer write raises is ignored, so
    # the write fails as it does on a full disk.
    (trap '' XFSZ; ulimit -f 16; run menus_overwrite.txt 510 full.log --start-scene 6)
    grep -q "saving into slot 3 failed" full.log || fail "the save was not refused"
    cmp -s save/save03.sav save03.sav || fail "slot 3's save changed"
    cmp -s save/image03.bmp image03.bmp || fail "slot 3's thumbnail changed"
    ;;

  menus_extras)
    [ -n "$audio_check" ] || fail "no audio_check tool given"
    run menus_story.txt 650 story.log --start-scene 6
    grep -q "a choice of 2 options" story.log || fail "the story did not reach its choice"
    run menus_extras.txt 1360 extras.log --start-scene 6 --audio-out "$work/extras.wav"
    # The replay started at the prologue and its end came back to the replay screen.
    sed -n '/scene script scn\\s01.txt/,$p' extras.log | grep -q "back to scene 12" \
        || fail "the replay did not return to the replay screen"
    # The track played from frame 180 (3 s): a stretch of the output from 4 s is that track.
    ffmpeg -nostdin -loglevel error -ss 4 -t 4 -i extras.wav room.wav || fail "no sound written"
    ffmpeg -nostdin -loglevel error -i "$demo/bgm/m03.ogg" -ar 44100 -ac 2 m03.wav \
        || fail "cannot decode bgm/m03.ogg"
    "$audio_check" resembles room.wav m03.wav 1000 0.9 || fail "the sound room did not play its track"
    check_goldens menus_extras
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
