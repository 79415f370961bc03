#!/usr/bin/env bash
# Whole-program checks of the korvane binary. Usage: e2e.sh CASE KORVANE [AUDIO_CHECK]
# Each case runs in a fresh folder (data and saves) and exits non-zero on failure;
# 77 means the case cannot run here (skipped).
set -euo pipefail

case_name="$1"
korvane="$2"
audio_check="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p save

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

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
