#!/usr/bin/env bash
# Vorlune under the real MATE screen saver daemon on a private Xvfb display,
# with a private D-Bus session and settings: the theme the package installs
# is found as "screensavers-vorlune", activation runs our hack from the
# daemon's folder with $XSCREENSAVER_WINDOW set, the screen shows the tower
# scene, and deactivation ends the hack.
#   mate_screensaver_test.sh NATIVE-BUILD
# The machine's /usr stays as it is: the test runs in a mount namespace of
# its own, where the installed theme and hack are bound over the two folders
# the daemon reads.
set -euo pipefail
if [ -z "${VORLUNE_PRIVATE_MOUNTS:-}" ]; then
  exec unshare --mount --propagation private env VORLUNE_PRIVATE_MOUNTS=1 "$0" "$@" ||
    { echo "FAIL: cannot make a private mount namespace (unshare --mount needs root)" >&2; exit 1; }
fi
source "$(dirname "$0")/x11_session.sh"
native=$(cd "$1" && pwd)
command -v mate-screensaver >/dev/null || fail "mate-screensaver is not installed (scripts/install-deps test)"
themes=/usr/share/applications/screensavers hacks=/usr/libexec/xscreensaver
[ -d "$themes" ] && [ -d "$hacks" ] || fail "$themes or $hacks is missing (mate-screensaver and xscreensaver make them)"

# What the .deb installs: the same install rules, prefix /usr.
root="$session_dir/root"
DESTDIR="$root" cmake --install "$native" --prefix /usr >/dev/null
theme="$root$themes/vorlune.desktop"
[ -f "$theme" ] || fail "the install puts no theme at $themes/vorlune.desktop"
# The theme folder as it is plus ours; the hack folder holding only ours,
# a link to the installed program (the package's relative link would lead
# to the machine's /usr/bin).
mkdir "$session_dir/themes" "$session_dir/hacks"
cp -a "$themes/." "$session_dir/themes/"
cp "$theme" "$session_dir/themes/"
ln -s "$root/usr/bin/vorlune" "$session_dir/hacks/vorlune"
mount --bind "$session_dir/themes" "$themes"
mount --bind "$session_dir/hacks" "$hacks"

# The daemon's settings, in a file of this session's own.
export XDG_CONFIG_HOME="$session_dir/config" GSETTINGS_BACKEND=keyfile
unset XDG_CURRENT_DESKTOP  # the daemon crashes when it names XFCE or GNOME
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver themes "['screensavers-vorlune']"
gsettings set org.mate.screensaver lock-enabled false
gsettings set org.mate.screensaver idle-activation-enabled false

start_display 800x600
dbus-daemon --session --nofork --address="unix:path=$session_dir/bus" >"$session_dir/dbus.log" 2>&1 &
cleanups+=("kill $!")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_dir/bus"
wait_until 30 test -S "$session_dir/bus" || fail "the session bus did not start"
mate-screensaver --no-daemon --debug >"$session_dir/daemon.log" 2>&1 &
daemon=$!
cleanups+=("kill $daemon")
wait_until 60 mate-screensaver-command --query >/dev/null 2>&1 || fail "the daemon does not answer: $(tail -5 "$session_dir/daemon.log")"

mate-screensaver-command --activate >/dev/null
hack=""
our_hack() {
  hack=$(pgrep -f "^$hacks/vorlune --root" | head -n 1 || true)
  [ -n "$hack" ]
}
wait_until 60 our_hack || true
[ -n "$hack" ] || fail "the daemon did not run our hack: $(grep -iE 'theme|command|vorlune' "$session_dir/daemon.log" | tail -5)"
grep -q "Setting command for job: '$hacks/vorlune --root'" "$session_dir/daemon.log" ||
  fail "the daemon did not take our theme's command"
tr '\0' '\n' <"/proc/$hack/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
  fail "the hack runs without XSCREENSAVER_WINDOW"

# The tower scene: moving, bright enough and in many colours.
moving root 1000 || fail "the screen does not move, or is blank"
shot="$session_dir/moved.png"
brightness=$(mean_brightness "$shot")
colours=$(identify -format '%k' "$shot")
awk -v b="$brightness" 'BEGIN { exit !(b > 0.05) }' || fail "the screen is too dark for the tower scene ($brightness)"
[ "$colours" -gt 2000 ] || fail "the screen shows $colours colours, too few for the tower scene"
cp "$shot" "$native/mate-screensaver-vorlune.png"

mate-screensaver-command --deactivate >/dev/null
wait_for_exit "$hack" 10 || fail "the hack did not end within 10 s of deactivation"
echo "PASS: mate-screensaver (brightness $brightness, $colours colours)"
