#!/usr/bin/env bash
# End-to-end tests of the desktop program on a private Xvfb display.
#   desktop_test.sh CASE PATH-TO-VORLUNE
# CASE: window | window-id | window-id-visual | window-id-destroyed | root |
#       root-no-cube-map | fullscreen | settings | bad-input | x-error, and window-gles
#       and root-gles: the window and root cases with the shader renderer
# The cases that need them find the test tools in X11_TARGET (a window with
# a chosen GL visual), HIDE_CUBE_MAP and X_ERROR (preload libraries).
source "$(dirname "$0")/x11_session.sh"

case_name=$1
renderer=()
if [[ $case_name == *-gles ]]; then
  case_name=${case_name%-gles}
  renderer=(--renderer gles)
fi
vorlune=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
start_display 800x600

# run_vorlune ARGS...: starts it in the background as $vorlune_pid.
run_vorlune() {
  "$vorlune" "$@" ${renderer[@]+"${renderer[@]}"} >"$session_dir/out.log" 2>"$session_dir/err.log" &
  vorlune_pid=$!
  cleanups+=("kill -KILL $vorlune_pid")
}

# expect_exit CODE MESSAGE: it must end, with CODE. The deadline only stops
# a hung program; how soon it ends on a loaded machine is not judged.
expect_exit() {
  wait_for_exit "$vorlune_pid" 30 || fail "vorlune did not exit: $(cat "$session_dir/err.log")"
  local code=0
  wait "$vorlune_pid" || code=$?
  [ "$code" = "$1" ] || fail "$2 (exit code $code; it said: $(tail -n 3 "$session_dir/err.log" | tr '\n' ' '))"
}

# framed WINDOW WIDTH HEIGHT: true if the tower picture fills the window the
# right way up and undistorted: in the top sixth, towers (lit) at both
# sides and the dark aisle between them in the middle, which holds only if
# the viewport and the projection follow the window's size.
framed() {
  local w=$2 h=$3 left right middle
  import -window "$1" "$session_dir/framed.png"
  region() { convert "$session_dir/framed.png" -crop "$1" +repage -colorspace Gray -format '%[fx:mean]' info:; }
  left=$(region "$((w / 5))x$((h / 6))+0+0")
  right=$(region "$((w / 5))x$((h / 6))+$((w - w / 5))+0")
  middle=$(region "$((w / 10))x$((h / 6))+$((w / 2 - w / 20))+0")
  awk -v l="$left" -v r="$right" -v m="$middle" 'BEGIN { exit !(l > 0.04 && r > 0.04 && m < 0.5 * (l < r ? l : r)) }'
}

# window_named NAME: true if a window has that exact title. SDL's message
# box titles itself in UTF-8 only, which xdotool cannot match.
window_named() {
  local tree
  tree=$(window_tree) && grep -qF "\"$1\": " <<<"$tree"
}

# A plain X window for the saver to draw into, as XScreenSaver would make;
# its id goes to $target.
make_target() {
  xev -geometry "$1+20+20" -name vorlune-target >/dev/null 2>&1 &
  cleanups+=("kill $!")
  target=$(wait_for_window '^vorlune-target$' 30) || fail "no target window"
}

case "$case_name" in
window)
  run_vorlune --size 320x200
  id=$(wait_for_window '^Vorlune$' 60) || fail "no window titled Vorlune"
  moving "$id" || fail "the window's picture does not move"
  # The world's first tower scene lasts 16 s from the start; a machine slow
  # enough to open the window later shows the smileys first, and the towers
  # again after them.
  wait_until 30 framed "$id" 320 200 || fail "the picture is not the aisle between towers"
  xdotool windowsize --sync "$id" 480 300
  moving "$id" || fail "no picture after resizing"
  wait_until 30 framed "$id" 480 300 || fail "after resizing the picture does not fill the window undistorted"
  xdotool windowfocus --sync "$id" key Escape
  expect_exit 0 "Escape did not close the window cleanly"
  run_vorlune --size 320x200 --fps
  id=$(wait_for_window '^Vorlune$' 60) || fail "no window the second time"
  wait_until 30 grep -q 'frames/s' "$session_dir/err.log" || fail "--fps printed no rate"
  xdotool windowfocus --sync "$id" key q
  expect_exit 0 "q did not close the window"
  ;;
