#!/usr/bin/env bash
# End-to-end tests of Vorlune.scr under Wine on a private Xvfb display.
#   wine_saver_test.sh CASE WINDOWS-BUILD-DIR [DONATE-URL]
# CASE: fullscreen | cubemap-missing | preview | bad-preview | settings | settings-commands | installer
source "$(dirname "$0")/x11_session.sh"

case_name=$1
build=$(cd "$2" && pwd)
donate_url=${3:-https://vorlune.invalid/donate}  # the build's address (VORLUNE_DONATE_URL)
scr="$build/Vorlune.scr"
[ -f "$scr" ] || fail "no $scr: build it with 'make windows'"

# A prefix of our own in the build tree, made once, quietly: no Mono or
# Gecko prompts.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
start_display 1024x768
(
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
) 9>"$build/wine-prefix.lock"
cleanups+=("wineserver -k")

# run_saver ARGS...: starts the saver in the background; its exit code goes to
# $session_dir/code.
run_saver() {
  rm -f "$session_dir/code"
  (
    set +e
    wine "$scr" "$@" >"$session_dir/saver.log" 2>&1
    echo $? >"$session_dir/code"
  ) &
  saver_pid=$!
}

# round_balls FILE HEIGHT: how many lit blobs on black are discs of a
# smiley's size: as wide as high within 18 %, filling at least 60 % of their
# box (a disc fills 78.5 %), clear of the edges, 0.08 to 0.4 of the height.
round_balls() {
  local file=$1 height=$2 size
  size=$(identify -format '%w %h' "$file")
  convert "$file" -colorspace Gray -threshold 10% -define connected-components:verbose=true \
    -define connected-components:area-threshold=15 -connected-components 8 null: |
    awk -v size="$size" -v height="$height" '
      BEGIN { split(size, s, " ") }
      $NF == "gray(255)" {
        split($2, g, /[x+]/); w = g[1]; h = g[2]; x = g[3]; y = g[4]; area = $4
        if (x > 0 && y > 0 && x + w < s[1] && y + h < s[2] && w >= 0.08 * height && h <= 0.4 * height &&
            w / h >= 0.85 && w / h <= 1.18 && area / (w * h) >= 0.6) n++
      }
      END { print n + 0 }'
}

# reg_value KEY NAME: a registry value as reg.exe shows it (64-bit view),
# or nothing when it is not there.
reg_value() {
  wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; exit }'
}
reg_key_exists() { wine reg query "$1" /reg:64 >/dev/null 2>&1; }

saver_code() {
  wait_for_exit "$saver_pid" "${1:-10}" || fail "the saver did not exit"
  cat "$session_dir/code"
}

