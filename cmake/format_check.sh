#!/usr/bin/env bash
# format_check.sh SOURCE_DIR
# Every C and C++ source of the tree is as clang-format (the tree's .clang-format) writes it;
# lists the files that are not. Run as a test, as the layer check is.
set -uo pipefail
cd "$1" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/setup installs it)"; exit 1; }
count=$(find . \( -name build -o -name '.?*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
  -print | wc -l)
((count > 0)) || { echo "no sources found under $1"; exit 1; }
# One clang-format per batch of files: a process per file cost more than the formatting.
out=$(find . \( -name build -o -name '.?*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
  -print0 | xargs -0 -P "$(nproc)" -n 100 clang-format --dry-run -Werror 2>&1)
status=$?
bad=$(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
if ((status != 0)) && [[ -z $bad ]]; then
  echo "clang-format failed:"
  echo "$out"
  exit 1
fi
if [[ -n $bad ]]; then
  echo "these files are not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "$count files formatted"
