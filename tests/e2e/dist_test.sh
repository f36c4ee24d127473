#!/usr/bin/env bash
# make dist's release, checked as a user would take it: the checksums hold,
# the zip's Vorlune.scr starts under Wine, the setup program carries the
# version (the installer test runs it), both carry the icon, the .deb
# unpacks to the installed tree, the web zip's page draws opened from the
# disk, the source archive is the project's, every part carries the one
# version and both zips the licence.
#   dist_test.sh NATIVE-BUILD WINDOWS-BUILD WEB-SITE TRIXIE-BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
web=$(cd "$3" && pwd)
trixie=$(cd "$4" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-dist-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$root/scripts/make-dist" "$native" "$windows" "$work/dist" "$web" "$trixie" >/dev/null 2>"$work/make-dist.log" ||
  fail "make-dist: $(cat "$work/make-dist.log")"
version=$("$native/vorlune" --version | sed -n 's/^vorlune //p')
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
expected="SHA256SUMS BUILDINFO Vorlune-$version-setup.exe Vorlune-$version-windows-x64.zip vorlune-$version-source.tar.gz vorlune_${version}_amd64.deb
  vorlune-record_${version}_amd64.deb vorlune_${version}+deb13_amd64.deb vorlune-record_${version}+deb13_amd64.deb
  vorlune-$version-web.zip"
[ "$(cd "$work/dist" && ls | sort | tr '\n' ' ')" = "$(tr -s ' \n' '\n' <<<"$expected" | sort | tr '\n' ' ')" ] ||
  fail "dist/ holds $(ls "$work/dist" | tr '\n' ' '), not $expected"
(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "the checksums do not hold"
[ "$(wc -l <"$work/dist/SHA256SUMS")" = 9 ] || fail "SHA256SUMS does not cover the other nine files"
grep -q "^Debian 13 g++: g++ (Debian 14" "$work/dist/BUILDINFO" || fail "BUILDINFO names no Debian 13 compiler"
grep -q "^Vorlune $version, built from commit " "$work/dist/BUILDINFO" || fail "BUILDINFO: $(head -n 1 "$work/dist/BUILDINFO")"
grep -q "^makensis: v" "$work/dist/BUILDINFO" || fail "BUILDINFO names no NSIS version"
# Every entry of both zips carries the release's time, not the build's.
epoch=$("$root/scripts/release-time")
for zip in "$work/dist/Vorlune-$version-windows-x64.zip" "$work/dist/vorlune-$version-web.zip"; do
  times=$(TZ=UTC unzip -Z -T "$zip" | awk '$7 ~ /^[0-9]+[.][0-9]+$/ { print $7 }' | sort -u)
  expect=$(TZ=UTC date -d "@$((epoch + epoch % 2))" '+%Y%m%d.%H%M%S')  # zip's times are in even seconds, rounded up
  [ "$times" = "$expect" ] || fail "$(basename "$zip") entries carry $times, not the release's $expect"
done

# The zip: the saver and its read-me; the saver's version resource.
mkdir "$work/zip"
unzip -q "$work/dist/Vorlune-$version-windows-x64.zip" -d "$work/zip"
[ "$(cd "$work/zip" && ls | sort | tr '\n' ' ')" = "LICENSE.txt README.txt Vorlune.scr " ] || fail "the zip holds $(ls "$work/zip")"
# The licence, in Windows' line endings so that Notepad shows it.
sed 's/$/\r/' "$root/LICENSE" | cmp -s - "$work/zip/LICENSE.txt" || fail "the zip's LICENSE.txt is not LICENSE in CRLF"
# Explorer's icon: the saver and the setup program each carry one icon
# group of the sizes from 16 to 256 pixels, in 32 bits.
for exe in "$work/zip/Vorlune.scr" "$work/dist/Vorlune-$version-setup.exe"; do
  rm -rf "$work/icon"
  mkdir "$work/icon"
  wrestool -x -t 14 -o "$work/icon" "$exe" 2>"$work/wrestool.log" || fail "wrestool on $(basename "$exe"): $(cat "$work/wrestool.log")"
  [ "$(ls "$work/icon" | wc -l)" = 1 ] || fail "$(basename "$exe") carries $(ls "$work/icon" | wc -l) icon groups, not 1"
  listed=$(icotool -l "$work/icon"/*.ico | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1/p' | sort -n | tr '\n' ' ')
  [ "$listed" = "16 24 32 48 64 128 256 " ] || fail "$(basename "$exe")'s icon has the sizes $listed"
done
grep -q "Vorlune $version" "$work/zip/README.txt" || fail "the read-me does not name version $version"
scrversion=$(perl -0777 -ne 'my $i = index($_, pack("V", 0xFEEF04BD)); exit 1 if $i < 0;
  my (undef, undef, $ms, $ls) = unpack("V4", substr($_, $i, 16)); printf "%d.%d.%d\n", $ms >> 16, $ms & 0xffff, $ls >> 16' \
  "$work/zip/Vorlune.scr") || fail "Vorlune.scr has no version resource"
[ "$scrversion" = "$version" ] || fail "Vorlune.scr says $scrversion, the program $version"
# The setup program's version resource (its product version, X.Y.Z.0).
setupversion=$(perl -0777 -ne 'my $i = index($_, pack("V", 0xFEEF04BD)); exit 1 if $i < 0;
  my (undef, undef, undef, undef, $ms, $ls) = unpack("V6", substr($_, $i, 24)); printf "%d.%d.%d\n", $ms >> 16, $ms & 0xffff, $ls >> 16' \
  "$work/dist/Vorlune-$version-setup.exe") || fail "the setup program has no version resource"
[ "$setupversion" = "$version" ] || fail "the setup program says $setupversion, the program $version"

# The .debs: their versions, and the tree the saver's unpacks to.
for package in vorlune vorlune-record; do
  debversion=$(dpkg-deb -f "$work/dist/${package}_${version}_amd64.deb" Version)
  [ "$debversion" = "$version" ] || fail "$package's .deb says $debversion, the program $version"
  debversion=$(dpkg-deb -f "$work/dist/${package}_${version}+deb13_amd64.deb" Version)
  [ "$debversion" = "$version+deb13" ] || fail "$package's Debian 13 .deb says $debversion, not $version+deb13"
done
# Each recorder wants its release's FFmpeg: 5 (libavcodec59) and 7 (libavcodec61).
dpkg-deb -f "$work/dist/vorlune-record_${version}_amd64.deb" Depends | grep -q 'libavcodec59' ||
  fail "the Debian 12 recorder does not depend on FFmpeg 5's libavcodec59"
dpkg-deb -f "$work/dist/vorlune-record_${version}+deb13_amd64.deb" Depends | grep -q "libavcodec61.*vorlune (= $version+deb13)\|vorlune (= $version+deb13).*libavcodec61" ||
  fail "the Debian 13 recorder's dependencies: $(dpkg-deb -f "$work/dist/vorlune-record_${version}+deb13_amd64.deb" Depends)"
dpkg-deb -x "$work/dist/vorlune_${version}_amd64.deb" "$work/deb"
"$here/install_test.sh" --tree "$work/deb/usr" >/dev/null || fail "the .deb's tree is not the installed tree"

# The web zip: the page and its read-me in a folder named for the version;
# the page is the built one and draws opened from the disk.
unzip -q "$work/dist/vorlune-$version-web.zip" -d "$work/web"
page="$work/web/vorlune-$version-web/index.html"
webfiles="LICENSE.txt README.txt index.html manifest.webmanifest sw.js vorlune-256.png vorlune-512.png"
[ "$(cd "$work/web/vorlune-$version-web" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')" = "$webfiles " ] ||
  fail "the web zip holds $(cd "$work/web" && find . -type f | tr '\n' ' '), not $webfiles"
for f in manifest.webmanifest sw.js vorlune-256.png vorlune-512.png; do
  cmp -s "$work/web/vorlune-$version-web/$f" "$web/$f" || fail "the web zip's $f is not the built one"
done
cmp -s "$root/LICENSE" "$work/web/vorlune-$version-web/LICENSE.txt" || fail "the web zip's LICENSE.txt is not LICENSE"
cmp -s "$page" "$web/index.html" || fail "the web zip's index.html is not the built page"
grep -q "Vorlune $version" "$work/web/vorlune-$version-web/README.txt" || fail "the web read-me does not name version $version"
title=$(node "$root/tests/web/browser.js" frame "file://$page?frames=3&size=64x36" "$work/page.png") ||
  fail "the browser did not open the web zip's page"
[ "$title" = "vorlune: done" ] || fail "the web zip's page says '$title'"

# The source: the commit's files under one folder named for the version.
tar -tzf "$work/dist/vorlune-$version-source.tar.gz" >"$work/source.list"
for f in CMakeLists.txt Makefile README.md scripts/install-deps src/host/native/main.cpp; do
  grep -qx "vorlune-$version/$f" "$work/source.list" || fail "the source archive lacks $f"
done

# The zip's saver starts under Wine: the full-screen quick check, run on the
# unpacked file with the Windows build's Wine prefix.
mkdir -p "$windows/wine-prefix"
ln -s "$windows/wine-prefix" "$work/zip/wine-prefix"
"$here/wine_saver_test.sh" fullscreen "$work/zip" >"$work/wine.log" 2>&1 || fail "the zip's saver under Wine: $(cat "$work/wine.log")"
echo "PASS: dist $version"