case "$case_name" in
installer)
  # The setup program, silent, in a copy of the prefix of this run's own
  # (it changes the system folder and the registry): the saver lands where
  # the Screen Saver Settings list finds it and is the chosen one, its
  # licence in the install folder, Installed apps holds one entry, the
  # installed saver draws; the uninstaller removes
  # every file and key and gives back the saver chosen before, unless
  # another was chosen since. Installing twice, or over an older version,
  # leaves one entry and keeps the saver chosen before the first.
  setup=$(ls "$build"/Vorlune-*-setup.exe 2>/dev/null | head -n 1)
  [ -n "$setup" ] || fail "no setup program in $build (makensis from nsis)"
  version=$(basename "$setup" | sed 's/^Vorlune-\(.*\)-setup\.exe$/\1/')
  wineserver -k 2>/dev/null || true
  cp -a "$WINEPREFIX" "$session_dir/prefix"
  export WINEPREFIX="$session_dir/prefix"
  c="$WINEPREFIX/drive_c"
  desktop='HKCU\Control Panel\Desktop'
  uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlune'
  ours='C:\windows\system32\Vorlune.scr'
  wine reg delete "$desktop" /v SCRNSAVE.EXE /f /reg:64 >/dev/null 2>&1 || true
  # An older setup: the same script at another version.
  makensis -V1 -DVERSION=0.9.0 -DSCR="$scr" -DREADME="$build/src/host/win32/README.txt" \
    -DLICENSE="$build/src/host/win32/LICENSE.txt" -DICON="$build/icons/vorlune.ico" -DOUT="$session_dir/old-setup.exe" \
    "$build/src/host/win32/installer.nsi" >"$session_dir/makensis.log" 2>&1 || fail "makensis: $(cat "$session_dir/makensis.log")"

  install() { wine "$1" /S >"$session_dir/setup.log" 2>&1 || fail "$(basename "$1") /S failed: $(cat "$session_dir/setup.log")"; }
  # The uninstaller copies itself away and returns at once: wait for its work.
  uninstall() {
    wine "$c/Program Files/Vorlune/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
    wait_until 60 eval '! reg_key_exists "$uninstall" && [ ! -e "$c/Program Files/Vorlune" ]' ||
      fail "the uninstaller did not finish: $(ls "$c/Program Files/Vorlune" 2>&1)"
  }
  installed() {  # the files and keys one install makes, at version $1
    cmp -s "$c/windows/system32/Vorlune.scr" "$scr" || fail "no Vorlune.scr in the 64-bit system folder"
    [ -f "$c/Program Files/Vorlune/Uninstall.exe" ] || fail "no uninstaller"
    cmp -s "$c/Program Files/Vorlune/LICENSE.txt" "$build/src/host/win32/LICENSE.txt" || fail "no licence beside the saver"
    [ "$(reg_value "$desktop" SCRNSAVE.EXE)" = "$ours" ] || fail "the chosen saver is '$(reg_value "$desktop" SCRNSAVE.EXE)'"
    [ "$(reg_value "$uninstall" DisplayName)" = Vorlune ] || fail "Installed apps: no name"
    [ "$(reg_value "$uninstall" DisplayVersion)" = "$1" ] || fail "Installed apps: version '$(reg_value "$uninstall" DisplayVersion)', not $1"
    [ "$(reg_value "$uninstall" Publisher)" = "Vorlune developers" ] || fail "Installed apps: publisher"
    size=$(reg_value "$uninstall" EstimatedSize)
    scr_kib=$(($(stat -c %s "$scr") / 1024))
    [ $((size)) -ge "$scr_kib" ] && [ $((size)) -le $((scr_kib + 1024)) ] || fail "Installed apps: size $size KiB for a $scr_kib KiB saver"
    [ "$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /reg:64 2>/dev/null | tr -d '\r' | grep -c 'Uninstall\\Vorlune')" = 1 ] ||
      fail "Installed apps does not hold exactly one Vorlune"
  }
  removed() {  # nothing of ours left; the chosen saver is $1 (empty: none)
    [ ! -e "$c/windows/system32/Vorlune.scr" ] || fail "Vorlune.scr is left in the system folder"
    [ ! -e "$c/Program Files/Vorlune" ] || fail "the install folder is left"
    ! reg_key_exists "$uninstall" || fail "the Installed apps entry is left"
    ! reg_key_exists 'HKCU\Software\Vorlune' || fail "HKCU\Software\Vorlune is left"
    [ "$(reg_value "$desktop" SCRNSAVE.EXE)" = "$1" ] || fail "the chosen saver is '$(reg_value "$desktop" SCRNSAVE.EXE)', not '$1'"
  }

  # No saver before; installed twice: one entry, and the installed saver draws.
  install "$setup"
  install "$setup"
  installed "$version"
  saver_log="$session_dir/installed-saver.log"
  ( wine "$ours" /s >"$saver_log" 2>&1; echo $? >"$session_dir/code" ) &
  saver_pid=$!
  wait_for_window '^Vorlune$' 90 >/dev/null || fail "the installed saver shows no window"
  moving root 1000 || fail "the installed saver's picture does not move, or is blank"
  xdotool key space
  [ "$(saver_code 30)" = 0 ] || fail "a key did not end the installed saver cleanly"
  uninstall
  removed ""

  # Another saver chosen; an older version, then this one over it: one
  # entry, at this version; removing gives back the other saver.
  other='C:\windows\system32\other.scr'
  wine reg add "$desktop" /v SCRNSAVE.EXE /d "$other" /f /reg:64 >/dev/null 2>&1
  install "$session_dir/old-setup.exe"
  installed 0.9.0
  install "$setup"
  installed "$version"
  uninstall
  removed "$other"

  # A third saver chosen after installing: removing Vorlune leaves it.
  install "$setup"
  third='C:\windows\system32\third.scr'
  wine reg add "$desktop" /v SCRNSAVE.EXE /d "$third" /f /reg:64 >/dev/null 2>&1
  uninstall
  removed "$third"
  ;;
