#!/usr/bin/env bash
# format_check.sh SOURCE_DIR
# Every C and C++ source of the tree is as clang-format (the tree's .clang-format) writes it;
# lists the files that are not. Run as a test, as the layer check is.
set -uo pipefail
cd "$1" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/setup installs it)"; exit 1; }
mapfile -d '' files < <(find . \( -name build -o -name '.*' ! -name . \) -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0)
((${#files[@]} > 0)) || { echo "no sources found under $1"; exit 1; }
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run -Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [[ -n $bad ]]; then
  echo "these files are not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "${#files[@]} files formatted"
