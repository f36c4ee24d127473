# x11_session.sh: sourced by the end-to-end tests that need a display. Starts
# a private Xvfb server, exports DISPLAY, and stops it (and anything the test
# registered) on exit.
set -euo pipefail
# The X11 tests run on X11 even when started from a Wayland session (where
# the full screen would go to the compositor instead).
unset WAYLAND_DISPLAY

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-x11.XXXXXX")
cleanups=()
on_exit() {
  local status=$?
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[$i]}" >/dev/null 2>&1 || true; done
  rm -rf "$session_dir"
  exit $status
}
trap on_exit EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_display() {
  local size=${1:-1024x768}
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$session_dir/display" 2>"$session_dir/xvfb.log" &
  local pid=$!
  cleanups+=("kill $pid")
  for _ in $(seq 1 100); do
    [ -s "$session_dir/display" ] && break
    sleep 0.1
  done
  [ -s "$session_dir/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$session_dir/display")"
}

# wait_for_window NAME-REGEX [SECONDS]: prints the window id once it exists.
wait_for_window() {
  local name=$1 limit=${2:-60} id
  for _ in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# window_tree: the listing of `xwininfo -root -tree`. A window made or
# destroyed while xwininfo walks the tree makes it fail (Bad Window, Bad
# Drawable, "Can't query window tree"); the walk is then made again, for up
# to 30 s. Read the listing whole before parsing it, so that a reader that
# stops early cannot fail the walk.
window_tree() {
  local tree deadline=$(($(date +%s) + 30))
  until tree=$(xwininfo -root -tree 2>/dev/null); do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  printf '%s\n' "$tree"
}

# wait_for_exit PID SECONDS: true once the process has ended.
wait_for_exit() {
  local pid=$1 limit=$2
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds (tried
# every tenth of a second), false if it has not within the time. Tests wait
# for what they need to see, never for a fixed time: a busy machine only
# makes them slower.
wait_until() {
  local limit=$1
  shift
  local deadline=$(($(date +%s) + limit))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# moving WINDOW [PIXELS]: waits (up to 30 s) for the window to show a new
# picture: a capture that differs from the first one in more than PIXELS
# (100) pixels and is not blank. The last capture is left in
# $session_dir/moved.png. A new picture also proves that the program went
# round its loop, and so handled any input sent before the first capture.
moving() {
  local window=$1 pixels=${2:-100}
  # import waits for ever on a window that goes away while it reads it.
  timeout 10 import -window "$window" "$session_dir/before.png" || return 1
  changed() {
    timeout 10 import -window "$window" "$session_dir/moved.png" &&
      [ "$(differing_pixels "$session_dir/before.png" "$session_dir/moved.png")" -gt "$pixels" ] &&
      awk "BEGIN { exit !($(mean_brightness "$session_dir/moved.png") > 0.01) }"
  }
  wait_until 30 changed
}

# mean_brightness FILE: the picture's mean, 0 to 1.
mean_brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# differing_pixels A B: how many pixels two pictures of one size differ in.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
