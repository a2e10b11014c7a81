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
bad=$(find . \( -name build -o -name '.?*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
  -print0 | xargs -0 -P "$(nproc)" -n 20 sh -c 'for f; do clang-format "$f" | cmp -s - "$f" || echo "$f"; done' sh |
  sort)
if [[ -n $bad ]]; then
  echo "these files are not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "$count files formatted"
