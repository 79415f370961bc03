#!/usr/bin/env bash
# The game's figures on this machine, each against its target, in one table: start-up to the
# title's first frame (headless and in a window), resident memory at the title and after
# minutes of story, CPU while a line waits for a click and during the story's opening
# crossfade, skip speed, and the archive index at scale. Windows run under Xvfb, sound
# through SDL's disk driver; CPU and memory come from /proc. Every figure is taken RUNS times
# (min / median / max); CPU shares are of one core.
# Usage: scripts/bench-game.sh [--quick] [BUILD_DIR]
#   --quick: one run, short waits, no ten-minute story and no benchmarks (a smoke test).
# Environment: RUNS (3), IDLE_SECONDS (10), STORY_MINUTES (10).
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything below talks to one Xvfb server, started here when there is no display.
if [ -z "${BENCH_GAME_IN_XVFB:-}" ]; then
  export BENCH_GAME_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi


quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
build="$(realpath "${1:-build/release}")"
runs="${RUNS:-3}"
idle_seconds="${IDLE_SECONDS:-10}"
story_minutes="${STORY_MINUTES:-10}"
if [ $quick = 1 ]; then
  runs=1 idle_seconds=3 story_minutes=0
fi
game="$build/src/korvane"
[ -x "$game" ] && [ -d "$build/demo/data" ] || {
  echo "bench-game.sh: build the release first (scripts/build.sh release)" >&2
  exit 2
}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
results="$work/results"
: > "$results"

# record NAME VALUE: one measurement of a figure.
record() { echo "$1 $2" >> "$results"; }

# Each run gets its own copy of the data, the saves and the program (the single-instance
# guard is per program path), so runs never share state.
new_run() {
  local dir="$work/run$1"
  rm -rf "$dir"
  mkdir -p "$dir/save"
  cp -r "$build/demo/data" "$dir/data"
  cp "$game" "$dir/korvane"
  echo "$dir"
}

# start DIR SCENE [OPTIONS...]: the game in a window, its log in DIR/log; sets $pid.
start() {
  local dir="$1" scene="$2"
  shift 2
  "$dir/korvane" --data "$dir/data" --save-dir "$dir/save" --start-scene "$scene" \
    --log-level info "$@" 2> "$dir/log" &
  pid=$!
  pids+=("$pid")
}

wait_log() {  # DIR PATTERN SECONDS
  local i
  for ((i = 0; i < $3 * 50; i++)); do
    grep -q "$2" "$1/log" 2> /dev/null && return 0
    sleep 0.02
  done
  echo "bench-game.sh: the game never logged '$2'" >&2
  return 1
}

