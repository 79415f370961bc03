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
# NAME FRAMES [OPTIONS...]: the demo from the new-game bridge (or the scene $start) with
# NAME.txt as input; the last frame in NAME.png, the log in NAME.log, the saves in save-NAME.
play() {
  local name="$1" frames="$2"
  shift 2
  mkdir -p "save-$name"
  "$korvane" --data "$demo" --save-dir "$work/save-$name" --headless --start-scene "${start:-16}" \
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

  screenshot_key)
    # F12 and Print Screen write the frame as PNG files named by date and time, into the
    # pictures folder of user-dirs.dirs, else the save folder's screenshots/. The file is the
    # frame itself; the notice covers the picture's bottom rows on screen for two seconds.
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
    mkdir -p "$HOME/Pics" "$XDG_CONFIG_HOME"
    echo 'XDG_PICTURES_DIR="$HOME/Pics"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
    printf '60 click 400 300
100 key F12
101 screenshot %s
102 key SNAPSHOT
240 screenshot %s
' \
        "$work/frame.png" "$work/later.png" > keys.txt
    play keys 250
    shots=("$HOME"/Pics/korvane_*.png)
    [ "${#shots[@]}" = 2 ] || fail "expected two screenshots in Pics: $(ls "$HOME/Pics")"
    python3 - "${shots[0]}" "$work/frame.png" "$work/later.png" << 'CHECK' || fail "the screenshot is not the frame"
import subprocess, sys
def raw(name):
    return subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", name, "-f",
                           "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
shot, frame, later = (raw(name) for name in sys.argv[1:])
bar = 800 * 576 * 3  # the notice: the bottom 24 rows
assert len(shot) == 800 * 600 * 3
assert shot[:bar] == frame[:bar], "the picture differs"
assert shot[bar:] != frame[bar:], "no notice on screen"
assert later[bar:bar + 3] != frame[bar:bar + 3], "the notice is still shown"
CHECK
    rm "$XDG_CONFIG_HOME/user-dirs.dirs"
    printf '60 key F12
' > fallback.txt
    play fallback 70
    ls save-fallback/screenshots/korvane_*.png > /dev/null || fail "no screenshot in the save folder"
    ;;

  gamepad)
    # A pad through SDL's virtual joystick: A advances a line as a click does, B cancels as
    # Escape does, and a pad pulled out and plugged in again is used. The d-pad takes the
    # pointer from the middle onto the message window's buttons (Down: SKIP, Right: AUTO,
    # Down: none below), A presses AUTO, and the labels are read aloud on the way.
    cat > pad.txt <<'INPUT'
10 pad attach
60 pad press a
100 pad detach
110 pad attach
130 pad press b
INPUT
    printf '61 click 400 300
131 key ESCAPE
' > keys.txt
    play pad 160 --screenshot-every 40
    play keys 160 --screenshot-every 40
    for frame in 000040 000080 000120; do
      same "pad_$frame.png" "keys_$frame.png" || fail "the pad differs from the mouse at frame $frame"
    done
    same pad.png keys.png || fail "B did not cancel as Escape does"
    grep -q "game controller removed" pad.log || fail "pulling the pad out went unseen"
    cat > walk.txt <<'INPUT'
10 pad attach
20 key V
60 pad press dpdown
70 pad press dpright
80 pad press dpdown
90 pad press a
INPUT
    printf '20 key V
91 click 728 549
' > point.txt
    play walk 130
    play point 130
    same walk.png point.png || fail "the d-pad and A did not press the AUTO button"
    [ "$(grep -c "reading a label aloud" walk.log)" = 2 ] || fail "the buttons reached were not read"
    # On the title menu, from above the buttons: Down goes to start, load, extras; Right
    # finds nothing; Up goes back to load, and A opens the load screen (scene 7).
    cat > title.txt <<'INPUT'
