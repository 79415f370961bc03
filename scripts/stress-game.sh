#!/usr/bin/env bash
# The demo game under stress, headless on the virtual clock.
#
#   scripts/stress-game.sh kill [RUNS] [SEED]     runs killed (SIGKILL) at random moments: while
#                                                 playing, during the exit save, or while saving
#                                                 slots with thumbnails; after each, every save
#                                                 file is whole and the next start takes it (a
#                                                 slot's file and thumbnail caught mid-save
#                                                 become both old or both new)
#   scripts/stress-game.sh damage [FILES] [SEED]  demo files truncated or with bytes changed, in
#                                                 both data forms; the game plays a fixed input
#                                                 and must neither crash nor hang
#   scripts/stress-game.sh soak [MINUTES]         auto mode looped for MINUTES of game time;
#                                                 resident memory, handles and threads per minute
#
# Defaults: kill 200 runs, damage every file (twice per form), soak 60 minutes. BUILD names the
# build folder (default build/release; use build/asan for the damage sweep under the
# sanitizers). A long sweep can be done in parts: DAMAGE_FORMS names the forms ("data",
# "data-packed"; both by default), DAMAGE_FROM the first file, counted in sorted order from 0,
# of a whole sweep and DAMAGE_TO the file it stops before (parts can run side by side, each
# from its own copy of the build: the game runs once per program path). Exit 1 on the first
# failure, with what to replay.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build/release}"
korvane="$build/src/korvane"
save_tool="$build/tools/korvane-save/korvane-save"
view_tool="$build/tools/korvane-view/korvane-view"
demo="$build/demo"
for f in "$korvane" "$save_tool" "$view_tool" "$demo/data" "$demo/data-packed"; do
  [ -e "$f" ] || { echo "stress-game: $f: missing (build first: scripts/build.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
fail() { echo "stress-game: FAIL: $*" >&2; exit 1; }

# Skips through the story holding Control, clicking the second option of every choice.
story_input() {
  echo "30 keydown CONTROL"
  for ((f = 60; f < 200000; f += 40)); do echo "$f click 300 199"; done
}

# From the title to the save screen, then slot 3 saved again and again (the question of
# saving over answered yes, each comment ended with Enter): a save with its thumbnail about
# every two seconds of game time.
slot_input() {
  echo "30 click 400 178"
  for f in 100 125 150 175 200 225; do echo "$f click 400 300"; done
  echo "260 click 728 459"
  echo "350 click 78 26"
  echo "370 click 400 200"
  for ((f = 420; f < 200000; f += 60)); do
    echo "$f click 300 361"
    echo "$((f + 20)) click 360 296"
    echo "$((f + 40)) key RETURN"
  done
}

# Log lines that tell a start did not take a save file as it was.
save_trouble='damaged|kept as|cannot read|does not decode|differs from|cannot keep|protected'

# Every file of the save folder is one the game takes as it is.
check_saves() {
  local save="$1" f kind
  [ -z "$(find "$save" -name '*.bad*')" ] || fail "a file was set aside: $(find "$save" -name '*.bad*')"
  while IFS= read -r f; do
    case "$f" in
      *.bmp)
        "$view_tool" -o /dev/null "$f" > /dev/null 2> "$work/check.err" ||
          fail "$f is not whole: $(cat "$work/check.err")"
        continue
        ;;
      */read/selection.sav) kind=choices ;;
      */read/*) kind=read ;;
      *) kind=auto ;;
    esac
    "$save_tool" check --kind "$kind" "$f" > /dev/null 2>"$work/check.err" ||
      fail "$f is not whole: $(cat "$work/check.err")"
  done < <(find "$save" -type f ! -name '*.tmp')
}

case "${1:-}" in
  kill)
    runs="${2:-200}"
    RANDOM="${3:-1}"
    story_input > "$work/story.txt"
    slot_input > "$work/slots.txt"
    save="$work/save"
    mkdir -p "$save"
    declare -A modes=()
    midwrite=0 midpair=0
    for ((i = 1; i <= runs; i++)); do
      form=data
      ((RANDOM % 2)) && form=data-packed
      delay=$((100 + RANDOM % 2400))        # ms of real time: some thousands of frames
      # 0: killed while playing, 1: killed in the exit save, 2: killed while saving slots
      mode=$((RANDOM % 3))
      if ((mode == 2)); then
        start=(--start-scene 6 --input "$work/slots.txt")
      else
        start=(--start-scene 16 --input "$work/story.txt")
      fi
      "$korvane" --headless --data "$demo/$form" --save-dir "$save" "${start[@]}" \
        > /dev/null 2> "$work/run.log" &
      pid=$!
      sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
      if ((mode == 1)); then
        kill -TERM "$pid" 2> /dev/null || true
        sleep "$(printf '0.%03d' $((RANDOM % 40)))"
      fi
      kill -KILL "$pid" 2> /dev/null || true
      wait "$pid" 2> /dev/null || true
      if grep -qE "$save_trouble" "$work/run.log"; then
        fail "run $i ($form) did not take the saves the run before left: $(grep -E "$save_trouble" "$work/run.log" | head -3)"
      fi
      [ -z "$(find "$save" -name '*.tmp')" ] || midwrite=$((midwrite + 1))
      # A slot's file and thumbnail are replaced together: their group folder is left
      # here, and the next start makes the pair all old or all new.
      [ -z "$(find "$save" -name '*.staged' -o -name '*.committed')" ] || midpair=$((midpair + 1))
      check_saves "$save"
      modes[$mode]=$((${modes[$mode]:-0} + 1))
    done
    # The last kill's files must load too.
    "$korvane" --headless --data "$demo/data" --save-dir "$save" --frames 5 2> "$work/run.log" ||
      fail "the start after the last kill failed: $(tail -3 "$work/run.log")"
    ! grep -qE "$save_trouble" "$work/run.log" || fail "the start after the last kill: $(grep -E "$save_trouble" "$work/run.log" | head -3)"
    [ -z "$(find "$save" -name '*.staged' -o -name '*.committed')" ] ||
      fail "the start after the last kill left a slot half replaced: $(find "$save" -name '*.staged' -o -name '*.committed')"
    echo "kill: $runs runs (${modes[0]:-0} killed while playing, ${modes[1]:-0} during the exit save, ${modes[2]:-0} while saving slots, $midwrite in the middle of a write, $midpair in the middle of a slot's pair); every save file whole and loaded"
    ;;

  damage)
    # The damaged file and the run's log are kept in stress-failure/ to replay the failure.
    fail_damaged() {
      rm -rf stress-failure
      mkdir -p stress-failure
      cp "$path" "stress-failure/$(basename "$file")"
      cp "$work/run.log" stress-failure/run.log
      fail "$1 (kept in stress-failure/)"
    }
    count="${2:-0}"                          # 0: every file
    RANDOM="${3:-1}"
    story_input > "$work/input.txt"
    # A run that takes twenty times as long as the undamaged one (and two minutes at least)
    # hangs: a loaded machine slows every run alike.
    started=$(date +%s)
    "$korvane" --headless --data "$demo/data" --save-dir "$work/save" --start-scene 16 \
      --input "$work/input.txt" --frames 1200 > /dev/null 2> "$work/run.log" ||
      fail "the undamaged data does not run: $(tail -3 "$work/run.log")"
    limit=$((20 * ($(date +%s) - started + 1)))
    ((limit < 120)) && limit=120
    runs=0 logged=0
    for form in ${DAMAGE_FORMS:-data data-packed}; do
      cp -r "$demo/$form" "$work/$form"
      mapfile -t files < <(cd "$work/$form" && find . -type f | sort | cut -c3-)
      n=${#files[@]}
      picks=$n
      ((count > 0 && count < n)) && picks=$count
      first=0 last=$picks
      ((picks == n)) && first="${DAMAGE_FROM:-0}" last="${DAMAGE_TO:-$n}"
      for ((k = first; k < last && k < picks; k++)); do
        if ((picks == n)); then file="${files[k]}"; else file="${files[$(((RANDOM << 15 | RANDOM) % n))]}"; fi
        path="$work/$form/$file"
        ((k % 25 == 0)) && echo "damage: $form file $k of $n ($file)" >&2
        cp "$path" "$work/original"
        size=$(stat -c %s "$path")
        for how in truncate change; do
          if [ "$how" = truncate ]; then
            at=$(((RANDOM << 15 | RANDOM) % (size > 0 ? size : 1)))
            truncate -s "$at" "$path"
            what="$form/$file cut to $at bytes"
          else
            changes=$((1 + RANDOM % 16))
            for ((c = 0; c < changes && size > 0; c++)); do
              printf "\\x$(printf %02x $((RANDOM % 256)))" |
                dd of="$path" bs=1 seek=$(((RANDOM << 15 | RANDOM) % size)) conv=notrunc status=none
            done
            what="$form/$file with $changes bytes changed"
          fi
          rm -rf "$work/save"
          code=0
          timeout "$limit" "$korvane" --headless --data "$work/$form" --save-dir "$work/save" \
            --start-scene 16 --input "$work/input.txt" --frames 1200 > /dev/null 2> "$work/run.log" ||
            code=$?
          ((code == 124)) && fail_damaged "$what: still running after $limit s"
          grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$work/run.log" &&
            fail_damaged "$what: $(grep -m1 -E 'AddressSanitizer|LeakSanitizer|runtime error:' "$work/run.log")"
          ((code == 0)) || fail_damaged "$what: exit code $code: $(tail -3 "$work/run.log")"
          grep -q '^\[' "$work/run.log" && logged=$((logged + 1))
          runs=$((runs + 1))
          cp "$work/original" "$path"
        done
      done
      rm -rf "${work:?}/$form"
    done
    echo "damage: $runs runs ($logged logged a diagnostic); no crash, no hang, no sanitizer report"
    ;;

  soak)
    minutes="${2:-60}"
    frames=$((minutes * 3600))
    # Auto mode from the window's button once the first line shows; a click every five
    # seconds answers the choices.
    { echo "120 click 720 545"; for ((f = 700; f < frames; f += 300)); do echo "$f click 300 199"; done; } > "$work/input.txt"
    # The story loops: its last flow clears the route and goes back to the first.
    cp -r "$demo/data" "$work/data"
    { cat demo/scripts/cfg/flow/2_5.txt
      for target in "2 1" "1 0" "1 1"; do
        echo "SetVariable targetKind=${target% *} targetIndex=${target#* } operation=0 sourceKind=3 sourceValue=0"
      done
      echo 'GotoFlow flow="cfg\flow\0.txt"'
    } > "$work/last.txt"
    "$build/tools/korvane-script/korvane-script" asm "$work/last.txt" -o "$work/data/cfg/flow/2_5.txt" ||
      fail "cannot assemble the looping flow"
    start=$(date +%s%N)
    "$korvane" --headless --data "$work/data" --save-dir "$work/save" --start-scene 16 \
      --input "$work/input.txt" --frames "$frames" --log-level info > /dev/null 2> "$work/run.log" &
    pid=$!
    : > "$work/samples"
    while kill -0 "$pid" 2> /dev/null; do
      rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
      threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
      fds=$( (ls "/proc/$pid/fd" 2> /dev/null || true) | wc -l)
      [ -n "$rss" ] && echo "$((($(date +%s%N) - start) / 1000000)) $rss $fds $threads" >> "$work/samples"
      sleep 0.2
    done
    wait "$pid" || fail "the game ended with $?: $(tail -3 "$work/run.log")"
    grep -q "ran $frames frames" "$work/run.log" || fail "the run did not last $frames frames"
    stories=$(grep -c 'scene script scn.s01.txt' "$work/run.log" || true)
    elapsed=$((($(date +%s%N) - start) / 1000000))
    # Real time maps to game time at the run's mean pace; one row per game minute.
    awk -v frames="$frames" -v elapsed="$elapsed" -v minutes="$minutes" -v stories="$stories" '
      { t[NR] = $1; rss[NR] = $2; fds[NR] = $3; thr[NR] = $4 }
      END {
        printf "soak: %d game minutes in %.1f s, the story started %d times\n", minutes, elapsed / 1000, stories
        printf "%6s %9s %5s %7s\n", "minute", "RSS MiB", "fds", "threads"
        m = 0
        for (i = 1; i <= NR; i++) {
          minute = t[i] * frames / elapsed / 3600
          if (minute >= m) {
            printf "%6d %9.1f %5d %7d\n", m, rss[i] / 1024, fds[i], thr[i]
            # The first quarter (after start-up) against the last: a leak shows as growth.
            if (m >= 2 && m <= minutes / 4) { if (rss[i] > e) e = rss[i]; if (fds[i] > ef) ef = fds[i]; if (thr[i] > et) et = thr[i] }
            if (m >= minutes * 3 / 4) { if (rss[i] > l) l = rss[i]; if (fds[i] > lf) lf = fds[i]; if (thr[i] > lt) lt = thr[i] }
            m++
          }
        }
        printf "highest in the first and the last quarter: RSS %.1f -> %.1f MiB, fds %d -> %d, threads %d -> %d\n", e / 1024, l / 1024, ef, lf, et, lt
        exit (l - e > 8 * 1024 || lf > ef + 1 || lt > et) ? 1 : 0
      }' "$work/samples" || fail "memory, handles or threads grew"
    ;;

  *)
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