fullscreen)
  # It draws moving frames, ignores a one-pixel jitter, and ends on a larger
  # mouse movement or a key press. The saver takes the place of its first
  # mouse message as the pointer's start. Wine moves the pointer to the
  # middle of the screen as it starts (seen here: a pointer put at
  # (500, 400) beforehand is at (512, 384) once the window shows), and
  # whether the saver's first message comes before or after that depends
  # on timing; so the movements are made from where the pointer is once the
  # saver draws. A new picture after an input shows the saver has handled
  # it: Windows delivers timer messages only when no input is waiting.
  run_saver /s
  window=$(wait_for_window '^Vorlune$' 90) ||
    fail "no full-screen window (the saver $([ -e "$session_dir/code" ] && echo "ended with $(cat "$session_dir/code")" || echo "runs"))"
  geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$geometry" = 1024x768 ] || fail "the saver covers $geometry, not the whole 1024x768 screen"
  moving root 1000 || fail "the picture does not move, or is blank"
  cp "$session_dir/moved.png" "$build/wine-fullscreen.png"
  eval "$(xdotool getmouselocation --shell)"  # X and Y
  xdotool mousemove $((X + 1)) $((Y + 1))
  moving root 1000 || true  # the window may be gone: judged next
  kill -0 "$saver_pid" 2>/dev/null || fail "a one-pixel jitter from ($X, $Y) ended the saver (exit code $(saver_code))"
  xdotool mousemove $((X + 60)) $((Y + 60))
  [ "$(saver_code 30)" = 0 ] || fail "a mouse movement did not end the saver cleanly"

  run_saver -S
  wait_for_window '^Vorlune$' 90 >/dev/null || fail "no full-screen window for -S"
  moving root 1000 || fail "no picture for -S"
  xdotool key space
  [ "$(saver_code 30)" = 0 ] || fail "a key press did not end the saver cleanly"
  ;;
