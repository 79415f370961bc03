#!/usr/bin/env bash
# The Debian package, as a player gets it. Usage: package.sh BUILD_DIR SOURCE_DIR
# Builds it with CPack, looks at its contents and dependencies, lints it, validates the
# desktop entry and the AppStream file, unpacks it into BUILD_DIR/package/root (kept for the
# author's guide test) and plays the installed demo game headless from there: the same
# frames as the build tree's packed demo data, the saves in the user's data folder, nothing
# written into the installation.
set -euo pipefail

build="$1"
source="$2"
out="$build/package"
root="$out/root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" > "$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$out"/korvane_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What a player's system gets.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$work/contents"
for program in korvane mendrel korvane-pak korvane-script korvane-save korvane-view korvane-check; do
  grep -qx "/usr/bin/$program" "$work/contents" || fail "no /usr/bin/$program"
  grep -qx "/usr/share/man/man1/$program.1.gz" "$work/contents" || fail "no manual page for $program"
done
for size in 16 24 32 48 64 128 256 512; do
  grep -qx "/usr/share/icons/hicolor/${size}x$size/apps/korvane.png" "$work/contents" ||
    fail "no ${size}x$size icon"
done
for file in /usr/share/applications/org.korvane.Korvane.desktop \
    /usr/share/metainfo/org.korvane.Korvane.metainfo.xml /usr/share/korvane/data/cfg.pak \
    /usr/share/doc/korvane/authoring.md /usr/share/doc/korvane/copyright \
    /usr/share/doc/korvane/changelog.gz; do
  grep -qx "$file" "$work/contents" || fail "no $file"
done
grep -q 'korvane-demo' "$work/contents" && fail "the demo generator is a build tool, not for players"

# The libraries come from the binaries; the fonts are named, and so are FFmpeg's libraries,
# which the game opens only when a movie plays; what only the demo generator uses at build
# time is not.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic fonts-ipafont-mincho libsdl2 libfreetype6 libfontconfig1 \
    libavformat libavcodec libavutil libswscale libswresample libvorbisfile libespeak-ng1; do
  grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done
# The game reads aloud through the espeak-ng library; the espeak-ng program is the demo
# generator's.
tools_only=$(sed 's/libespeak-ng1[^,]*//' <<< "$depends")
for unwanted in cairo fluidsynth espeak sox timgm6mb; do
  grep -qi "$unwanted" <<< "$tools_only" && fail "Depends names $unwanted, a build-time tool: $depends"
done

lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
grep -E '^E: ' "$work/lintian.log" && fail "lintian reports errors"
grep -E '^W: ' "$work/lintian.log" || true

# Unpacked as dpkg would install it.
dpkg -x "$deb" "$root"
# A start of the game loads none of FFmpeg's libraries.
needed=$(readelf -d "$root/usr/bin/korvane" | grep NEEDED)
grep -E 'lib(av|sw)[a-z]+\.so' <<< "$needed" && fail "the game links FFmpeg's libraries"
desktop-file-validate "$root/usr/share/applications/org.korvane.Korvane.desktop" ||
  fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.korvane.Korvane.metainfo.xml" ||
  fail "the AppStream file is not valid"

# The installed game without --data, started from a folder with no game in it: the demo
# game, from the splash screens into the story, with its saves in the user's data folder.
input="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/demo_title_input.txt"
touch "$work/stamp"
mkdir -p "$work/home" "$work/installed" "$work/built" "$work/built-save"
(cd "$work/home" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$root/usr/bin/korvane" \
    --headless --frames 600 --input "$input" --screenshot "$work/installed/shot.png" \
    --screenshot-every 150 --log-level info) > "$work/installed.log" 2>&1 ||
  fail "the installed game: exit code $? ($(tail -5 "$work/installed.log"))"
ls "$work/home/data/korvane/save/"*.sav > /dev/null 2>&1 ||
  fail "no saves in the user's data folder: $(find "$work/home" | head)"
written=$(find "$root" -newer "$work/stamp")
[ -z "$written" ] || fail "the game wrote into its installation: $written"
# The build tree's packed demo data, the same input: the same frames.
XDG_DATA_HOME="$work/xdg" "$build/src/korvane" --data "$build/demo/data-packed" \
    --save-dir "$work/built-save" --headless --frames 600 --input "$input" \
    --screenshot "$work/built/shot.png" --screenshot-every 150 > "$work/built.log" 2>&1 ||
  fail "the build tree's game: exit code $? ($(tail -5 "$work/built.log"))"
for shot in shot.png shot_000150.png shot_000300.png shot_000450.png shot_000600.png; do
  [ -f "$work/installed/$shot" ] || fail "the installed game wrote no $shot"
  cmp -s "$work/installed/$shot" "$work/built/$shot" || fail "$shot differs from the build tree's"
done
echo "PASS: package"
