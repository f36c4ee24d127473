#!/usr/bin/env bash
# A screen saver runs because the user is away; it must never be why the
# display stays on or the session stays unlocked. On a private Xvfb display
# and a private D-Bus session bus with a stand-in for the desktop's screen
# saver service, the program runs untouched in one mode for 40 s: the X
# server's idle time (which its screen saver, DPMS and idle-based lockers
# count) must keep growing, past 35 s, and the service must get no Inhibit.
#   idle_test.sh MODE PATH-TO-VORLUNE
# MODE: window | window-id | root | fullscreen
# The test tools come from X11_IDLE and SCREENSAVER_STANDIN.
source "$(dirname "$0")/x11_session.sh"

mode=$1
vorlune=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
start_display 640x480

dbus-daemon --session --nofork --address="unix:path=$session_dir/bus" >"$session_dir/dbus.log" 2>&1 &
cleanups+=("kill $!")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_dir/bus"
wait_until 30 test -S "$session_dir/bus" || fail "no session bus: $(cat "$session_dir/dbus.log")"
"$SCREENSAVER_STANDIN" >"$session_dir/calls" 2>"$session_dir/standin.err" &
cleanups+=("kill $!")
wait_until 30 grep -qx ready "$session_dir/calls" || fail "no screen saver stand-in: $(cat "$session_dir/standin.err")"

idle_ms() { "$X11_IDLE"; }

case "$mode" in
window)
  "$vorlune" --size 320x200 2>"$session_dir/err.log" &
  vorlune_pid=$!
  drawn=$(wait_for_window '^Vorlune$' 60) || fail "no window titled Vorlune"
  ;;
fullscreen)
  "$vorlune" --fullscreen 2>"$session_dir/err.log" &
  vorlune_pid=$!
  drawn=$(wait_for_window '^Vorlune$' 60) || fail "no full-screen window"
  ;;
window-id)
  xev -geometry 300x200+20+20 -name vorlune-target >/dev/null 2>&1 &
  cleanups+=("kill $!")
  drawn=$(wait_for_window '^vorlune-target$' 30) || fail "no target window"
  "$vorlune" --window-id "$drawn" 2>"$session_dir/err.log" &
  vorlune_pid=$!
  ;;
root)
  # As the screen-saver daemons run it: the root window itself.
  "$vorlune" --root 2>"$session_dir/err.log" &
  vorlune_pid=$!
  drawn=root
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
started=$(date +%s)
cleanups+=("kill -KILL $vorlune_pid")
moving "$drawn" || fail "$mode draws nothing: $(cat "$session_dir/err.log")"

# Sampled every second for 40 s of the program's run: a reset (as a program
# that keeps the screen awake makes every 30 s) shows as a fall.
previous=$(idle_ms)
while [ $(($(date +%s) - started)) -lt 40 ]; do
  kill -0 "$vorlune_pid" 2>/dev/null || fail "$mode ended by itself: $(cat "$session_dir/err.log")"
  sleep 1
  now=$(idle_ms)
  [ "$now" -ge "$previous" ] || fail "$mode reset the server's idle time: ${previous} ms, then ${now} ms"
  previous=$now
done
[ "$previous" -ge 35000 ] || fail "the idle time is only ${previous} ms after 40 s"

kill -TERM "$vorlune_pid"
wait_for_exit "$vorlune_pid" 30 || fail "$mode did not end on SIGTERM"
! grep -q 'ScreenSaver.Inhibit' "$session_dir/calls" || fail "$mode asked the desktop's screen saver service to inhibit: $(grep -v ready "$session_dir/calls" | tr '\n' ' ')"
# The stand-in does record calls: one of ours must show up.
gdbus call --session --dest org.freedesktop.ScreenSaver --object-path /org/freedesktop/ScreenSaver \
  --method org.freedesktop.ScreenSaver.GetActive >/dev/null || fail "the stand-in did not answer"
wait_until 30 grep -qx 'org.freedesktop.ScreenSaver.GetActive' "$session_dir/calls" || fail "the stand-in records no calls"
echo "PASS: $mode"
