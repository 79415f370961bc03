#!/usr/bin/env bash
# Checks of the generated demo data. Usage: demo.sh CASE DEMO_DIR TOOL [KORVANE]
#   generate_twice DEMO_SOURCE KORVANE_DEMO   two generations give the same bytes
#   check DEMO_DIR KORVANE_CHECK              both forms of the data pass korvane-check
#   check_broken DEMO_DIR KORVANE_CHECK       a deleted, a re-cased and a truncated picture are reported
#   forms DEMO_DIR KORVANE                    one input script gives the same frames on both forms
set -euo pipefail

case_name="$1"
dir="$2"
tool="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$case_name" in
  generate_twice)
    "$tool" --source "$dir" --out "$work/a" --packed "$work/a-packed" --jobs 2
    "$tool" --source "$dir" --out "$work/b" --packed "$work/b-packed" --jobs 2
    diff -r "$work/a" "$work/b" > /dev/null || fail "the loose data differs between two runs: $(diff -rq "$work/a" "$work/b" | head -5)"
    diff -r "$work/a-packed" "$work/b-packed" > /dev/null || fail "the packed data differs between two runs"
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

  forms)
    cat > "$work/input.txt" <<'INPUT'
# Through the splash screens and the opening, onto the title and into the game.
60 click 400 300
200 click 400 300
320 click 400 300
400 key SPACE
440 click 400 178
520 click 400 300
580 click 400 300
INPUT
    for form in data data-packed; do
      mkdir -p "$work/$form-save"
      "$tool" --data "$dir/$form" --save-dir "$work/$form-save" --headless --frames 600 \
          --input "$work/input.txt" --screenshot "$work/$form.png" --screenshot-every 150 \
          > "$work/$form.log" 2>&1 || fail "$form: exit code $? ($(tail -5 "$work/$form.log"))"
    done
    for shot in "" _000150 _000300 _000450 _000600; do
      [ -f "$work/data$shot.png" ] || fail "data$shot.png missing"
      cmp -s "$work/data$shot.png" "$work/data-packed$shot.png" || fail "frame $shot differs between the loose and the packed data"
    done
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
