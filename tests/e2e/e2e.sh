#!/usr/bin/env bash
# Whole-program checks of the korvane binary. Usage: e2e.sh CASE KORVANE [AUDIO_CHECK]
# Each case runs in a fresh folder (data and saves) and exits non-zero on failure;
# 77 means the case cannot run here (skipped).
set -euo pipefail

case_name="$1"
korvane="$2"
audio_check="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
mkdir -p save
# The game records where it is installed in the user's data folder: keep that in the case.
export XDG_DATA_HOME="$work/xdg"

run() { "$korvane" --data "$work" --save-dir "$work/save" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }
# Width and height from a PNG's header.
png_size() { echo "$(od -An -tu4 --endian=big -j16 -N8 "$1" | xargs | tr ' ' x)"; }

case "$case_name" in
  headless_screenshot)
    run --headless --frames 600 --screenshot a.png --log-level info 2> a.log || fail "exit code $?"
    grep -q "ran 600 frames" a.log || fail "the run did not last 600 frames: $(cat a.log)"
    is_png a.png || fail "a.png is not a PNG"
    [ "$(png_size a.png)" = "800x600" ] || fail "a.png is $(png_size a.png)"
    ;;

  end_signals)
    # A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) ends the game as its
    # close button does, without the question, and the stores are saved.
    for signal in TERM HUP INT; do
      rm -rf save && mkdir save
      "$korvane" --data "$KORVANE_DEMO_DATA" --save-dir "$work/save" --headless --start-scene 16 \
        --log-level info 2> "$signal.log" &
      pid=$!
      for _ in $(seq 100); do grep -q 'scene script' "$signal.log" && break; sleep 0.1; done
      kill -"$signal" "$pid"
      code=0
      wait "$pid" || code=$?
      [ "$code" = 0 ] || fail "SIG$signal: exit code $code: $(tail -3 "$signal.log")"
      grep -q 'the system asks the program to end' "$signal.log" || fail "SIG$signal was not taken as a close"
      for f in save00.sav global.sav cfg.sav; do [ -s "save/$f" ] || fail "SIG$signal: save/$f not written"; done
    done
    ;;

  headless_repeatable)
    cat > input.txt <<'INPUT'
