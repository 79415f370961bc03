#!/usr/bin/env bash
# Every repository path a document names in backquotes exists, so the document cannot drift
# from the tree. Usage: doc_paths.sh SOURCE_DIR DOC...
set -euo pipefail
root="$1"
shift
status=0
for doc in "$@"; do
  # Backquoted words that start with a top-level folder of the repository.
  while read -r path; do
    path="${path%%:*}"
    [ -e "$root/$path" ] || { echo "doc_paths: $doc: names $path, which does not exist" >&2; status=1; }
  done < <(grep -o '`[^` ]*`' "$doc" | tr -d '`' |
    grep -E '^(src|tests|tools|bench|scripts|docs|demo|dist|cmake)/' | grep -v '<' | sort -u)
done
exit $status