10 pad attach
40 move 400 100
60 pad press dpdown
70 pad press dpdown
80 pad press dpdown
90 pad press dpright
100 pad press dpup
110 pad press a
INPUT
    start=6 play title 150
    grep -q "scene 7$" title.log || fail "A on the title did not open the load screen"
    ;;

  read_aloud)
    # V turns reading aloud on: the first message's speech is in the written sound within two
    # frames of the message; when the next message shows, the first one's speech stops and
    # the next one's starts (the same sound as a run that read only the second message). The
    # pointer coming onto the AUTO button has its label read, within two frames too.
    printf '20 key V\n60 click 400 300\n100 click 400 300\n110 click 400 300\n' > read.txt
    printf '60 click 400 300\n80 key V\n100 click 400 300\n110 click 400 300\n' > second.txt
    printf '60 click 400 300\n100 click 400 300\n110 click 400 300\n' > silent.txt
    printf '20 key V\n60 click 400 300\n90 move 728 549\n' > label.txt
    printf '20 key V\n60 click 400 300\n' > nolabel.txt
    for name in read second silent label nolabel; do
      play "$name" 180 --audio-out "$work/$name.wav"
    done
    grep -qx "enabled = true" save-read/korvane.ini || fail "V did not turn reading aloud on"
    said() { grep -o "frame [0-9]*: reading $1 aloud" "$2" | cut -d' ' -f2 | tr -d : | xargs; }
    python3 - $(said "the message" read.log) $(said "a label" label.log) << 'CHECK' \
        || fail "the speech is not where the messages and the label are"
import sys, wave
first, second, label_frame = map(int, sys.argv[1:4])
def frames(name):  # the sound of each frame (1/60 s of 44.1 kHz stereo)
    w = wave.open(name + ".wav")
    data = w.readframes(w.getnframes())
    per = w.getframerate() // 60 * 4
    return [data[i:i + per] for i in range(0, len(data), per)]
def start(a, b):
    return next(f for f in range(len(a)) if a[f] != b[f])
read, only, silent = frames("read"), frames("second"), frames("silent")
assert first - 2 <= start(read, silent) <= first + 2, (start(read, silent), first)
assert read[second - 1] != only[second - 1], "the first message was not being read"
assert read[second + 1:second + 8] == only[second + 1:second + 8], "the first speech went on"
assert only[second + 1] != silent[second + 1], "the second message was not read"
label = start(frames("label"), frames("nolabel"))
assert label_frame - 2 <= label <= label_frame + 2, (label, label_frame)
CHECK
    ;;

  xvfb_window)
    # A real window under X with a window manager: resized by the desktop to 1.5x, then
    # toggled to full screen with F11 (remembered in korvane.ini). The captured window shows
    # the picture fitted: whole at 1200 x 900, pillarboxed at 1920 x 1080.
    command -v xvfb-run > /dev/null && command -v xdotool > /dev/null &&
        command -v openbox > /dev/null && command -v ffmpeg > /dev/null || exit 77
    cat > x.sh <<SCRIPT
openbox --sm-disable > /dev/null 2>&1 &
sleep 1
"$korvane" --data "$demo" --save-dir "$work/save-\$1" --start-scene 16 --frames 360 \
    --screenshot "$work/\$1.png" 2> "$work/\$1.log" &
game=\$!
sleep 3
window=\$(xdotool search --name Korvane | head -1)
if [ "\$1" = resize ]; then xdotool windowsize "\$window" 1200 900; else xdotool key --window "\$window" F11; fi
wait \$game
SCRIPT
    for name in resize full; do
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
          xvfb-run -a -s "-screen 0 1920x1080x24" bash x.sh "$name" || fail "$name: exit code $?"
    done
    python3 - "$work" << 'CHECK' || fail "the window does not show the fitted picture"
import subprocess, sys
def pixels(name):
    size = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height",
                           "-of", "csv=p=0", name], capture_output=True, text=True).stdout
    w, h = map(int, size.strip().split(","))
    raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", name, "-f",
                          "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    return w, h, lambda x, y: raw[(y * w + x) * 3:(y * w + x) * 3 + 3]
w, h, at = pixels(sys.argv[1] + "/resize.png")
assert (w, h) == (1200, 900), (w, h)
assert at(2, 2) != b"\0\0\0" and at(1197, 897) != b"\0\0\0", "a letterbox in the resized window"
w, h, at = pixels(sys.argv[1] + "/full.png")
assert (w, h) == (1920, 1080), (w, h)
assert at(100, 540) == b"\0\0\0" and at(1820, 540) == b"\0\0\0", "no pillarbox"
assert at(250, 10) != b"\0\0\0" and at(1670, 1070) != b"\0\0\0", "the picture is not centred"
CHECK
    grep -qx "fullscreen = true" save-full/korvane.ini || fail "full screen was not remembered"
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