cubemap-missing)
  # Wine's OpenGL hides extensions named in the registry; the check is a
  # plain substring search, so every name containing the text must go.
  key='HKCU\Software\Wine\OpenGL'
  wine reg add "$key" /v DisabledExtensions /t REG_SZ /f \
    /d "GL_EXT_texture_cube_map GL_EXT_texture_cube_map_array" >/dev/null 2>&1
  cleanups+=("wine reg delete '$key' /v DisabledExtensions /f")
  run_saver /s
  box=$(wait_for_window '^Error$' 90) || fail "no error box"
  wine "$build/window_probe.exe" Error 2>&1 | tr -d '\r' >"$session_dir/probe.log" || fail "cannot read the error box"
  grep -q '^Static|GL_EXT_texture_cube_map not supported|' "$session_dir/probe.log" ||
    fail "the box does not say so: $(cat "$session_dir/probe.log")"
  grep -q '^Button|OK|1$' "$session_dir/probe.log" || fail "the box has no OK button: $(cat "$session_dir/probe.log")"
  wine "$build/window_probe.exe" --cursor | tr -d '\r' | grep -qx 'cursor showing' || fail "no pointer to answer the box with"
  import -window root "$session_dir/box.png"
  cp "$session_dir/box.png" "$build/wine-cubemap-box.png"
  xdotool windowfocus --sync "$box" key Return
  # Dismissed, it stays gone; the saver goes on, untextured, and moves.
  wait_until 30 eval '[ -z "$(xdotool search --name "^Error$" 2>/dev/null || true)" ]' || fail "the error box stays"
  moving root 1000 || fail "the picture does not move after the box (saver code $(cat "$session_dir/code" 2>/dev/null))"
  kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended when the box was dismissed (code $(cat "$session_dir/code" 2>/dev/null))"
  [ -z "$(xdotool search --name '^Error$' 2>/dev/null || true)" ] || fail "the error box came back"
  cp "$session_dir/moved.png" "$build/wine-cubemap-frames.png"
  awk "BEGIN { exit !($(mean_brightness "$session_dir/moved.png") > 0.05) }" || fail "the screen stays black after the box"
  wine "$build/window_probe.exe" --cursor | tr -d '\r' | grep -qx 'cursor hidden' || fail "the pointer shows over the saver"
  xdotool key space
  [ "$(saver_code 30)" = 0 ] || fail "a key did not end the saver cleanly"
  ;;
preview)
  # The saver draws inside parent windows of two shapes, fills each, keeps
  # the picture undistorted, and ends with its parent. The geometry is
  # judged on the smiley balls (on the default clock their first scene runs
  # from about 16 to 21 seconds after start): a sphere of radius 1 at depth
  # 10 to 20 under the 45-degree projection is a disc H / (z tan 22.5) =
  # 0.12 H to 0.24 H across, round only if the projection's aspect is the
  # window's.
  for shape in "space 152x112" "colon 300x100"; do
    set -- $shape
    form=$1 size=$2 height=${2#*x}
    wine "$build/preview_parent.exe" "$scr" "$form" 30 "$size" >"$session_dir/parent.log" 2>&1 &
    parent_pid=$!
    parent=$(wait_for_window '^Preview parent$' 60) || fail "no preview parent window"
    # Wine renders a GL child of another process's window into an off-screen
    # X window of the child's size and does not composite it into the
    # parent, so the picture is read from that surface: that it has the
    # parent's client size proves the child fills it.
    surface=""
    for _ in $(seq 1 100); do
      tree=$(window_tree) || fail "($form) the window tree cannot be read"
      surface=$(awk -v size="$size" '$2 == "(has" && $5 == "()" && index($6, size "+") == 1 { print $1; exit }' <<<"$tree")
      [ -n "$surface" ] && break
      sleep 0.1
    done
    [ -n "$surface" ] || fail "($form) no drawing surface of the parent's client size $size"
    # The world's clock starts with the saver's process, a little before its
    # surface appears: count from there, whatever the start-up took.
    started=$(date +%s.%N)
    round=0
    for at in 17 18 19; do
      while awk -v s="$started" -v now="$(date +%s.%N)" -v at="$at" 'BEGIN { exit !(now - s < at) }'; do sleep 0.1; done
      import -window "$surface" "$session_dir/preview-$at.png"
      [ "$at" = 17 ] && cp "$session_dir/preview-$at.png" "$build/wine-preview-$size.png"
      round=$((round + $(round_balls "$session_dir/preview-$at.png" "$height")))
    done
    [ "$round" -gt 0 ] || fail "($size) no round ball of the expected size: the picture is distorted or misplaced"
    awk "BEGIN { exit !($(mean_brightness "$session_dir/preview-17.png") > 0.01) }" || fail "nothing drawn in the preview ($size)"
    wait_for_exit "$parent_pid" 60 || fail "the preview parent did not finish"
    grep -q "saver exit 0" "$session_dir/parent.log" || fail "($size) $(cat "$session_dir/parent.log")"
  done
  ;;
bad-preview)
  # Malformed or dead parents end the saver at once with exit code 1 (a crash
  # would give another code, and Wine's crash dialog): a number that is no
  # window, 0, text, no handle at all, one too large, and a parent that is
  # gone by the time the saver starts. /a (password change) is not
  # supported and ends quietly.
  for args in "/p 12345" "/p 0" "/p:notawindow" "/p" "-P:99999999999999999999999"; do
    run_saver $args
    code=$(saver_code 30)
    [ "$code" = 1 ] || fail "$args exited $code, not 1"
  done
  wine "$build/preview_parent.exe" "$scr" space 0 >"$session_dir/parent.log" 2>&1 || true
  grep -q "saver exit 1" "$session_dir/parent.log" || fail "a parent gone at start-up: $(cat "$session_dir/parent.log")"
  [ -z "$(xdotool search --name '^winedbg|Program Error' 2>/dev/null || true)" ] || fail "a crash dialog appeared"
  run_saver /a
  [ "$(saver_code 30)" = 0 ] || fail "/a did not end quietly"
  ;;
