#!/usr/bin/env bash
# Writes a program's manual page from its own --help and --version (help2man), with a
# section for each subcommand's help, compressed the way Debian keeps manual pages.
# Usage: man_page.sh PROGRAM NAME DESCRIPTION DOCDIR OUT.1.gz
set -euo pipefail
program="$1"
name="$2"
description="$3"
docdir="$4"
out="$5"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Subcommands are the names listed under "Subcommands:" in the help, "help" aside.
subcommands=$("$program" --help | awk '/^Subcommands:/ { on = 1; next } on && NF { print $1 }' |
  grep -vx help || true)
{
  if [ -n "$subcommands" ]; then
    echo "[SUBCOMMANDS]"
    for sub in $subcommands; do
      echo ".SS $sub"
      echo ".nf"
      "$program" help "$sub" | sed -e 's/\\/\\e/g' -e 's/^[.'"'"']/\\\&&/'
      echo ".fi"
    done
  fi
  echo "[SEE ALSO]"
  echo "The guide for script authors (authoring.md) and the formats, in $docdir."
} > "$work/include"
# The date of the release in the changelog, so that the page is the same on every build.
SOURCE_DATE_EPOCH=1717243200 help2man --no-info --no-discard-stderr --section=1 --name="$description" \
  --include="$work/include" --output="$work/$name.1" "$program"
gzip -9n -c "$work/$name.1" > "$out"
