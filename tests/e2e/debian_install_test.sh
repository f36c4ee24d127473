#!/usr/bin/env bash
# The two .debs installed for real into a minimal Debian 12 (debootstrap
# --variant=minbase), as a new user would: the saver's package alone brings
# no FFmpeg library, draws headless, and `vorlune record` says what to
# install; with the recorder's package too, record writes a video that
# decodes. Debian's mirror is the one this machine's apt uses. Needs root
# (debootstrap, chroot); prints what each package brought.
#   debian_install_test.sh NATIVE-BUILD
set -euo pipefail
source "$(dirname "$0")/recorded_clip.sh"
native=$(cd "$1" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "installing into a Debian tree needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/install-deps test)"

# Out of the source tree, on disk; removed, with its /proc, at the end.
work=$(mktemp -d /var/tmp/vorlune-debian.XXXXXX)
root="$work/root"
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 == "bookworm" { print $1; exit }')
[ -n "$mirror" ] || fail "this machine's apt sources name no bookworm suite to take Debian's mirror from"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  fail "debootstrap from $mirror failed (cannot the mirror be reached?): $(tail -n 3 "$work/debootstrap.log")"
# The machine's suites (updates and security too), so that the libraries
# the program was built against can be had in the versions it needs.
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | sort -u |
  awk '{ print "deb " $1 " " $2 " main" }' >"$root/etc/apt/sources.list"
mount -t proc proc "$root/proc"  # the program finds its recorder through /proc/self/exe

(cd "$native" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
cp "$work"/debs/vorlune_*.deb "$work"/debs/vorlune-record_*.deb "$root/tmp/"
saver=/tmp/$(basename "$work"/debs/vorlune_*.deb)
recorder=/tmp/$(basename "$work"/debs/vorlune-record_*.deb)

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# install PACKAGE-FILE: apt installs it with what it depends on and
# recommends; prints how many packages that was and what they weighed.
install() {
  in_root apt-get install -y "$1" >"$work/apt.log" 2>&1 || fail "apt-get install $1: $(tail -n 5 "$work/apt.log")"
  echo "$(basename "$1"): $(grep -oE '[0-9]+ newly installed' "$work/apt.log"), $(grep -oE 'Need to get [^ ]+ [kMG]?B' "$work/apt.log" | sed 's/Need to get/downloading/')"
}

in_root apt-get update -qq >"$work/update.log" 2>&1 || fail "apt-get update from $mirror: $(tail -n 3 "$work/update.log")"
install "$saver"
codecs=$(in_root dpkg-query -W -f '${Package} ${Status}\n' | awk '/install ok installed/ && $1 ~ /^lib(avcodec|avformat|avutil|swscale|swresample)/ { print $1 }')
[ -z "$codecs" ] || fail "the saver's package brought $(echo $codecs)"

# The run opens with five frames of a fade on black; call 9 is the towers,
# render's frame 10 (call 5 shows the fade's last frame and the scene's first).
in_root vorlune render --frames 10 --size 64x36 --out /tmp/frames --quiet >/dev/null 2>"$work/render.err" ||
  fail "render in the fresh system: $(cat "$work/render.err")"
lit=$(convert "$root/tmp/frames/frame-000010.png" -colorspace Gray -format '%[fx:mean > 0.02]' info:)
[ "$lit" = 1 ] || fail "render drew a black frame in the fresh system"

code=0
in_root vorlune record /tmp/clip.gif --frames 10 --size 64x36 >/dev/null 2>"$work/record.err" || code=$?
[ "$code" = 1 ] || fail "record without the recorder ended with $code: $(cat "$work/record.err")"
[ "$(wc -l <"$work/record.err")" = 1 ] && grep -q 'install the vorlune-record package' "$work/record.err" ||
  fail "record without the recorder said: $(cat "$work/record.err")"

install "$recorder"
in_root vorlune record /tmp/clip.gif --frames 10 --size 64x36 >/dev/null 2>"$work/record.err" ||
  fail "record with the recorder: $(cat "$work/record.err")"
match=$(recorded_clip_matches "$root/tmp/clip.gif" "$root/tmp/frames" "$work") || fail "$match"
echo "PASS: debian-install"
