#!/usr/bin/env bash
# program_options_test.sh BUILD_DIR PROGRAM...
# Each program answers --help and --version with status 0 and some text, and leaves its
# working folder, its home and its drive root as they were; then the install rules put the
# deliverables into a fresh prefix.
set -uo pipefail
build=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$@"; do
  name=$(basename "$program")
  for option in --help --version; do
    work="$scratch/$name$option"
    mkdir -p "$work/cwd" "$work/home" "$work/root"
    out=$(cd "$work/cwd" && HOME="$work/home" ORBANTH_ROOT="$work/root" XDG_DATA_HOME="$work/home/data" \
      XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/run" "$program" "$option" </dev/null 2>&1)
    status=$?
    [[ $status -eq 0 ]] || fail "$name $option exited with $status: $out"
    [[ -n $out ]] || fail "$name $option printed nothing"
    left=$(find "$work" -mindepth 2 | head -3)
    [[ -z $left ]] || fail "$name $option left files behind: $left"
  done
done

# In the build tree's test folder, not the temporary one: the unstripped program is copied
# whole before it is stripped, most of a gigabyte in a tree with sanitizers.
mkdir -p "$build/Testing"
prefix=$(mktemp -d "$build/Testing/install.XXXXXX")
trap 'rm -rf "$scratch" "$prefix"' EXIT
if cmake --install "$build" --prefix "$prefix" --strip >"$scratch/install.log" 2>&1; then
  for f in bin/orbanth bin/kvrupdate bin/orbanth-demo-data include/dravik.h share/applications/orbanth.desktop \
    share/icons/hicolor/scalable/apps/orbanth.svg; do
    [[ -f $prefix/$f ]] || fail "the install leaves out $f"
  done
  for lib in libdravik.so libqrbmp.so; do
    compgen -G "$prefix/lib*/$lib" >/dev/null || fail "the install leaves out $lib"
  done
  # The desktop entry's icon is the one installed.
  grep -qx 'Icon=orbanth' "$prefix/share/applications/orbanth.desktop" || fail "the desktop entry names no Icon=orbanth"
  if readelf -S --wide "$prefix/bin/orbanth" | grep -qE ' \.(symtab|debug_info) '; then
    fail "--strip left the symbols in bin/orbanth"
  fi
else
  fail "cmake --install failed: $(cat "$scratch/install.log")"
fi

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "every program answered --help and --version without touching anything; the install is complete"
