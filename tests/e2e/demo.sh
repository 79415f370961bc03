#!/usr/bin/env bash
# Checks of the generated demo data. Usage: demo.sh CASE DIR [TOOL]
#   generate_twice DEMO_SOURCE KORVANE_DEMO   two generations give the same bytes
#   coverage DEMO_SOURCE                      the story uses every command and transition kind
#   check DEMO_DIR KORVANE_CHECK              both forms of the data pass korvane-check
#   check_broken DEMO_DIR KORVANE_CHECK       a deleted, a re-cased and a truncated picture are reported
#   replay_keys DEMO_DIR KORVANE_CHECK        a replay entry whose key no replay point carries is reported
#   optional_flows DEMO_DIR KORVANE_CHECK     the after-story's flow may be left out, not broken
#   forms DEMO_DIR KORVANE                    one input script gives the same frames on both forms
#   layout DEMO_DIR DEMO_SOURCE               the pictures fit the places the screens draw them at
set -euo pipefail

case_name="$1"
dir="$2"
tool="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game records where it is installed in the user's data folder: keep that in the case.
export XDG_DATA_HOME="$work/xdg"
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$case_name" in
  generate_twice)
    "$tool" --source "$dir" --out "$work/a" --packed "$work/a-packed" --jobs 2
    "$tool" --source "$dir" --out "$work/b" --packed "$work/b-packed" --jobs 2
    diff -r "$work/a" "$work/b" > /dev/null || fail "the loose data differs between two runs: $(diff -rq "$work/a" "$work/b" | head -5)"
    diff -r "$work/a-packed" "$work/b-packed" > /dev/null || fail "the packed data differs between two runs"
    ;;

  coverage)
    # The first word of each command line (after a label), per command set.
    commands() { awk '$1 !~ /^#/ && NF { print ($1 ~ /:$/) ? $2 : $1 }' "$@" | sort -u; }
    scene=$(commands "$dir"/scripts/scn/*.txt)
    flow=$(commands "$dir"/scripts/cfg/flow/*.txt)
    for k in Comment Comment.1 Message ShowWindow HideWindow Background Background.6 \
        ClearBackground Character ClearCharacter ClearCharacters ClearAll Transition Pause \
        PlayMusic StopMusic StopAllMusic MusicVolume MusicPan PlaySound StopSound StopAllSounds \
        SoundVolume SoundPan StopAllChannels Wait Flash Shake StopShake EndScene ReplayJump; do
      grep -qxF "$k" <<< "$scene" || fail "no scene script uses $k"
    done
    for k in Comment Comment.1 PlayScene GotoFlow CallFlow Choice If SetVariable ReplayPoint \
        ReplayEnd ReplayJump DayCounter ImageSequence; do
      grep -qxF "$k" <<< "$flow" || fail "no flow uses $k"
    done
    kinds=$(grep -ho 'Transition type=[0-9]*' "$dir"/scripts/scn/*.txt | sort -u)
    for kind in $(seq 0 34); do
      grep -qx "Transition type=$kind" <<< "$kinds" || fail "no scene uses transition kind $kind"
    done
    ;;

  check)
    for form in data data-packed; do
      "$tool" -q "$dir/$form" > "$work/$form.out" 2>&1 || fail "$form: $(cat "$work/$form.out")"
    done
    ;;

  check_broken)
    cp -r "$dir/data" "$work/data"
    rm "$work/data/obj/c_002_003.bmp"
    mv "$work/data/obj/d_007_000.bmp" "$work/data/obj/D_007_000.BMP"
    truncate -s 100 "$work/data/obj/e_003_000.bmp"
    code=0
    "$tool" -q "$work/data" > "$work/out" 2>&1 || code=$?
    [ "$code" = 1 ] || fail "exit code $code, expected 1: $(cat "$work/out")"
    grep -q "obj/c_002_003.bmp: missing" "$work/out" || fail "the deleted picture was not reported: $(cat "$work/out")"
    grep -q "obj/d_007_000.bmp: found only as obj/D_007_000.BMP" "$work/out" || fail "the re-cased picture was not reported: $(cat "$work/out")"
    grep -q "obj/e_003_000.bmp: does not decode" "$work/out" || fail "the truncated picture was not reported: $(cat "$work/out")"
    [ "$(grep -c '^korvane-check: ' "$work/out")" = 3 ] || fail "more than the three faults reported: $(cat "$work/out")"
    ;;

  replay_keys)
    cp -r "$dir/data" "$work/data"
    # The sea route's first entry takes a key that no flow's replay point carries.
    sed -i 's/^5\t\(.*\)\t0$/5\t\1\t7/' "$work/data/cfg/playview2.txt"
    code=0
    "$tool" -q "$work/data" > "$work/out" 2>&1 || code=$?
    [ "$code" = 1 ] || fail "exit code $code, expected 1: $(cat "$work/out")"
    grep -q "cfg/playview2.txt: entry 5 (category 1, key 7) has no ReplayPoint 1 7" "$work/out" ||
      fail "the entry nothing unlocks was not reported: $(cat "$work/out")"
    grep -q "cfg/flow/2_1.txt: ReplayPoint 1 0 unlocks no entry" "$work/out" ||
      fail "the replay point without an entry was not reported: $(cat "$work/out")"
    [ "$(grep -c '^korvane-check: ' "$work/out")" = 2 ] || fail "more than the two faults reported: $(cat "$work/out")"
    ;;

  optional_flows)
    # A game without an after-story has no cfg/flow/1_1.txt (nor its replay entry): its
    # scene is then unused, and nothing is missing. A broken one is still reported.
    cp -r "$dir/data" "$work/data"
    rm "$work/data/cfg/flow/1_1.txt"
    echo "// no after-story" > "$work/data/cfg/playview5.txt"
    "$tool" "$work/data" > "$work/out" 2>&1 || fail "a game without 1_1.txt fails: $(cat "$work/out")"
    grep -qx "unused: scn/after.txt" "$work/out" || fail "the after-story's scene is not unused: $(cat "$work/out")"
    head -c 40 "$dir/data/cfg/flow/1_1.txt" > "$work/data/cfg/flow/1_1.txt"
    code=0
    "$tool" -q "$work/data" > "$work/out" 2>&1 || code=$?
    [ "$code" = 1 ] || fail "a cut 1_1.txt: exit code $code, expected 1: $(cat "$work/out")"
    grep -q "cfg/flow/1_1.txt: is not a readable script" "$work/out" || fail "the cut flow was not reported: $(cat "$work/out")"
    ;;

  forms)
    for form in data data-packed; do
      mkdir -p "$work/$form-save"
      "$tool" --data "$dir/$form" --save-dir "$work/$form-save" --headless --frames 600 \
          --input "$here/demo_title_input.txt" --screenshot "$work/$form.png" --screenshot-every 150 \
          > "$work/$form.log" 2>&1 || fail "$form: exit code $? ($(tail -5 "$work/$form.log"))"
    done
    for shot in "" _000150 _000300 _000450 _000600; do
      [ -f "$work/data$shot.png" ] || fail "data$shot.png missing"
      cmp -s "$work/data$shot.png" "$work/data-packed$shot.png" || fail "frame $shot differs between the loose and the packed data"
    done
    ;;

  layout)
    python3 "$here/demo_layout.py" "$tool/inventory.txt" "$dir/data" > "$work/out" \
        || fail "the pictures do not fit their places: $(cat "$work/out")"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
