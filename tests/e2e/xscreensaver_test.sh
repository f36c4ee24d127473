#!/usr/bin/env bash
# Vorlune under the real XScreenSaver daemon on a private Xvfb display, run
# as an unprivileged user (XScreenSaver runs no hacks for root):
# --xscreensaver-add lists it, selecting it runs our hack, which draws and
# ends when XScreenSaver deactivates; adding twice leaves one entry;
# --xscreensaver-remove takes it out and changes nothing else; a malformed
# file is refused and left as it was.
#   xscreensaver_test.sh NATIVE-BUILD
source "$(dirname "$0")/x11_session.sh"
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
command -v xscreensaver >/dev/null || fail "XScreenSaver is not installed (scripts/install-deps test)"

# The installed tree, readable by the user the daemon runs as.
chmod 755 "$session_dir"
prefix="$session_dir/usr"
cmake --install "$native" --prefix "$prefix" >/dev/null
home="$session_dir/home"
mkdir "$home"
if [ "$(id -u)" = 0 ]; then
  chown nobody:nogroup "$home"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" PATH="$prefix/bin:/usr/bin:/bin" "$@"; }
  user=nobody
else
  as_user() { env -i HOME="$home" DISPLAY="$DISPLAY" PATH="$prefix/bin:/usr/bin:/bin" "$@"; }
  user=$(id -un)
fi
prefs="$home/.xscreensaver"
ours_in() { grep -c 'vorlune --root' "$1" || true; }

start_display 640x480

# From no file at all: one made from XScreenSaver's defaults, ours first.
as_user vorlune --xscreensaver-add >"$session_dir/add.log" 2>&1 || fail "add: $(cat "$session_dir/add.log")"
[ "$(ours_in "$prefs")" = 1 ] || fail "after --xscreensaver-add the list holds $(ours_in "$prefs") entries of ours"
first=$(grep -m1 -n '\\n' "$prefs" | cut -d: -f1)
grep -n 'vorlune --root' "$prefs" | grep -q "^$first:" || fail "ours is not the list's first entry"
cp "$prefs" "$session_dir/once"
as_user vorlune --xscreensaver-add >/dev/null 2>&1 || fail "the second add failed"
cmp -s "$prefs" "$session_dir/once" || fail "a second --xscreensaver-add changed the file"

# The daemon lists it: selecting entry 1 runs our hack in its window.
as_user xscreensaver --no-splash --verbose >"$session_dir/daemon.log" 2>&1 &
daemon=$!
cleanups+=("kill $daemon")
wait_until 60 as_user xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon does not answer: $(tail -5 "$session_dir/daemon.log")"
wait_until 60 as_user xscreensaver-command -select 1 >/dev/null 2>&1 || fail "xscreensaver-command -select 1 failed"
hack=""
our_hack() {
  hack=$(pgrep -u "$user" -f '^vorlune --root' | head -n 1 || true)
  [ -n "$hack" ]
}
wait_until 60 our_hack || true
[ -n "$hack" ] || fail "XScreenSaver did not run our hack: $(tail -5 "$session_dir/daemon.log")"
moving root 1000 || fail "the hack's picture does not move, or is blank"
cp "$session_dir/moved.png" "$native/xscreensaver-vorlune.png"
as_user xscreensaver-command -deactivate >/dev/null 2>&1
wait_for_exit "$hack" 30 || fail "the hack did not end when XScreenSaver deactivated"

# A file of the user's own: add changes one line, remove gives it back byte
# for byte, and the previous file is kept.
cp "$here/fixtures/xscreensaver-prefs" "$prefs"
as_user vorlune --xscreensaver-add >/dev/null 2>&1 || fail "add to the user's file failed"
[ "$(diff "$here/fixtures/xscreensaver-prefs" "$prefs" | grep -c '^[<>]')" = 1 ] ||
  fail "add changed more than one line: $(diff "$here/fixtures/xscreensaver-prefs" "$prefs")"
cmp -s "$prefs.before-vorlune" "$here/fixtures/xscreensaver-prefs" || fail "the backup is not the previous file"
as_user vorlune --xscreensaver-remove >/dev/null 2>&1 || fail "remove failed"
cmp -s "$prefs" "$here/fixtures/xscreensaver-prefs" || fail "remove did not give back the file: $(diff "$here/fixtures/xscreensaver-prefs" "$prefs")"

# A file that is not XScreenSaver's: refused with one line, left untouched.
printf 'timeout: 0:10:00\nprograms: \\\n  maze --root \\n\\\n' >"$prefs"
cp "$prefs" "$session_dir/malformed"
rm -f "$prefs.before-vorlune"
set +e
as_user vorlune --xscreensaver-add >"$session_dir/out.log" 2>"$session_dir/err.log"
code=$?
set -e
[ "$code" = 1 ] || fail "a malformed file gave exit code $code"
[ "$(wc -l <"$session_dir/err.log")" = 1 ] && grep -q "^vorlune: cannot read $prefs: .*(nothing changed)" "$session_dir/err.log" ||
  fail "not one clear line: $(cat "$session_dir/err.log")"
cmp -s "$prefs" "$session_dir/malformed" || fail "the malformed file was changed"
[ ! -e "$prefs.before-vorlune" ] || fail "a backup was made of a file that was not changed"
echo "PASS: xscreensaver"
