#!/usr/bin/env bash
# The saver's full screen in a Wayland session, on a real compositor
# (headless sway) with virtual input and real screenshots (grim).
#   wayland_test.sh CASE VORLUNE VIRTUAL_POINTER
# Cases:
#   two-outputs  two outputs of different sizes both show the scene, and the
#                picture runs on across the seam between them
#   gles         the same with --renderer gles
#   toplevels    full-screen toplevels where there is no layer shell
#   key          a key ends it with exit code 0
#   pointer      the pointer moved 4 pixels and back (jitter) leaves it;
#                one pixel more ends it with exit code 0
#   button       a button ends it with exit code 0
#   output-added an output added while it runs gets covered
#   sigterm      SIGTERM ends it with exit code 0
#   compositor-gone  the compositor going away ends it with one line, code 1
#   idle         the session's idle daemon starts it, goes on counting idle
#                time while it shows (no inhibitor), sees the key that ends
#                it, and starts it again after the next idle period
#   window       the window mode in a Wayland session: on XWayland, a key
#                held while the focus leaves and comes back does no harm
#   no-x         the window mode without an X server, and the full screen
#                without a compositor: one line, code 1
set -euo pipefail
case_name=$1 vorlune=$2 virtual_pointer=${3:-}
source "$(dirname "$0")/wayland_session.sh"

# start_saver ARGS...: the saver, its stderr in $session_dir/saver.log.
start_saver() {
  "$vorlune" "$@" 2>"$session_dir/saver.log" &
  saver=$!
  cleanups+=("kill $saver")
}

# ended_with CODE: the saver has ended (within 30 s) with exit code CODE.
ended_with() {
  local want=$1 code=0
  wait_for_exit "$saver" 30 || fail "the saver is still running"
  wait "$saver" || code=$?
  [ "$code" -eq "$want" ] || fail "exit code $code, not $want; stderr: $(cat "$session_dir/saver.log")"
}

# press_until_gone: Escape from a virtual keyboard until the saver ends. The
# first presses can come before the saver has bound the keyboard that the
# virtual one adds to the seat, so they are repeated.
press_until_gone() {
  local deadline=$(($(date +%s) + 30))
  while kill -0 "$saver" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    wtype -s 300 -k Escape 2>/dev/null || true
  done
}

# seam_continues FILE X HEIGHT: in a capture of the whole layout, the columns
# either side of x = X (the seam), over rows 0 to HEIGHT - 1, go together
# as neighbouring columns inside the left output do: the correlation of
# their grey levels is at least 0.6 of that of two neighbours inside, and
# above 0.4. Unrelated columns (an output showing some other part
# of the picture, or a picture of its own) correlate near 0.
seam_continues() {
  local file=$1 x=$2 height=$3
  column() { convert "$file" -crop "1x${height}+$1+0" +repage -colorspace Gray -depth 8 txt:- |
    awk -F'[()]' 'NR > 1 { split($2, v, ","); print v[1] + 0 }'; }
  correlation() { paste <(column "$1") <(column "$2") | awk '
    { n++; sx += $1; sy += $2; sxx += $1 * $1; syy += $2 * $2; sxy += $1 * $2 }
    END { vx = sxx - sx * sx / n; vy = syy - sy * sy / n
          print (vx > 0 && vy > 0) ? (sxy - sx * sy / n) / sqrt(vx * vy) : 0 }'; }
  local inside seam
  inside=$(correlation $((x - 2)) $((x - 1)))
  seam=$(correlation $((x - 1)) "$x")
  echo "column correlations: inside the left output $inside, at the seam $seam"
  awk -v i="$inside" -v s="$seam" 'BEGIN { exit !(s >= 0.6 * i && s > 0.4) }'
}

case $case_name in
two-outputs | gles | toplevels)
  start_sway
  set_outputs 800x600 640x480
  extra=()
  [ "$case_name" = gles ] && extra=(--renderer gles)
  [ "$case_name" = toplevels ] && export VORLUNE_WAYLAND_SHELL=xdg
  start_saver --fullscreen "${extra[@]}"
  wait_until 60 output_shows_scene HEADLESS-1 || fail "HEADLESS-1 does not show the scene"
  wait_until 60 output_shows_scene HEADLESS-2 || fail "HEADLESS-2 does not show the scene"
  [ "$(identify -format %wx%h "$session_dir/HEADLESS-2.png")" = 640x480 ] || fail "HEADLESS-2 is not covered whole"
  if [ "$case_name" = toplevels ]; then
    # sway shows each output's full-screen toplevel on its own schedule, so
    # the two can be frames apart (seen: the left one a third of a second
    # behind): the seam is checked on the layer surfaces; here each output
    # must keep moving.
    for output in HEADLESS-1 HEADLESS-2; do
      cp "$session_dir/$output.png" "$session_dir/$output-first.png"
      moved() { output_shows_scene "$1" &&
        [ "$(differing_pixels "$session_dir/$1-first.png" "$session_dir/$1.png")" -gt 1000 ]; }
      wait_until 30 moved "$output" || fail "$output does not move"
    done
    press_until_gone
    ended_with 0
    echo "PASS: wayland $case_name"
    exit 0
  fi
  # Captures of the whole layout with the saver stopped, so that both
  # outputs hold the same frame: grim reads the outputs one after the other
  # and a frame could come in between. It can still be stopped between two
  # outputs' swaps, and a fade to white flattens a capture: the seam must
  # hold in most of seven captures. Two columns that do not belong together
  # were seen to pass 1 time in 60, never in most of seven.
  held=0
  for _ in 1 2 3 4 5 6 7; do
    kill -STOP "$saver"
    grim "$session_dir/layout.png" || fail "grim cannot capture the layout"
    kill -CONT "$saver"
    if seam_continues "$session_dir/layout.png" 800 480; then held=$((held + 1)); fi
  done
  [ "$held" -ge 4 ] || fail "the picture does not run on across the seam (held in $held of 7 captures)"
  [ -z "${KEEP_CAPTURE:-}" ] || cp "$session_dir/layout.png" "$KEEP_CAPTURE"
  press_until_gone
  ended_with 0
  ;;
