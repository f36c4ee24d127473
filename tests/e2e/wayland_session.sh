# wayland_session.sh: sourced by the Wayland tests. Starts a private headless
# sway (Debian's, with its software renderer and no input devices: the
# tests bring their own virtual ones), as an unprivileged user, since sway
# refuses to run as root, in a runtime folder of its own; exports
# XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK for the clients, which run
# as the test's own user. The X11 session's helpers (wait_until, fail,
# clean-up on exit) come with it.
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

# start_sway [xwayland]: the compositor with one output, HEADLESS-1; with
# "xwayland" it also runs an X server for X11 clients, whose name it
# exports as DISPLAY. sway runs as the unprivileged "nobody", an account
# every Debian system has (XWayland lets in clients of its user by name).
start_sway() {
  local uid
  uid=$(id -u nobody) || fail "no user nobody to run sway"
  chmod 711 "$session_dir"
  local runtime
  runtime=$(mktemp -d "$session_dir/runtime.XXXXXX")  # mode 700
  chown "$uid:$(id -g nobody)" "$runtime"
  if [ "${1:-}" = xwayland ]; then
    echo "xwayland enable" >"$session_dir/sway.conf"
  else
    echo "xwayland disable" >"$session_dir/sway.conf"
  fi
  chmod 644 "$session_dir/sway.conf"
  setpriv --reuid="$uid" --regid="$(id -g nobody)" --clear-groups env -i PATH=/usr/bin:/bin HOME="$runtime" \
    XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$session_dir/sway.conf" >"$session_dir/sway.log" 2>&1 &
  sway_pid=$!
  cleanups+=("kill $sway_pid")
  sway_ready() { compgen -G "$runtime/sway-ipc.*" >/dev/null && compgen -G "$runtime/wayland-[0-9]" >/dev/null; }
  wait_until 60 sway_ready || fail "sway did not start: $(tail -n 3 "$session_dir/sway.log")"
  export XDG_RUNTIME_DIR=$runtime
  WAYLAND_DISPLAY=$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)")
  SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*" | head -n 1)
  export WAYLAND_DISPLAY SWAYSOCK
  unset DISPLAY
  if [ "${1:-}" = xwayland ]; then
    # sway listens for X clients on a socket of its user's and starts
    # XWayland at the first; XWayland lets in only its own user, so that
    # user lets the test's in.
    x_socket() { find /tmp/.X11-unix -maxdepth 1 -user "$uid" -name 'X*' | head -n 1; }
    wait_until 60 eval '[ -n "$(x_socket)" ]' || fail "sway offers no X server"
    DISPLAY=:$(basename "$(x_socket)" | tr -d X)
    export DISPLAY
    setpriv --reuid="$uid" --regid="$(id -g nobody)" --clear-groups env DISPLAY="$DISPLAY" HOME="$runtime" \
      xhost "+si:localuser:$(id -un)" >/dev/null || fail "sway's X server does not answer"
  fi
  wait_until 30 swaymsg -t get_outputs >/dev/null 2>&1 || fail "sway does not answer"
}

# set_outputs WxH...: the outputs, side by side from the left with their
# tops aligned, named HEADLESS-1, HEADLESS-2, ...
set_outputs() {
  local n=0 x=0 size
  for size in "$@"; do
    n=$((n + 1))
    [ "$n" -eq 1 ] || swaymsg create_output >/dev/null
    swaymsg output "HEADLESS-$n" mode "$size" pos "$x" 0 >/dev/null || fail "cannot set output HEADLESS-$n"
    x=$((x + ${size%x*}))
  done
}

# shows_scene FILE: the picture is lit and not flat (a black or single-colour
# output fails).
shows_scene() {
  local stats
  stats=$(convert "$1" -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]' info:) || return 1
  awk -v m="${stats% *}" -v s="${stats#* }" 'BEGIN { exit !(m > 0.02 && s > 0.03) }'
}

# output_shows_scene NAME: a capture of the output (left in
# $session_dir/NAME.png) shows the scene.
output_shows_scene() { grim -o "$1" "$session_dir/$1.png" 2>/dev/null && shows_scene "$session_dir/$1.png"; }

# frame_lines: how many "frames/s" lines the saver (run with --fps, its
# stderr in $session_dir/saver.log) has written. Two more of them mean it
# went round its loop, and so handled every event sent before.
frame_lines() { grep -c 'frames/s' "$session_dir/saver.log" || true; }
two_more_frame_lines() {
  local from
  from=$(frame_lines)
  wait_until 30 eval '[ "$(frame_lines)" -ge '"$((from + 2))"' ]'
}