settings)
  # /c, /c:HWND and no argument show the dialog; Escape closes it.
  for args in "/c" "" "/c:0" "/garbage"; do
    run_saver $args
    wine "$build/window_probe.exe" Settings >"$session_dir/probe.log" 2>&1 || fail "no Settings dialog for '$args'"
    grep -q '^Button|Donate|1001' "$session_dir/probe.log" || fail "no Donate button: $(cat "$session_dir/probe.log")"
    dialog=$(wait_for_window '^Settings$' 30) || fail "no Settings window on the display"
    xdotool windowfocus --sync "$dialog" key Escape
    [ "$(saver_code 20)" = 0 ] || fail "Escape did not close the dialog for '$args'"
  done
  ;;
settings-commands)
  # Every command of the dialog. The shell hands web addresses to Wine's
  # browser launcher, which is pointed here at a recorder of its arguments.
  opened="$session_dir/opened.txt"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$session_dir/browser.sh"
  chmod +x "$session_dir/browser.sh"
  key='HKCU\Software\Wine\WineBrowser'
  wine reg add "$key" /v Browsers /t REG_SZ /d "$session_dir/browser.sh" /f >/dev/null 2>&1
  cleanups+=("wine reg delete '$key' /v Browsers /f")
  # OK (command 1, as Enter would send with no default button) and any
  # other command do nothing: the dialog stays and nothing is opened.
  run_saver /c
  wine "$build/window_probe.exe" Settings >/dev/null 2>&1 || fail "no Settings dialog"
  for command in 1 3 1002; do
    after=$(wine "$build/window_probe.exe" --command Settings "$command" 2>/dev/null | tr -d '\r') ||
      fail "cannot send command $command"
    [ "$after" = open ] || fail "command $command, not Donate or Cancel, closed the dialog ($after)"
  done
  [ ! -e "$opened" ] || fail "a command other than Donate opened $(cat "$opened")"
  # The close box closes it and opens nothing.
  wine "$build/window_probe.exe" --close Settings >/dev/null 2>&1 || fail "cannot press the close box"
  [ "$(saver_code 20)" = 0 ] || fail "the close box did not close the dialog"
  [ ! -e "$opened" ] || fail "the close box opened $(cat "$opened")"
  # Donate opens the donation address with the shell and closes the dialog.
  run_saver /c
  dialog=$(wait_for_window '^Settings$' 30) || fail "no Settings window on the display"
  wine "$build/window_probe.exe" Settings >/dev/null 2>&1 || fail "the dialog has no controls"
  xdotool windowfocus --sync "$dialog" key space
  [ "$(saver_code 20)" = 0 ] || fail "Donate did not close the dialog"
  for _ in $(seq 1 100); do
    [ -s "$opened" ] && break
    sleep 0.1
  done
  [ "$(cat "$opened" 2>/dev/null)" = "$donate_url" ] || fail "Donate opened '$(cat "$opened" 2>/dev/null)', not $donate_url"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
