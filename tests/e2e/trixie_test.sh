#!/usr/bin/env bash
# Vorlune on Debian 13 (trixie), from the build that `make trixie` makes in
# the cached trixie tree (scripts/trixie-root, scripts/in-trixie). Needs root.
#   trixie_test.sh CASE SOURCE NATIVE-BUILD TRIXIE-BUILD
# CASE:
#   tests      the tests that need no Wine, browser, compositor or second
#              X server, run there on the build made there
#   frame-log  the world is the system's libraries' business in no way:
#              the frame log of 2,500 frames drawn by the program built on
#              Debian 13 equals the one of the program built here
#   packages   the Debian 13 packages install with apt into a fresh minimal
#              trixie, draw, and record a video that decodes; the Debian 12
#              recorder is refused there, so that a user takes the right one
#   sdl3       the desktop tests with SDL2 replaced by its layer on SDL3
#   xfce       Xfce's screen saver, in Debian 13 only, runs our theme
set -euo pipefail
source "$(dirname "$0")/recorded_clip.sh"
case_name=$1
source=$(cd "$2" && pwd)
native=$(cd "$3" && pwd)
trixie=$(cd "$4" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "the Debian 13 tree needs root (chroot)"
[ -x "$trixie/vorlune" ] || fail "no program in $trixie (make trixie)"
in_trixie() { "$source/scripts/in-trixie" "$source" "$trixie" "$@"; }
work=$(mktemp -d /var/tmp/vorlune-trixie.XXXXXX)
cleanup() {
  umount "$work/root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

case "$case_name" in
tests)
  # Not here: Wine's, the browsers', the Wayland compositor's and Xorg's
  # several monitors (none in the tree), the packaging and install ones
  # (the packages case below), the icon's (icoutils), and the long runs of
  # the world's timing against its model, which the frame log case and
  # the tests here already cover for this build.
  in_trixie sh -c 'cd /build && ctest -j 2 --output-on-failure -LE "wine|web|wayland|slow|trixie" \
    -E "^desktop\.monitors|^icon$|WorldContract|AfterAStallOfHours"' >"$work/ctest.log" 2>&1 ||
    fail "tests in trixie: $(grep -E 'tests passed|Failed|FAIL' "$work/ctest.log" | tail -n 12)"
  grep -E 'tests passed' "$work/ctest.log"
  ;;
sdl3)
  # The desktop program on Debian 13's layer of SDL2 on SDL3, which a user
  # may have installed in place of SDL2: the same build, the same tests.
  TRIXIE_TREE=sdl3 in_trixie sh -c 'cd /build && dpkg-query -W libsdl2-compat-shim >/dev/null &&
    ctest -j 2 --output-on-failure -L desktop -LE slow -E "^desktop\.monitors"' >"$work/ctest.log" 2>&1 ||
    fail "the desktop tests on SDL3: $(grep -E 'tests passed|Failed|FAIL|not found' "$work/ctest.log" | tail -n 12)"
  grep -E 'tests passed' "$work/ctest.log"
  ;;
frame-log)
  for build in native trixie; do
    mkdir -p "$work/$build"
  done
  "$native/vorlune" render --frames 2500 --size 32x18 --out "$work/native" --quiet >/dev/null
  in_trixie sh -c 'mkdir -p /build/frame-log && rm -f /build/frame-log/* &&
    /build/vorlune render --frames 2500 --size 32x18 --out /build/frame-log --quiet >/dev/null'
  [ "$(wc -l <"$work/native/frames.tsv")" -ge 2500 ] || fail "the log here has $(wc -l <"$work/native/frames.tsv") lines"
  cmp "$work/native/frames.tsv" "$trixie/frame-log/frames.tsv" ||
    fail "the frame logs differ: $(diff "$work/native/frames.tsv" "$trixie/frame-log/frames.tsv" | head -n 4)"
  echo "the same $(wc -l <"$work/native/frames.tsv") lines"
  ;;