5 move 400 300
10 click 400 300
20 key SPACE
30 wheel 2
40 keydown RETURN
41 keyup RETURN
INPUT
    for n in 1 2; do
      mkdir -p "run$n"
      run --headless --frames 120 --input input.txt --screenshot "run$n/shot.png" \
          --screenshot-every 40 || fail "run $n exit code $?"
    done
    for shot in shot.png shot_000040.png shot_000080.png shot_000120.png; do
      [ -f "run1/$shot" ] || fail "run1/$shot missing"
      cmp "run1/$shot" "run2/$shot" || fail "$shot differs between runs"
    done
    ;;

  quit_confirmation)
    printf '10 msgbox no\n20 close\n' > no.txt
    run --headless --frames 100 --input no.txt --log-level info 2> no.log || fail "no: exit $?"
    grep -q "ran 100 frames" no.log || fail "answering no did not keep the game running"
    [ "$(grep -c 'MessageBox' no.log)" -ge 1 ] || fail "no message box was shown"
    printf '10 msgbox yes\n20 close\n' > yes.txt
    run --headless --frames 100 --input yes.txt --log-level info 2> yes.log || fail "yes: exit $?"
    grep -q "ran 100 frames" yes.log && fail "answering yes did not end the game"
    grep -q "ran 2[0-9] frames" yes.log || fail "answering yes ended at the wrong time"
    # The demo title's own quit question still open at the frame limit: the game ends there
    # and saves. The time limit makes a hang fail instead of stalling the suite.
    mkdir open
    printf '40 click 400 403\n' > open.txt
    code=0
    timeout 30 "$korvane" --data "$KORVANE_DEMO_DATA" --save-dir "$work/open" --headless \
        --start-scene 6 --frames 100 --input open.txt --log-level info 2> open.log || code=$?
    [ "$code" = 0 ] || fail "question open at the limit: exit code $code"
    grep -q "question 1" open.log || fail "the quit question did not open"
    grep -q "ran 100 frames" open.log || fail "the run did not end at the limit: $(tail -3 open.log)"
    for f in save00.sav global.sav cfg.sav; do [ -s "open/$f" ] || fail "open/$f not written"; done
    ;;

  xvfb_window)
    command -v xvfb-run > /dev/null || exit 77
    # The X and D-Bus client libraries SDL loads keep a few allocations to the end; leak
    # checking (under the address sanitizer) covers the headless cases instead.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a "$korvane" --data "$work" --save-dir "$work/save" --frames 300 --scale 1 \
        --screenshot w.png --log-level info 2> w.log || fail "exit code $? ($(cat w.log))"
    grep -q "window client area 800 x 600" w.log || fail "no 800 x 600 window: $(cat w.log)"
    is_png w.png || fail "w.png is not a PNG"
    [ "$(png_size w.png)" = "800x600" ] || fail "the window shows $(png_size w.png)"
    ;;

  sound_output)
    # A tone played by the headless mixer into a WAV file and by the real backend through
    # SDL's disk driver into a raw file: once the leading silence is cut, both are the tone
    # sample for sample, then silence. The short tone plays from one buffer, the long one
    # (2 s or more) is streamed while it plays.
    [ -n "$audio_check" ] || fail "no audio_check tool given"
    for tone in "short 500 120" "long 2500 240"; do
      read -r name ms frames <<< "$tone"
      "$audio_check" tone "$name.wav" "$ms" || fail "cannot write the $name tone"
      run --headless --frames "$frames" --play "$name.wav" --audio-out "$name-headless.wav" \
          --log-level info 2> "$name-headless.log" \
          || fail "$name, headless: exit code $? ($(cat "$name-headless.log"))"
      grep -q "playing $name.wav" "$name-headless.log" \
          || fail "$name, headless: the tone did not play: $(cat "$name-headless.log")"
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name-real.raw" SDL_VIDEODRIVER=dummy \
          run --frames "$frames" --play "$name.wav" --log-level info 2> "$name-real.log" \
          || fail "$name, real: exit code $? ($(cat "$name-real.log"))"
      grep -q "SdlAudioOutput::Open() disk" "$name-real.log" \
          || fail "$name, real: SDL's disk driver was not used: $(cat "$name-real.log")"
      grep -q "playing $name.wav" "$name-real.log" \
          || fail "$name, real: the tone did not play: $(cat "$name-real.log")"
      "$audio_check" compare "$name.wav" "$name-headless.wav" "$name-real.raw" \
          || fail "$name: the outputs differ from the tone"
    done
    ;;

  demo_story|demo_story_real)
    # The demo game from the new-game bridge through the prologue, the day counter, a called
    # flow, a choice and into the chosen route. Headless: the screens at fixed frames against
    # their goldens, the music and a voice in the written audio, the stores at exit. Real:
    # the same input in a window under X, sound through SDL's disk driver, the same last
    # screen.
    demo="${KORVANE_DEMO_DATA:-}"
    [ -n "$demo" ] && [ -d "$demo" ] || exit 77
    command -v ffmpeg > /dev/null || exit 77
    [ "$case_name" = demo_story ] || { command -v xvfb-run > /dev/null && command -v xdotool > /dev/null; } || exit 77
    prepare() {  # FOLDER: a copy of the demo data
      rm -rf "$1"
      cp -r "$demo" "$1"
      mkdir -p "$1/shots"
    }
    play() {  # FOLDER SAVES OUT.wav, all in the case's folder
      rm -rf "$2"
      mkdir -p "$2"
      "$korvane" --data "$work/$1" --save-dir "$work/$2" --headless --start-scene 16 \
          --frames 1200 --input "$here/demo_play.txt" --audio-out "$work/$3" --log-level info \
          2> "$3.log" || fail "$1: exit code $? ($(tail -5 "$3.log"))"
    }
    crc() { ffmpeg -nostdin -loglevel error -i "$1" -f rawvideo -pix_fmt rgb24 - | cksum | cut -d' ' -f1; }
    prepare full
    if [ "$case_name" = demo_story ]; then
      play full save full.wav
      while read -r shot golden; do
        [ -f "full/shots/$shot.png" ] || fail "no screenshot $shot"
        got=$(crc "full/shots/$shot.png")
        [ "$got" = "$golden" ] || fail "screenshot $shot: CRC $got, golden $golden"
      done < "$here/demo_goldens.txt"
      # The stores written at exit: the variables the flows set, the current scripts, what
      # was read and the option picked.
      "$KORVANE_SAVE" dump save/save00.sav > play.json || fail "save00.sav unreadable"
      "$KORVANE_SAVE" dump-read save/read/scn/s01.txt > read.json || fail "no read record of s01"
      "$KORVANE_SAVE" dump-choices save/read/selection.sav > choices.json || fail "no choices"
      python3 - << 'CHECK' || fail "the stores do not hold what the story set"
