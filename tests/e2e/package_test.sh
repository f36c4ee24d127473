#!/usr/bin/env bash
# The .deb as Debian's own checker sees it: no lintian errors or warnings;
# and it holds the hack where XScreenSaver's hacks live, beside the program
# on the PATH, with the copyright file and changelog.
#   package_test.sh NATIVE-BUILD
set -euo pipefail
native=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
(cd "$native" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/vorlune_*.deb)
# Info tags stay (see the README); errors and warnings fail.
lintian --fail-on error,warning --pedantic "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(grep -v '^running with root' "$work/lintian.log")"
dpkg-deb -c "$deb" | awk '{ print $6, $7, $8 }' >"$work/contents"
grep -qx './usr/libexec/xscreensaver/vorlune -> ../../bin/vorlune' "$work/contents" || fail "no hack in XScreenSaver's folder: $(cat "$work/contents")"
for f in usr/bin/vorlune usr/share/doc/vorlune/copyright usr/share/doc/vorlune/changelog.gz usr/share/man/man6/vorlune.6.gz; do
  grep -q "^\./$f " "$work/contents" || fail "the .deb lacks $f"
done
dpkg-deb -x "$deb" "$work/tree"
file "$work/tree/usr/bin/vorlune" | grep -q ', stripped' || fail "the program is not stripped"
"$work/tree/usr/libexec/xscreensaver/vorlune" --version | grep -qx "vorlune $(dpkg-deb -f "$deb" Version)" || fail "the hack's version is not the package's"
echo "PASS: package"