x-error)
  # An X error on the program's connection while it draws (x_error.c) is
  # no reason to end: it goes on drawing, and q still ends it with 0.
  LD_PRELOAD=$X_ERROR run_vorlune --size 320x200
  id=$(wait_for_window '^Vorlune$' 60) || fail "no window titled Vorlune"
  moving "$id" || fail "the picture does not move after the X error ($(cat "$session_dir/err.log"))"
  xdotool windowfocus --sync "$id" key q
  expect_exit 0 "q did not close the window"
  ;;
window-id)
  make_target 300x200
  run_vorlune --window-id "$target"
  moving "$target" || fail "nothing drawn into the given window"
  xdotool mousemove 100 100 key a  # input does not end this mode
  moving "$target" || fail "no picture after the input"
  kill -0 "$vorlune_pid" || fail "input ended the --window-id mode"
  # It follows the window's size: the part beyond the old size gets drawn.
  xdotool windowsize --sync "$target" 500 360
  corner_filled() {
    import -window "$target" "$session_dir/grown.png" &&
      convert "$session_dir/grown.png" -crop 180x140+310+210 +repage "$session_dir/corner.png" &&
      awk "BEGIN { exit !($(mean_brightness "$session_dir/corner.png") > 0.01) }"
  }
  wait_until 30 corner_filled || fail "the grown window is not filled"
  kill -TERM "$vorlune_pid"
  expect_exit 0 "SIGTERM did not end it cleanly"
  ;;
window-id-visual)
  # A window whose visual lacks a depth buffer or a double buffer cannot
  # show the saver: one clear line and exit 1, not a wrong picture.
  for visual in no-depth single-buffer; do
    "$X11_TARGET" "$visual" >"$session_dir/target" 2>"$session_dir/target.err" &
    cleanups+=("kill $!")
    wait_until 30 test -s "$session_dir/target" || fail "no $visual window: $(cat "$session_dir/target.err")"
    run_vorlune --window-id "$(cat "$session_dir/target")"
    expect_exit 1 "a $visual window was taken"
    [ "$(wc -l <"$session_dir/err.log")" = 1 ] || fail "not one line: $(cat "$session_dir/err.log")"
    case $visual in
    no-depth) grep -q "^vorlune: the window's visual has a depth buffer of 0 bits" "$session_dir/err.log" ;;
    single-buffer) grep -q "^vorlune: the window's visual has no double buffer" "$session_dir/err.log" ;;
    esac || fail "unclear: $(cat "$session_dir/err.log")"
    rm -f "$session_dir/target"
  done
  ;;
window-id-destroyed)
  # The handed-over window destroyed under a running saver: a clean end.
  xev -geometry 300x200+20+20 -name vorlune-target >/dev/null 2>&1 &
  owner=$!
  target=$(wait_for_window '^vorlune-target$' 30) || fail "no target window"
  run_vorlune --window-id "$target"
  moving "$target" || fail "nothing drawn into the given window"
  kill "$owner"  # its client gone, X destroys the window
  expect_exit 0 "the saver did not end cleanly when its window was destroyed"
  ;;
root-no-cube-map)
  # With cube maps hidden from the GL, the hack modes say so on stderr and
  # go on drawing, untextured, with no box for nobody to answer; a signal
  # still ends them at once. Window mode keeps the box.
  make_target 300x200
  XSCREENSAVER_WINDOW=$target LD_PRELOAD=$HIDE_CUBE_MAP run_vorlune --root
  moving "$target" || fail "nothing drawn after the failed check"
  [ "$(cat "$session_dir/err.log")" = "vorlune: GL_EXT_texture_cube_map not supported" ] ||
    fail "stderr: $(cat "$session_dir/err.log")"
  ! window_named Error || fail "a message box opened in a hack mode"
  kill -TERM "$vorlune_pid"
  expect_exit 0 "SIGTERM did not end it"
  LD_PRELOAD=$HIDE_CUBE_MAP run_vorlune --size 320x200
  wait_until 30 window_named Error || fail "window mode showed no error box"
  ;;
root)
  make_target 300x200
  XSCREENSAVER_WINDOW=$(printf '0x%x' "$target") run_vorlune -root
  moving "$target" || fail "nothing drawn into XSCREENSAVER_WINDOW"
  # The saver loads no codec library: only `vorlune record` needs one.
  codecs=$(grep -oE '/lib(avcodec|avformat|avutil|swscale|swresample)[^ ]*' "/proc/$vorlune_pid/maps" | sort -u || true)
  [ -z "$codecs" ] || fail "the hack maps $(echo $codecs)"
  kill -INT "$vorlune_pid"
  expect_exit 0 "SIGINT did not end it cleanly"
  ;;
