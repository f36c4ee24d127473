#!/usr/bin/env bash
# Full screen over several monitors, on a real X server: Xorg with the dummy
# video driver, whose RandR outputs SDL lists as displays. For each layout
# the saver's window must cover exactly the union of the monitors, every
# monitor must show the scene, and a key must end it with 0.
#   monitors_test.sh LAYOUT PATH-TO-VORLUNE
# LAYOUT: side-by-side | different-heights | three
# A layout is a list of OUTPUT:WxH+X+Y; the dummy driver's built-in modes
# (1024x768, 800x600, 640x480, ...) need no modelines.
source "$(dirname "$0")/x11_session.sh"

case_name=$1
vorlune=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
xorg=/usr/lib/xorg/Xorg
[ -x "$xorg" ] || fail "Xorg is not installed (scripts/install-deps test)"

case "$case_name" in
side-by-side) layout=(DUMMY0:1024x768+0+0 DUMMY1:1024x768+1024+0) union=2048x768+0+0 ;;
# The smaller monitor lower down: the union's height is the taller one's.
different-heights) layout=(DUMMY0:1024x768+0+0 DUMMY1:800x600+1024+168) union=1824x768+0+0 ;;
# Two in a row and one below the first: a union in both directions.
three) layout=(DUMMY0:1024x768+0+0 DUMMY1:800x600+1024+0 DUMMY2:640x480+0+768) union=1824x1248+0+0 ;;
*) fail "unknown layout $case_name" ;;
esac

# A server that adds no input devices and takes no virtual terminal, with
# room for every layout above. -noreset: without it the server resets when
# xrandr disconnects, and loses the layout.
cat >"$session_dir/xorg.conf" <<'EOF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "AutoAddGPU" "false"
  Option "AutoBindGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
  EndSubSection
EndSection
EOF
"$xorg" -displayfd 5 -config "$session_dir/xorg.conf" -noreset -nolisten tcp -novtswitch -sharevts \
  -logfile "$session_dir/xorg.log" 5>"$session_dir/display" >/dev/null 2>&1 &
cleanups+=("kill $!")
wait_until 30 test -s "$session_dir/display" || fail "Xorg did not start: $(tail -n 5 "$session_dir/xorg.log")"
export DISPLAY=":$(cat "$session_dir/display")"

# The monitors, as one xrandr call so that the screen is resized once.
arguments=()
first=1
for monitor in "${layout[@]}"; do
  output=${monitor%%:*} geometry=${monitor#*:}
  mode=${geometry%%+*} position=${geometry#*+}
  xrandr --addmode "$output" "$mode" 2>/dev/null || true  # already listed for DUMMY0
  arguments+=(--output "$output" --mode "$mode" --pos "${position/+/x}")
  [ $first = 1 ] && arguments+=(--primary) && first=0
done
xrandr "${arguments[@]}" || fail "xrandr could not set the layout"
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: ${#layout[@]}" ] ||
  fail "the server shows $(xrandr --listmonitors | head -n 1), not ${#layout[@]} monitors"

# The tower scene is held: it lights every part of the picture, where the
# smileys' scene leaves a monitor's part black for seconds at a time while
# no ball is in it (measured on render's frames of this layout), which a
# slow run under load or the sanitizers caught for the whole of its wait.
VORLUNE_HOLD_SCENE=1 "$vorlune" --fullscreen >"$session_dir/out.log" 2>"$session_dir/err.log" &
vorlune_pid=$!
cleanups+=("kill -KILL $vorlune_pid")
id=$(wait_for_window '^Vorlune$' 60) || fail "no full-screen window: $(cat "$session_dir/err.log")"

# The window's place and size, once the window manager-less server has
# mapped it where SDL asked.
covered() {
  xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}
wait_until 30 eval '[ "$(covered)" = "$union" ]' || fail "the window covers $(covered), not the monitors' union $union"

# Every monitor's part of the screen shows the scene: lit (not black) and
# detailed (not one flat colour). Frames keep coming, so wait for a drawn one.
shows_scene() {
  local stats
  timeout 10 import -window root "$session_dir/root.png" || return 1
  stats=$(convert "$session_dir/root.png" -crop "$1" +repage -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]' info:)
  awk -v s="$stats" 'BEGIN { split(s, v, " "); exit !(v[1] > 0.02 && v[2] > 0.02) }'
}
# A program that ended meanwhile (seen once under the sanitizers and load,
# before X errors stopped ending it) is told apart from one that draws badly.
for monitor in "${layout[@]}"; do
  wait_until 30 shows_scene "${monitor#*:}" ||
    fail "monitor ${monitor%%:*} (${monitor#*:}) does not show the scene; the saver $(kill -0 "$vorlune_pid" 2>/dev/null &&
      echo "runs" || echo "has ended"): $(tail -n 5 "$session_dir/err.log")"
done

xdotool windowfocus --sync "$id" key space
wait_for_exit "$vorlune_pid" 30 || fail "a key did not end full screen"
code=0
wait "$vorlune_pid" || code=$?
[ "$code" = 0 ] || fail "full screen ended with $code: $(cat "$session_dir/err.log")"
echo "PASS: $case_name"
