#!/usr/bin/env bash
# The two .debs as Debian's own checker sees them: no lintian errors or
# warnings; the saver's holds the hack where XScreenSaver's hacks live,
# beside the program on the PATH, and MATE's and Xfce's theme, with the
# copyright file and changelog, and needs no codec library; the recorder's holds the module that record loads.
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
recorder=$(ls "$work"/vorlune-record_*.deb)
version=$(dpkg-deb -f "$deb" Version)
# Info tags stay (see the README); errors and warnings fail.
for package in "$deb" "$recorder"; do
  lintian --fail-on error,warning --pedantic "$package" >"$work/lintian.log" 2>&1 ||
    fail "lintian on $(basename "$package"): $(grep -v '^running with root' "$work/lintian.log")"
done
dpkg-deb -c "$deb" | awk '{ print $6, $7, $8 }' >"$work/contents"
grep -qx './usr/libexec/xscreensaver/vorlune -> ../../bin/vorlune' "$work/contents" || fail "no hack in XScreenSaver's folder: $(cat "$work/contents")"
for f in usr/bin/vorlune usr/share/doc/vorlune/copyright usr/share/doc/vorlune/changelog.gz usr/share/man/man6/vorlune.6.gz; do
  grep -q "^\./$f " "$work/contents" || fail "the .deb lacks $f"
done
dpkg-deb -x "$deb" "$work/tree"
# The theme MATE's and Xfce's screen savers list: valid, and running the hack
# from XScreenSaver's folder, where the daemons look.
theme="$work/tree/usr/share/applications/screensavers/vorlune.desktop"
[ -f "$theme" ] || fail "the .deb lacks usr/share/applications/screensavers/vorlune.desktop"
desktop-file-validate "$theme" >"$work/validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.log")"
grep -qx 'Exec=/usr/libexec/xscreensaver/vorlune --root' "$theme" || fail "the theme's Exec: $(grep ^Exec "$theme")"
file "$work/tree/usr/bin/vorlune" | grep -q ', stripped' || fail "the program is not stripped"
"$work/tree/usr/libexec/xscreensaver/vorlune" --version | grep -qx "vorlune $version" || fail "the hack's version is not the package's"

# The saver needs no codec library; the recorder brings them and the saver.
codecs='lib(avcodec|avformat|avutil|swscale)'
! dpkg-deb -f "$deb" Depends | grep -qE "$codecs" || fail "the saver depends on FFmpeg: $(dpkg-deb -f "$deb" Depends)"
! grep -q '\.so' "$work/contents" || fail "the saver holds a module: $(grep '\.so' "$work/contents")"
dpkg-deb -f "$recorder" Depends | grep -qE "$codecs" || fail "the recorder does not depend on FFmpeg"
dpkg-deb -f "$recorder" Depends | grep -qF "vorlune (= $version)" || fail "the recorder does not depend on this saver"
[ "$(dpkg-deb -f "$recorder" Version)" = "$version" ] || fail "the two packages' versions differ"
# The listing goes to a file first: a grep -q that stops at the match would
# leave dpkg-deb writing into a closed pipe, a failure under pipefail that
# only a busy machine shows.
dpkg-deb -c "$recorder" >"$work/recorder-contents"
for f in usr/share/doc/vorlune-record/copyright usr/share/doc/vorlune-record/changelog.gz; do
  grep -q " \./$f\$" "$work/recorder-contents" || fail "the recorder's .deb lacks $f"
done

# Unpacked as installed: record from the saver's tree alone says what to
# install; with the recorder's tree beside it, it records.
"$work/tree/usr/bin/vorlune" record "$work/alone.mp4" --frames 3 --size 64x36 >/dev/null 2>"$work/alone.err" &&
  fail "record worked without the recorder"
grep -q 'install the vorlune-record package' "$work/alone.err" || fail "without the recorder: $(cat "$work/alone.err")"
dpkg-deb -x "$recorder" "$work/tree"
"$work/tree/usr/bin/vorlune" record "$work/clip.mp4" --frames 3 --size 64x36 >/dev/null 2>"$work/clip.err" ||
  fail "record with the recorder installed: $(cat "$work/clip.err")"
[ -s "$work/clip.mp4" ] || fail "record wrote no video"
echo "PASS: package"
