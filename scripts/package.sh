#!/usr/bin/env bash
# Installs what is missing, builds, makes the Debian package in the build folder
# (tavrionex_VERSION_ARCH.deb), checks it with lintian (installed when missing) and prints
# its path. Any lintian error or warning fails it: packaging/README.md says which tags are
# left and why. Install the package with
#   sudo apt install ./build/tavrionex_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" lintian
"$root/scripts/build.sh"

build=${TAVRIONEX_BUILD_DIR:-$root/build}
cd "$build"
rm -f tavrionex_*.deb
cpack -G DEB >"$build/package.log" 2>&1 || { tail -n 40 "$build/package.log" >&2; exit 1; }
deb=$(ls "$build"/tavrionex_*.deb)
rc=0
findings=$(lintian --fail-on error,warning --pedantic "$deb" 2>&1) || rc=$?
# As root lintian says so first; that line is no finding about the package.
grep -v '^running with root privileges' <<<"$findings" >&2 || true
if [ "$rc" -ne 0 ]; then
  echo "lintian rejects $deb (see packaging/README.md)" >&2
  exit 1
fi
echo "$deb"
