#!/usr/bin/env bash
# Fetches real.dat, the 1943 Munsell renotation table, from the Debian package
# r-cran-munsell without installing it (apt-get download, dpkg-deb -x) and copies it to
# the path given. A copy already in place with the expected contents is kept.
set -euo pipefail

dest=${1:?usage: fetch_real_dat.sh DEST}
expected=167481598ca7e0119d2e792686151fe1a74e8da56553748d8f62e1351de1c9e8
member=usr/lib/R/site-library/munsell/raw/real.dat

matches() { [[ -f $1 ]] && [[ $(sha256sum "$1" | cut -d' ' -f1) == "$expected" ]]; }

if matches "$dest"; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! apt-get download r-cran-munsell >download.log 2>&1; then
  # A fresh machine may not have the package lists yet.
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -q >/dev/null
  else
    sudo -n apt-get update -q >/dev/null
  fi
  apt-get download r-cran-munsell >download.log 2>&1 || { cat download.log >&2; exit 1; }
fi

dpkg-deb -x r-cran-munsell_*.deb pkg
if ! matches "pkg/$member"; then
  echo "fetch_real_dat.sh: $member in r-cran-munsell is not the expected renotation table" >&2
  exit 1
fi
mkdir -p "$(dirname "$dest")"
cp "pkg/$member" "$dest.tmp"
mv "$dest.tmp" "$dest"