key)
  start_sway
  start_saver --fullscreen
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  press_until_gone
  ended_with 0
  ;;
pointer | button)
  start_sway
  set_outputs 800x600 640x480
  mkfifo "$session_dir/pointer-commands"
  "$virtual_pointer" <"$session_dir/pointer-commands" >"$session_dir/pointer.log" &
  cleanups+=("kill $!")
  exec 7>"$session_dir/pointer-commands"
  answered=0
  # pointer COMMAND: sends it and waits for the compositor to have taken it.
  pointer() {
    echo "$1" >&7
    answered=$((answered + 1))
    wait_until 30 eval '[ "$(grep -c "^ok" "$session_dir/pointer.log")" -ge '"$answered"' ]' ||
      fail "the virtual pointer did not take '$1'"
  }
  # The pointer rests at (400, 300) on the left output before the saver
  # starts: where the saver first sees it.
  pointer "to 400 300 1440 600"
  start_saver --fullscreen --fps
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  two_more_frame_lines || fail "the saver does not run"
  if [ "$case_name" = button ]; then
    deadline=$(($(date +%s) + 30))
    while kill -0 "$saver" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do pointer button; done
    ended_with 0
  else
    pointer "to 400 300 1440 600"
    for step in "1 0" "1 0" "1 0" "1 0" "-1 0" "1 0" "0 1" "0 -1"; do pointer "move $step"; done
    two_more_frame_lines && kill -0 "$saver" 2>/dev/null || fail "the saver ended (or stalled) on pointer travel of 4 pixels"
    pointer "move 1 0"
    ended_with 0
  fi
  ;;
output-added)
  start_sway
  set_outputs 800x600
  start_saver --fullscreen --fps
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  swaymsg create_output >/dev/null
  swaymsg output HEADLESS-2 mode 640x480 pos 800 0 >/dev/null
  wait_until 60 output_shows_scene HEADLESS-2 || fail "the added output HEADLESS-2 is not covered"
  kill -0 "$saver" 2>/dev/null || fail "the saver ended when an output was added"
  # Disabled, the output's global goes: the saver drops its surface.
  swaymsg output HEADLESS-2 disable >/dev/null || fail "cannot disable HEADLESS-2"
  wait_until 60 output_shows_scene HEADLESS-1 || fail "HEADLESS-1 no longer shows the scene once HEADLESS-2 went"
  two_more_frame_lines || fail "the saver stopped drawing when an output was taken away"
  kill -0 "$saver" 2>/dev/null || fail "the saver ended when an output was taken away"
  press_until_gone
  ended_with 0
  ;;
sigterm)
  start_sway
  start_saver --fullscreen
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  kill -TERM "$saver"
  ended_with 0
  ;;
compositor-gone)
  start_sway
  start_saver --fullscreen
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  kill -KILL "$sway_pid"
  ended_with 1
  [ "$(wc -l <"$session_dir/saver.log")" -eq 1 ] || fail "not one line: $(cat "$session_dir/saver.log")"
  grep -q "^vorlune: the Wayland compositor went away$" "$session_dir/saver.log" ||
    fail "says: $(cat "$session_dir/saver.log")"
  ;;