import json
play = json.load(open("play.json")); n = play["numbers"]; t = play["texts"]
assert (n[1], n[51], n[60], n[61], n[62]) == (1, 1, 1, 3, 1), (n[1], n[51], n[60], n[61], n[62])
assert t[0] == r"cfg\flow\2_2.txt" and t[1] == r"scn\r2_01.txt", t[:2]
read = json.load(open("read.json"))
assert read["count"] >= 20 and 3 in read["ids"], read
choices = json.load(open("choices.json"))
assert [c["text"] for c in choices] == ["丘の灯台へ行く"], choices
CHECK
      # The written sound holds the music and the voice of the line on screen: without either
      # file, the difference is that file.
      for part in "voice atu_0002 0" "bgm m03 2500"; do
        read -r folder name skip <<< "$part"
        prepare "no_$name"
        rm "no_$name/$folder/$name.ogg"
        play "no_$name" "save_$name" "no_$name.wav"
        ffmpeg -nostdin -loglevel error -i "$demo/$folder/$name.ogg" -ar 44100 -ac 2 "$name.wav" \
            || fail "cannot decode $name"
        "$audio_check" contains full.wav "no_$name.wav" "$name.wav" "$skip" 0.9 \
            || fail "the output does not hold $folder\\$name.ogg"
      done
    else
      # The headless run the real one is held against.
      play full save_headless headless.wav
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/real.raw" xvfb-run -a bash -c '
          "$1" --data "$2" --save-dir "$3" --start-scene 16 --frames 1800 --scale 1 \
              --screenshot "$4" --log-level info 2> "$5" &
          game=$!
          "$6" "$5"
          input=$?
          wait $game || exit 1
          exit $input' _ "$korvane" "$work/full" "$work/save" "$work/real.png" "$work/real.log" \
          "$here/demo_real_input.sh" || fail "the real run failed: $(tail -5 real.log)"
      grep -q "SdlAudioOutput::Open() disk" real.log || fail "SDL's disk driver was not used"
      grep -q 'scene script scn\\r2_01.txt' real.log || fail "the route was not reached"
      # The last screen is the headless one's, but for the click-wait icon's animation.
      python3 - "$work/real.png" "$work/full/shots/route.png" << 'CHECK' || fail "the last screens differ"
import subprocess, sys
def rgb(path):
    return subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-f", "rawvideo",
                           "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
a, b = rgb(sys.argv[1]), rgb(sys.argv[2])
assert len(a) == len(b) == 800 * 600 * 3
icon = lambda x, y: 588 <= x < 640 and 540 <= y < 584
bad = [i for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3] and not icon(i // 3 % 800, i // 3 // 800)]
assert not bad, f"{len(bad)} pixels differ, first at {bad[0] // 3 % 800}, {bad[0] // 3 // 800}"
CHECK
      "$audio_check" resembles real.raw headless.wav 1000 0.5 || fail "the real sound differs"
    fi
    ;;

  demo_routes)
    # Both routes of the demo game to their ending, skipping with Control held: the day
    # counters between days and the ending's slideshow against their goldens. The first
    # ending plays whole; once it has been seen, the second route cuts its ending short
    # with Escape. Both reach the closing scenes, and the stores keep that the ending was
    # seen and the after-story opened.
    demo="${KORVANE_DEMO_DATA:-}"
    [ -n "$demo" ] && [ -d "$demo" ] || exit 77
    command -v ffmpeg > /dev/null || exit 77
    cp -r "$demo" data
    mkdir -p data/shots
    crc() { ffmpeg -nostdin -loglevel error -i "$1" -f rawvideo -pix_fmt rgb24 - | cksum | cut -d' ' -f1; }
    route() {  # NAME OPTION_Y FRAMES [EXTRA INPUT LINE]
      printf '30 keydown CONTROL\n700 click 300 %s\n760 screenshot shots/%s_day.png\n' "$2" "$1" > "$1.txt"
      [ "$1" = sea ] && echo "7000 screenshot shots/sea_ending.png" >> "$1.txt"
      [ -n "${4:-}" ] && echo "$4" >> "$1.txt"
      "$korvane" --data "$work/data" --save-dir "$work/save" --headless --start-scene 16 \
          --frames "$3" --input "$work/$1.txt" --log-level info 2> "$1.log" \
          || fail "$1: exit code $? ($(tail -5 "$1.log"))"
      for scene in "$5" 'scn\\ep.txt'; do
        grep -q "scene script $scene" "$1.log" || fail "$1: never reached $scene"
      done
    }
    route sea 160 10900 "" 'scn\\ep_sea.txt'
    route hill 199 7000 "6500 key ESCAPE" 'scn\\ep_hill.txt'
    while read -r shot golden; do
      [ -f "data/shots/$shot.png" ] || fail "no screenshot $shot"
      got=$(crc "data/shots/$shot.png")
      [ "$got" = "$golden" ] || fail "screenshot $shot: CRC $got, golden $golden"
    done < "$here/demo_routes_goldens.txt"
    "$KORVANE_SAVE" dump save/cfg.sav > cfg.json || fail "cfg.sav unreadable"
    "$KORVANE_SAVE" dump save/global.sav > global.json || fail "global.sav unreadable"
    python3 - << 'CHECK' || fail "the stores do not hold the ending and the after-story"
import json
assert json.load(open("cfg.json"))["numbers"][17] == 1
assert json.load(open("global.json"))["numbers"][0] == 1
CHECK
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