fullscreen)
  # The pointer is where the test wants it before the saver starts, so that
  # the first place the saver sees it is known; a new picture after each
  # input shows that the saver has handled it.
  xdotool mousemove 400 300
  run_vorlune --fullscreen
  id=$(wait_for_window '^Vorlune$' 60) || fail "no full-screen window"
  geometry() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
  wait_until 30 eval '[ "$(geometry)" = 800x600 ]' || fail "full screen is $(geometry), not the screen's 800x600"
  moving "$id" || fail "full screen draws nothing"
  xdotool mousemove 401 301
  if ! moving "$id"; then
    kill -0 "$vorlune_pid" 2>/dev/null || fail "a one-pixel jitter ended full screen"
    fail "no picture after a one-pixel jitter"
  fi
  kill -0 "$vorlune_pid" 2>/dev/null || fail "a one-pixel jitter ended full screen"
  xdotool windowfocus --sync "$id" key space
  expect_exit 0 "a key press did not end full screen"
  xdotool mousemove 300 300
  run_vorlune --fullscreen
  id=$(wait_for_window '^Vorlune$' 60) || fail "no full-screen window the second time"
  moving "$id" || fail "full screen draws nothing the second time"
  xdotool mousemove 360 340
  expect_exit 0 "a mouse movement did not end full screen"
  # Another window raised over it takes the focus, which ends it.
  run_vorlune --fullscreen
  id=$(wait_for_window '^Vorlune$' 60) || fail "no full-screen window the third time"
  xdotool windowfocus --sync "$id"
  moving "$id" || fail "full screen draws nothing the third time"
  kill -0 "$vorlune_pid" || fail "full screen ended on getting the focus"
  xev -geometry 200x100+50+50 -name vorlune-other >/dev/null 2>&1 &
  cleanups+=("kill $!")
  other=$(wait_for_window '^vorlune-other$' 30) || fail "no other window"
  xdotool windowraise "$other" windowfocus --sync "$other"
  expect_exit 0 "losing the focus did not end full screen"
  ;;
settings)
  # Escape closes and opens nothing; Return presses Donate, which runs the
  # desktop's opener (here a stand-in that notes what it was given).
  mkdir -p "$session_dir/bin"
  printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$session_dir" >"$session_dir/bin/xdg-open"
  chmod +x "$session_dir/bin/xdg-open"
  export PATH="$session_dir/bin:$PATH"
  run_vorlune --settings
  id=$(wait_for_window '^Settings$' 60) || fail "no Settings window"
  xdotool windowfocus --sync "$id" key Escape
  expect_exit 0 "Escape did not close the dialog"
  [ ! -e "$session_dir/opened" ] || fail "Escape opened $(cat "$session_dir/opened")"
  run_vorlune --settings
  id=$(wait_for_window '^Settings$' 60) || fail "no Settings window the second time: $(cat "$session_dir/err.log")"
  xdotool windowfocus --sync "$id" key Return
  expect_exit 0 "Donate did not close the dialog"
  wait_until 30 test -s "$session_dir/opened" || fail "Donate opened nothing"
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
  # A malformed id is a usage error, found before the display is looked at.
  check 2 --window-id nonsense
  check 2 --window-id 0
  XSCREENSAVER_WINDOW=garbage check 2 --root
  DISPLAY= check 2 --window-id nonsense
  DISPLAY= XSCREENSAVER_WINDOW=0xZZ check 2 --root
  check 2 --window-id
  check 2 --size 10
  check 2 --size 0x0
  check 2 --sparkle
  check 2 --fullscreen --root
  DISPLAY= check 1
  DISPLAY=:9999 check 1 --fullscreen
  DISPLAY= check 1 --root
  check 2 --renderer vulkan
  check 2 --renderer
  # Where OpenGL ES 3.0 cannot be had (Mesa told to offer 2.0 at most).
  MESA_GLES_VERSION_OVERRIDE=2.0 check 1 --renderer gles
  grep -q '^vorlune: OpenGL ES 3.0 is not available' "$session_dir/err" || fail "without ES 3.0: $(cat "$session_dir/err")"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