rss_mib() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
now() { date +%s.%N; }
# cpu_times PID: "TID NANOSECONDS" for each thread, the time it has run so far. The
# scheduler's per-thread counters are exact; the process's clock ticks (1/100 s) would be
# off by up to two ticks, 3 % of a core over the crossfade's 0.7 s.
cpu_times() {
  local task
  for task in /proc/"$1"/task/*; do
    [ -r "$task/schedstat" ] && echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat")"
  done 2> /dev/null
}
# cpu_share PID SECONDS: % of one core the process takes over the next SECONDS. Threads
# started meanwhile count from zero; a thread that ends meanwhile is not counted, and said.
cpu_share() {
  local before after start end
  before=$(cpu_times "$1")
  start=$(now)
  sleep "$2"
  after=$(cpu_times "$1")
  end=$(now)
  awk -v s="$start" -v e="$end" -v before="$before" -v after="$after" 'BEGIN {
    n = split(before, b, "\n"); for (i = 1; i <= n; i++) { split(b[i], f, " "); t0[f[1]] = f[2] }
    n = split(after, a, "\n"); for (i = 1; i <= n; i++) { split(a[i], f, " "); t1[f[1]] = f[2] }
    for (id in t0) if (!(id in t1)) printf "bench-game.sh: thread %s ended while measured\n", id > "/dev/stderr"
    for (id in t1) total += t1[id] - ((id in t0) ? t0[id] : 0)
    printf "%.2f", 100 * total / 1e9 / (e - s)
  }'
}
first_frame_ms() { sed -n 's/.*first frame on screen \([0-9]*\) ms after the start.*/\1/p' "$1/log"; }
first_frame_cpu_ms() { sed -n 's/.*first frame on screen .*, \([0-9]*\) ms of CPU.*/\1/p' "$1/log"; }
stop() {
  kill -9 "$1" 2> /dev/null || true
  wait "$1" 2> /dev/null || true
}

for ((r = 1; r <= runs; r++)); do
  echo "run $r of $runs" >&2
  # Start-up, headless: to the first frame of the title scene.
  dir=$(new_run h$r)
  "$dir/korvane" --headless --data "$dir/data" --save-dir "$dir/save" --start-scene 6 \
    --frames 1 --log-level info 2> "$dir/log"
  record startup_headless_ms "$(first_frame_ms "$dir")"
  record startup_headless_cpu_ms "$(first_frame_cpu_ms "$dir")"

  # Start-up in a window, and the memory once the title stands.
  dir=$(new_run w$r)
  start "$dir" 6
  wait_log "$dir" "first frame on screen" 20
  record startup_window_ms "$(first_frame_ms "$dir")"
  record startup_window_cpu_ms "$(first_frame_cpu_ms "$dir")"
  sleep 3
  record rss_title_mib "$(rss_mib "$pid")"
  stop "$pid"

  # The story: its opening crossfade (1.2 s, type 1) starts with the first scene script,
  # measured from its 15th frame to its 57th, so that loading the scene and starting its
  # music are not counted; then the first line is completed with a click and waits for the
  # next one.
  dir=$(new_run s$r)
  start "$dir" 16
  wait_log "$dir" 'scene script scn' 20
  sleep 0.25
  record crossfade_cpu_pct "$(cpu_share "$pid" 0.7)"
  sleep 2
  xdotool mousemove --window "$(xdotool search --sync --pid "$pid" | head -1)" 400 300 click 1
  sleep 3
  record idle_cpu_pct "$(cpu_share "$pid" "$idle_seconds")"
  stop "$pid"
done

# Ten minutes of story in a window: the runs side by side, each clicking through its lines
# every 1.5 s (choices included), memory read at the end.
if [ "$story_minutes" != 0 ]; then
  echo "story: $story_minutes minutes" >&2
  story_pids=()
  for ((r = 1; r <= runs; r++)); do
    dir=$(new_run story$r)
    start "$dir" 16
    story_pids+=("$pid")
  done
  deadline=$(awk -v m="$story_minutes" -v s="$(now)" 'BEGIN { printf "%d", s + 60 * m }')
  while [ "$(date +%s)" -lt "$deadline" ]; do
    for pid in "${story_pids[@]}"; do
      window=$(xdotool search --pid "$pid" 2> /dev/null | head -1) || true
      [ -n "$window" ] && xdotool mousemove --window "$window" 400 300 click 1 2> /dev/null || true
    done
    sleep 1.5
  done
  for pid in "${story_pids[@]}"; do
    record rss_story_mib "$(rss_mib "$pid")"
    stop "$pid"
  done
fi

# Skipping: the skip benchmark's thousand lines on the demo game, paced at 60 frames per
# second (lines per second from its frame count; the worst frame is the least over its runs).
if [ $quick = 0 ] && [ -x "$build/bench/bench_play_skip" ]; then
  for ((r = 1; r <= runs; r++)); do
    out=$("$build/bench/bench_play_skip" --benchmark_format=csv 2> /dev/null | tail -1)
    frames=$(echo "$out" | awk -F, '{print $(NF-5)}')
    worst=$(echo "$out" | awk -F, '{print $NF}')
    record skip_lines_per_s "$(awk -v f="$frames" 'BEGIN { printf "%.1f", 1000 * 60 / f }')"
    record skip_worst_frame_ms "$(awk -v w="$worst" 'BEGIN { printf "%.2f", w }')"
  done
fi

# The archive index at scale: opening and the first lookup, the index's memory, and a lookup
# once open, for 1k to 1M entries (Google Benchmark repeats each itself).
if [ $quick = 0 ] && [ -x "$build/bench/bench_file_archive" ]; then
  (cd "$work" && "$build/bench/bench_file_archive" --benchmark_filter='BM_Archive' \
    --benchmark_format=csv 2> /dev/null) > "$work/archive.csv"
  while IFS=, read -r name iterations real cpu unit rest; do
    name=${name//\"/}
    case "$name" in
      BM_ArchiveOpenAndFirstLookup/*)
        entries=${name#*/}
        entries=${entries%%/*}
        record "archive_open_${entries}_ms" "$real"
        memory=$(echo "$rest" | awk -F, '{print $NF}')
        record "archive_index_${entries}_mib" "$(awk -v b="$memory" 'BEGIN { printf "%.2f", b / 1048576 }')"
        ;;
      BM_ArchiveLookup/*)
        record "archive_lookup_${name#*/}_us" "$cpu"
        ;;
    esac
  done < <(grep '^"BM_Archive' "$work/archive.csv")
fi

# The table: each figure's runs as min / median / max, against its target.
targets="startup_headless_ms <=300
startup_window_ms <=300
rss_title_mib <=75
rss_story_mib <=75
idle_cpu_pct <1
crossfade_cpu_pct <10
skip_lines_per_s >=20
skip_worst_frame_ms <=16.7
archive_open_100000_ms <50
archive_index_100000_mib <32"
printf '\n%-28s %10s %10s %10s %10s  %s\n' figure min median max target ""
awk -v targets="$targets" '
  BEGIN {
    n = split(targets, lines, "\n")
    for (i = 1; i <= n; i++) { split(lines[i], f, " "); target[f[1]] = f[2] }
  }
  { values[$1] = values[$1] " " $2; if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 } }
  END {
    for (i = 1; i <= count; i++) {
      name = order[i]
      m = split(substr(values[name], 2), v, " ")
      for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
      median = (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
      goal = (name in target) ? target[name] : ""
      verdict = ""
      if (goal != "") {
        op = goal; sub(/[0-9.]+$/, "", op); limit = substr(goal, length(op) + 1) + 0
        worst = (op ~ />/) ? v[1] : v[m]
        ok = (op == "<=" && worst <= limit) || (op == "<" && worst < limit) ||
             (op == ">=" && worst >= limit) || (op == ">" && worst > limit)
        verdict = ok ? "ok" : "MISSED"
      }
      printf "%-28s %10s %10s %10s %10s  %s\n", name, v[1], median, v[m], goal, verdict
    }
  }' "$results"
