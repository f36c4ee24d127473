#!/usr/bin/env bash
# End-to-end tests of the desktop program on a private Xvfb display.
#   desktop_test.sh CASE PATH-TO-VORLUNE
# CASE: window | window-id | root | fullscreen | settings | bad-input
source "$(dirname "$0")/x11_session.sh"

case_name=$1
vorlune=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
start_display 800x600

# run_vorlune ARGS...: starts it in the background as $vorlune_pid.
run_vorlune() {
  "$vorlune" "$@" >"$session_dir/out.log" 2>"$session_dir/err.log" &
  vorlune_pid=$!
  cleanups+=("kill -KILL $vorlune_pid")
}

# expect_exit CODE MESSAGE [SECONDS]: it must end with CODE within the time.
expect_exit() {
  wait_for_exit "$vorlune_pid" "${3:-5}" || fail "vorlune did not exit: $(cat "$session_dir/err.log")"
  local code=0
  wait "$vorlune_pid" || code=$?
  [ "$code" = "$1" ] || fail "$2 (exit code $code)"
}

# moving WINDOW: true if two captures a second apart differ and are not blank.
moving() {
  import -window "$1" "$session_dir/a.png"
  sleep 1
  import -window "$1" "$session_dir/b.png"
  [ "$(differing_pixels "$session_dir/a.png" "$session_dir/b.png")" -gt 100 ] &&
    awk "BEGIN { exit !($(mean_brightness "$session_dir/b.png") > 0.01) }"
}

# A plain X window for the saver to draw into, as XScreenSaver would make;
# its id goes to $target.
make_target() {
  xev -geometry "$1+20+20" -name vorlune-target >/dev/null 2>&1 &
  cleanups+=("kill $!")
  target=$(wait_for_window '^vorlune-target$' 10) || fail "no target window"
}

case "$case_name" in
window)
  run_vorlune --size 320x200
  id=$(wait_for_window '^Vorlune$' 20) || fail "no window titled Vorlune"
  sleep 1
  moving "$id" || fail "the window's picture does not move"
  xdotool windowsize --sync "$id" 480 200
  sleep 1
  moving "$id" || fail "no picture after resizing"
  xdotool windowfocus --sync "$id" key Escape
  expect_exit 0 "Escape did not close the window cleanly"
  run_vorlune --size 320x200 --fps
  id=$(wait_for_window '^Vorlune$' 20) || fail "no window the second time"
  sleep 2.5
  grep -q 'frames/s' "$session_dir/err.log" || fail "--fps printed no rate"
  xdotool windowfocus --sync "$id" key q
  expect_exit 0 "q did not close the window"
  ;;
window-id)
  make_target 300x200
  run_vorlune --window-id "$target"
  sleep 2
  moving "$target" || fail "nothing drawn into the given window"
  xdotool mousemove 100 100 key a  # input does not end this mode
  sleep 0.5
  kill -0 "$vorlune_pid" || fail "input ended the --window-id mode"
  # It follows the window's size: the part beyond the old size gets drawn.
  xdotool windowsize --sync "$target" 500 360
  sleep 1.5
  import -window "$target" "$session_dir/grown.png"
  convert "$session_dir/grown.png" -crop 180x140+310+210 +repage "$session_dir/corner.png"
  awk "BEGIN { exit !($(mean_brightness "$session_dir/corner.png") > 0.01) }" || fail "the grown window is not filled"
  kill -TERM "$vorlune_pid"
  expect_exit 0 "SIGTERM did not end it cleanly within a second" 1
  ;;
root)
  make_target 300x200
  XSCREENSAVER_WINDOW=$(printf '0x%x' "$target") run_vorlune -root
  sleep 2
  moving "$target" || fail "nothing drawn into XSCREENSAVER_WINDOW"
  kill -INT "$vorlune_pid"
  expect_exit 0 "SIGINT did not end it cleanly within a second" 1
  ;;
fullscreen)
  run_vorlune --fullscreen
  id=$(wait_for_window '^Vorlune$' 20) || fail "no full-screen window"
  sleep 1
  geometry=$(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$geometry" = 800x600 ] || fail "full screen is $geometry, not the screen's 800x600"
  xdotool mousemove 400 300
  sleep 0.3
  xdotool mousemove 401 301
  sleep 1
  kill -0 "$vorlune_pid" || fail "a one-pixel jitter ended full screen"
  xdotool windowfocus --sync "$id" key space
  expect_exit 0 "a key press did not end full screen"
  run_vorlune --fullscreen
  id=$(wait_for_window '^Vorlune$' 20) || fail "no full-screen window the second time"
  sleep 1
  xdotool mousemove 300 300 sleep 0.3 mousemove 360 340
  expect_exit 0 "a mouse movement did not end full screen"
  ;;
settings)
  # Escape closes and opens nothing; Return presses Donate, which runs the
  # desktop's opener (here a stand-in that notes what it was given).
  mkdir -p "$session_dir/bin"
  printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$session_dir" >"$session_dir/bin/xdg-open"
  chmod +x "$session_dir/bin/xdg-open"
  export PATH="$session_dir/bin:$PATH"
  run_vorlune --settings
  id=$(wait_for_window '^Settings$' 20) || fail "no Settings window"
  xdotool windowfocus --sync "$id" key Escape
  expect_exit 0 "Escape did not close the dialog"
  [ ! -e "$session_dir/opened" ] || fail "Escape opened $(cat "$session_dir/opened")"
  run_vorlune --settings
  id=$(wait_for_window '^Settings$' 20) || fail "no Settings window the second time: $(cat "$session_dir/err.log")"
  xdotool windowfocus --sync "$id" key Return
  expect_exit 0 "Donate did not close the dialog"
  for _ in $(seq 1 50); do [ -s "$session_dir/opened" ] && break; sleep 0.1; done
  grep -q '^https://' "$session_dir/opened" || fail "Donate opened nothing"
  ;;
bad-input)
  make_target 100x100
  check() {  # check CODE ARGS...: exit code and one line on stderr
    local want=$1
    shift
    set +e
    "$vorlune" "$@" >/dev/null 2>"$session_dir/err"
    local got=$?
    set -e
    [ "$got" = "$want" ] || fail "'$*' exited $got, not $want: $(cat "$session_dir/err")"
    [ "$(wc -l <"$session_dir/err")" = 1 ] || fail "'$*' said: $(cat "$session_dir/err")"
  }
  check 1 --window-id 0x7fffff0
  check 1 --window-id nonsense
  check 1 --window-id 0
  XSCREENSAVER_WINDOW=garbage check 1 --root
  check 2 --window-id
  check 2 --size 10
  check 2 --size 0x0
  check 2 --sparkle
  check 2 --fullscreen --root
  DISPLAY= check 1
  DISPLAY=:9999 check 1 --fullscreen
  DISPLAY= check 1 --root
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