idle)
  start_sway
  # The daemon runs the saver through this, which notes each start and how
  # it ended.
  cat >"$session_dir/start-saver" <<END
#!/bin/sh
"$vorlune" --fullscreen 2>>"$session_dir/saver.log" &
echo "start \$!" >>"$session_dir/starts"
wait \$!
echo "exit \$?" >>"$session_dir/starts"
END
  chmod +x "$session_dir/start-saver"
  touch "$session_dir/starts" "$session_dir/watch"
  swayidle -w timeout 2 "$session_dir/start-saver" >/dev/null 2>&1 &
  cleanups+=("kill $!" "pkill -f -x '$vorlune --fullscreen'")
  # A second watcher of the session's idle time, as a locker's daemon
  # would be: it must hear the session go idle while the saver shows, and
  # come back with the key that ends it.
  swayidle timeout 5 "echo idle >>$session_dir/watch" resume "echo back >>$session_dir/watch" >/dev/null 2>&1 &
  cleanups+=("kill $!")
  starts() { grep -c '^start' "$session_dir/starts" || true; }
  wait_until 60 eval '[ "$(starts)" -ge 1 ]' || fail "the idle daemon did not start the saver"
  saver=$(awk '/^start/ { print $2; exit }' "$session_dir/starts")
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the saver does not show"
  wait_until 60 grep -q idle "$session_dir/watch" || fail "the session never went idle while the saver showed"
  kill -0 "$saver" 2>/dev/null || fail "the saver ended by itself: $(cat "$session_dir/saver.log")"
  press_until_gone
  wait_until 30 grep -q "^exit 0" "$session_dir/starts" ||
    fail "the saver did not end with code 0: $(cat "$session_dir/starts" "$session_dir/saver.log")"
  wait_until 30 grep -q back "$session_dir/watch" || fail "the session did not see the user come back"
  wait_until 60 eval '[ "$(starts)" -ge 2 ]' || fail "the idle daemon did not start the saver again"
  ;;
window)
  start_sway xwayland
  start_saver --fps
  wait_until 60 output_shows_scene HEADLESS-1 || fail "the window does not show: $(cat "$session_dir/saver.log" "$session_dir/sway.log" | tail -n 20)"
  # The full screen covers the window and takes the keyboard; a key pressed
  # and held ends it, and the keyboard comes back to the window with the
  # key still down.
  "$vorlune" --fullscreen 2>"$session_dir/overlay.log" &
  overlay=$!
  cleanups+=("kill $overlay")
  wait_until 60 eval '[ "$(grep -c "frames/s" "$session_dir/saver.log")" -ge 1 ]' || fail "the window does not run"
  deadline=$(($(date +%s) + 30))
  while kill -0 "$overlay" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    wtype -s 300 -P a -s 1000 -p a 2>/dev/null || true
  done
  kill -0 "$overlay" 2>/dev/null && fail "the full screen over the window did not end on a key"
  # And a key held while the focus goes to an empty workspace and back.
  wtype -s 300 -P b -s 3000 -p b &
  holder=$!
  cleanups+=("kill $holder")
  wait_until 30 eval 'swaymsg -t get_inputs | grep -q "\"keyboard\""' || fail "no virtual keyboard"
  swaymsg workspace 2 >/dev/null
  swaymsg workspace 1 >/dev/null
  wait "$holder" || true
  two_more_frame_lines || fail "the window stopped drawing: $(cat "$session_dir/saver.log")"
  kill -0 "$saver" 2>/dev/null || fail "the window mode ended: $(cat "$session_dir/saver.log")"
  press_until_gone
  ended_with 0
  ;;
no-x)
  start_sway
  # A compositor that is not there: one line, code 1.
  code=0
  WAYLAND_DISPLAY=wayland-absent timeout 30 "$vorlune" --fullscreen >/dev/null 2>"$session_dir/err" || code=$?
  [ "$code" -eq 1 ] && [ "$(wc -l <"$session_dir/err")" -eq 1 ] &&
    grep -q "^vorlune: cannot connect to the Wayland compositor wayland-absent" "$session_dir/err" ||
    fail "with no compositor: exit code $code, said: $(cat "$session_dir/err")"
  for mode in "" --settings; do
    code=0
    timeout 30 "$vorlune" $mode >/dev/null 2>"$session_dir/err" || code=$?
    [ "$code" -eq 1 ] || fail "'vorlune $mode' exited $code, not 1: $(cat "$session_dir/err")"
    [ "$(wc -l <"$session_dir/err")" -eq 1 ] && grep -q "^vorlune: no X display" "$session_dir/err" ||
      fail "'vorlune $mode' said: $(cat "$session_dir/err")"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: wayland $case_name"
