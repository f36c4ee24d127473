#!/usr/bin/env bash
# The two .debs as Debian's own checker sees them: no lintian errors or
# warnings; the saver's holds the hack where XScreenSaver's hacks live,
# beside the program on the PATH, and MATE's and Xfce's theme, with the
# copyright file and changelog, and needs no codec library; the recorder's holds the module that record loads.
#   package_test.sh NATIVE-BUILD
set -euo pipefail
native=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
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
# No .comment section (the compilers' versions), as Debian strips it; the
# section list goes to a file first, so that grep -q cannot cut readelf off.
no_comment() {
  readelf -S "$1" >"$work/sections"
  ! grep -qF '.comment' "$work/sections" || fail "$(basename "$1") keeps a .comment section"
}
no_comment "$work/tree/usr/bin/vorlune"

# Found by the software centres: the desktop entry names our icon, which
# the icon theme holds at every size; the AppStream metainfo validates with
# no error or warning, and a catalogue composed from the package lists
# Vorlune with its icon, the way Debian's archive builds the centres' data.
entry="$work/tree/usr/share/applications/vorlune.desktop"
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || fail "desktop-file-validate vorlune.desktop: $(cat "$work/validate.log")"
grep -qx 'Icon=vorlune' "$entry" || fail "the desktop entry's icon: $(grep ^Icon "$entry")"
for size in 16 24 32 48 64 128 256 512; do
  icon="$work/tree/usr/share/icons/hicolor/${size}x$size/apps/vorlune.png"
  [ -f "$icon" ] || fail "the .deb lacks the ${size}-pixel icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "the ${size}-pixel icon is $(identify -format '%wx%h' "$icon")"
done
metainfo=$(ls "$work"/tree/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream.log")"
! grep -qE '^[[:space:]]*[EW]:' "$work/appstream.log" || fail "appstreamcli validate warns: $(cat "$work/appstream.log")"
id=$(basename "$metainfo" .metainfo.xml)
grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo file's name is not its component id $id"
appstreamcli compose --no-net --result-root="$work/catalog" --origin=vorlune "$work/tree" >"$work/compose.log" 2>&1 ||
  fail "appstreamcli compose: $(cat "$work/compose.log")"
zcat "$work/catalog/usr/share/swcatalog/xml/vorlune.xml.gz" >"$work/catalog.xml"
grep -qF "<id>$id</id>" "$work/catalog.xml" || fail "the composed catalogue does not list $id: $(cat "$work/compose.log")"
grep -q '<icon type="cached" width="128" height="128">' "$work/catalog.xml" || fail "the catalogue lists Vorlune without its icon"
[ -s "$work/catalog/usr/share/swcatalog/icons/vorlune/64x64/$id.png" ] || fail "the catalogue holds no 64-pixel icon"

# The licence: MIT, as the project's LICENSE, in Debian's machine-readable
# copyright file under its Debian name.
copyright="$work/tree/usr/share/doc/vorlune/copyright"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
# The stand-alone paragraph that opens with the licence's name holds its text.
awk 'BEGIN { RS = "" } /^License: Expat\n/ { text = $0 } END { print text }' "$copyright" |
  sed -n '2,$p' | sed 's/^ //; s/^\.$//' >"$work/licence"
sed -n '5,$p' "$root/LICENSE" | cmp -s - "$work/licence" || fail "the copyright file's licence text is not LICENSE's"
grep -q '^Copyright (c) 2026 The Vorlune developers$' "$root/LICENSE" || fail "LICENSE names no copyright holder"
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
no_comment "$(ls "$work"/tree/usr/lib/*/vorlune/vorlune-record.so)"
"$work/tree/usr/bin/vorlune" record "$work/clip.mp4" --frames 3 --size 64x36 >/dev/null 2>"$work/clip.err" ||
  fail "record with the recorder installed: $(cat "$work/clip.err")"
[ -s "$work/clip.mp4" ] || fail "record wrote no video"
echo "PASS: package"
