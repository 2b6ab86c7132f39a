#!/usr/bin/env bash
# Makes the Debian package from the build into a temporary folder and checks it as a
# distribution would: lintian reports no error and no warning (intended tags carry an
# override with its reason), the relations name what the programs use, and the package
# holds its copyright, changelog, manual pages and translations.
# Usage: package_lintian.sh CPACK BUILD_DIR VERSION. Ends with 77 (skipped) without
# lintian, which scripts/package.sh installs.
set -euo pipefail
cpack=$1
build=$2
version=$3

if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is missing (scripts/package.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
  tail -n 40 "$work/cpack.log"; fail "cpack"; }
deb=$work/tavrionex_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack wrote no $deb"

rc=0
findings=$(lintian --fail-on error,warning --pedantic "$deb" 2>&1) || rc=$?
# As root lintian says so first; that line is no finding about the package.
grep -v '^running with root privileges' <<<"$findings" || true
[ "$rc" -eq 0 ] || fail "lintian found errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), expected $version"
depends=$(field Depends)
for needed in xdg-utils libqt6widgets6 libqt6charts6 libqt6printsupport6 libsqlite3-0 libcurl4; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in usr/share/doc/tavrionex/copyright usr/share/doc/tavrionex/changelog.gz \
  usr/share/man/man1/Tavrionex4.1.gz usr/share/man/man1/TavrionexFtp.1.gz \
  usr/share/tavrionex/translations/tavrionex_de.qm usr/share/lintian/overrides/tavrionex; do
  grep -qxF "./$f" <<<"$contents" || fail "the package lacks /$f"
done
echo "package $(basename "$deb") passes lintian"