packages)
  in_trixie sh -c 'cd /build && rm -rf /build/test-debs && cpack -G DEB -B /build/test-debs >/dev/null 2>&1'
  (cd "$native" && cpack -G DEB -B "$work/bookworm-debs" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
  root="$work/root"
  cp -a "$("$source/scripts/trixie-root" base)" "$root"
  mount -t proc proc "$root/proc"  # the program finds its recorder through /proc/self/exe
  cp "$trixie"/test-debs/*.deb "$work"/bookworm-debs/vorlune-record_*.deb "$root/tmp/"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
  in_root apt-get update -qq >"$work/update.log" 2>&1 || fail "apt-get update: $(tail -n 3 "$work/update.log")"
  saver=$(cd "$root/tmp" && ls vorlune_*+deb13_amd64.deb)
  recorder=$(cd "$root/tmp" && ls vorlune-record_*+deb13_amd64.deb)
  old_recorder=$(cd "$root/tmp" && ls vorlune-record_*.deb | grep -v +deb13)
  in_root apt-get install -y "/tmp/$saver" >"$work/apt.log" 2>&1 || fail "apt-get install $saver: $(tail -n 5 "$work/apt.log")"
  in_root vorlune render --frames 10 --size 64x36 --out /tmp/frames --quiet >/dev/null 2>"$work/render.err" ||
    fail "render in trixie: $(cat "$work/render.err")"
  lit=$(convert "$root/tmp/frames/frame-000010.png" -colorspace Gray -format '%[fx:mean > 0.02]' info:)
  [ "$lit" = 1 ] || fail "render drew a black frame in trixie"
  # The recorder of Debian 12 cannot be installed here: FFmpeg 5's
  # libraries are not in Debian 13.
  if in_root apt-get install -y "/tmp/$old_recorder" >"$work/old.log" 2>&1; then
    fail "apt installed the Debian 12 recorder $old_recorder in trixie"
  fi
  grep -q 'libavcodec59.*not installable' "$work/old.log" || fail "apt refused $old_recorder, but said: $(tail -n 5 "$work/old.log")"
  in_root apt-get install -y "/tmp/$recorder" >"$work/apt.log" 2>&1 || fail "apt-get install $recorder: $(tail -n 5 "$work/apt.log")"
  in_root vorlune record /tmp/clip.gif --frames 10 --size 64x36 >/dev/null 2>"$work/record.err" ||
    fail "record in trixie: $(cat "$work/record.err")"
  match=$(recorded_clip_matches "$root/tmp/clip.gif" "$root/tmp/frames" "$work") || fail "$match"
  echo "installed $saver and $recorder; $old_recorder refused; recorded ($match)"
  ;;
xfce)
  # Xfce's screen saver (Debian 13's xfce4-screensaver) with the Debian 13
  # package installed: it finds our theme as "screensavers-vorlune", runs
  # the hack from XScreenSaver's folder in its window, the screen shows the
  # tower scene, and deactivation ends the hack.
  in_trixie sh -c 'cd /build && rm -rf /build/xfce-debs && cpack -G DEB -B /build/xfce-debs >/dev/null 2>&1'
  root="$work/root"
  cp -a "$("$source/scripts/trixie-root" xfce)" "$root"
  mount -t proc proc "$root/proc"
  cp "$trixie"/xfce-debs/vorlune_*+deb13_amd64.deb "$root/tmp/"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
  in_root sh -c 'apt-get update -qq && apt-get install -y /tmp/vorlune_*+deb13_amd64.deb' >"$work/apt.log" 2>&1 ||
    fail "apt-get install the saver: $(tail -n 5 "$work/apt.log")"
  cat >"$root/tmp/xfce.sh" <<'SCRIPT'
set -eu
fail() { echo "FAIL: $*"; exit 1; }
# until SECONDS COMMAND...: runs it every 0.1 s until it succeeds or the time is up.
until_ok() {
  local end=$(($(date +%s) + $1)); shift
  until "$@"; do [ "$(date +%s)" -lt "$end" ] || return 1; sleep 0.1; done
}
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>/tmp/display 2>/tmp/xvfb.log &
until_ok 30 test -s /tmp/display || fail "Xvfb did not start"
export DISPLAY=":$(cat /tmp/display)"
dbus-daemon --session --fork --address=unix:path=/tmp/bus >/dev/null
export DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/bus
until_ok 30 test -S /tmp/bus || fail "the session bus did not start"
# One theme, ours; no lock; started by command only.
xfconf-query -c xfce4-screensaver -p /saver/mode -n -t int -s 2
xfconf-query -c xfce4-screensaver -p /saver/themes/list -n -a -t string -s screensavers-vorlune
xfconf-query -c xfce4-screensaver -p /lock/enabled -n -t bool -s false
xfconf-query -c xfce4-screensaver -p /saver/idle-activation/enabled -n -t bool -s false
xfce4-screensaver --debug >/tmp/daemon.log 2>&1 &
until_ok 60 xfce4-screensaver-command --query >/dev/null 2>&1 || fail "the daemon does not answer: $(tail -n 5 /tmp/daemon.log)"
xfce4-screensaver-command --activate >/dev/null
hack=""
our_hack() { hack=$(pgrep -f '^/usr/libexec/xscreensaver/vorlune --root' | head -n 1); [ -n "$hack" ]; }
until_ok 60 our_hack || fail "the daemon did not run our hack: $(grep -iE 'theme|vorlune|command' /tmp/daemon.log | tail -n 5)"
tr '\0' '\n' <"/proc/$hack/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' || fail "the hack runs without XSCREENSAVER_WINDOW"
# The tower scene, moving: two captures a moment apart, lit and different.
lit_and_moving() {
  import -window root /tmp/a.png 2>/dev/null && sleep 0.2 && import -window root /tmp/b.png 2>/dev/null || return 1
  [ "$(convert /tmp/b.png -colorspace Gray -format '%[fx:mean > 0.05]' info:)" = 1 ] &&
    [ "$(compare -metric AE /tmp/a.png /tmp/b.png null: 2>&1 | cut -d' ' -f1)" -gt 1000 ]
}
until_ok 60 lit_and_moving || fail "the screen does not show the moving towers"
xfce4-screensaver-command --deactivate >/dev/null
until_ok 10 sh -c "! kill -0 $hack 2>/dev/null" || fail "the hack did not end within 10 s of deactivation"
echo "brightness $(convert /tmp/b.png -colorspace Gray -format '%[fx:mean]' info:)"
SCRIPT
  # In a PID namespace of its own, so that the X server, the bus, the
  # settings store and the daemon it starts all end with it, and a network
  # namespace, where its X server's abstract socket meets no other.
  umount "$root/proc"
  unshare --pid --fork --mount --net --propagation private -- sh -c 'mount -t proc proc "$1/proc" &&
    exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 timeout 300 bash /tmp/xfce.sh' \
    xfce "$root" >"$work/xfce.log" 2>&1 || fail "$(tail -n 3 "$work/xfce.log")"
  cp "$root/tmp/b.png" "$native/xfce4-screensaver-vorlune.png"
  echo "xfce4-screensaver ran our theme: $(tail -n 1 "$work/xfce.log")"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: trixie.$case_name"
