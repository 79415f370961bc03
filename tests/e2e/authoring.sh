#!/usr/bin/env bash
# Runs every command of the author's guide in order, as an author would type them, with the
# programs of the unpacked package. Usage: authoring.sh PACKAGE_ROOT GUIDE.md [KEEP_DIR]
# The commands are the guide's ```sh blocks; they run in one shell in an empty folder, under
# a virtual X display for the one windowed start. The game they make must then show its two
# scenes: the screenshots the guide takes hold the scenes' own colours where they drew them.
set -euo pipefail

root="$1"
guide="$2"
keep="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$root/usr/bin/korvane" ] || fail "no unpacked package in $root (run e2e_package first)"
command -v xvfb-run > /dev/null || fail "xvfb-run is not installed"

awk '/^```sh$/ { on = 1; next } /^```/ { on = 0 } on' "$guide" > "$work/guide.sh"
[ -s "$work/guide.sh" ] || fail "no commands in $guide"
mkdir -p "$work/author" "$work/home"
(
  cd "$work/author"
  export PATH="$root/usr/bin:$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data"
  export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  xvfb-run -a bash -euo pipefail -x "$work/guide.sh"
) > "$work/guide.log" 2>&1 || fail "the guide's commands failed: $(tail -15 "$work/guide.log")"
[ -z "$keep" ] || { rm -rf "$keep"; cp -r "$work/author/shots" "$keep"; }

# Colour of a pixel of a screenshot, as RRGGBB.
pixel() {
  ffmpeg -nostdin -loglevel error -i "$1" -vf "crop=1:1:$2:$3" -f rawvideo -pix_fmt rgb24 - |
    od -An -tx1 | tr -d ' \n'
}
# Within 24 of the expected colour on each channel (the pictures are gradients).
near() {
  local got="$1" want="$2" i
  for i in 0 2 4; do
    local a=$((16#${got:$i:2})) b=$((16#${want:$i:2}))
    [ $((a > b ? a - b : b - a)) -le 24 ] || return 1
  done
}
shots="$work/author/shots"
check() {  # SHOT X Y COLOUR WHAT
  [ -f "$shots/$1.png" ] || fail "the guide took no $1.png"
  local got
  got=$(pixel "$shots/$1.png" "$2" "$3")
  near "$got" "$4" || fail "$1.png at $2,$3 is #$got, not $5 (#$4)"
}
check harbor 100 20 f4a261 "the harbour's evening sky"
check harbor 100 380 2a6f97 "the harbour's sea"
check aya 400 200 f6d7c3 "Aya's face"
check aya 400 380 e76f51 "Aya's dress"
check lighthouse 100 20 1b2440 "the night sky"
check lighthouse 620 238 ffe9a0 "the lighthouse's lamp"
grep -q 'flow @[0-9]* PlayScene scene="scn\\lighthouse.txt"' "$work/author/flow.log" ||
  fail "korvane-script run did not follow the flow into the lighthouse: $(cat "$work/author/flow.log")"
[ -s "$work/author/mygame.tar.gz" ] || fail "no game shipped"
echo "PASS: authoring"
