#!/usr/bin/env bash
# The icon artgen drew, read back by other programs' decoders (ImageMagick's
# for the PNGs, icoutils' for the .ico): every size of the icon theme, each
# with transparency; the .ico holds the same pictures from 16 to 256
# pixels; and at every size it shows what we drew: a bright blue glass
# tower in the middle of a dark tile with clear corners.
#   icon_test.sh ICON-FOLDER
set -euo pipefail
icons=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# pixel FILE X Y: "R G B A" at (X, Y), 0-255 each.
pixel() {
  convert "$1" -format "%[fx:int(255*u.p{$2,$3}.r+0.5)] %[fx:int(255*u.p{$2,$3}.g+0.5)] %[fx:int(255*u.p{$2,$3}.b+0.5)] %[fx:int(255*u.p{$2,$3}.a+0.5)]" info:
}
# mean FILE X0 Y0 W H: "R G B LUMA", the mean colour and brightness (0-255)
# of a rectangle, over black.
mean() {
  local r g b
  read -r r g b <<<"$(convert "$1" -background black -alpha remove -crop "$4x$5+$2+$3" +repage \
    -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]' info:)"
  echo "$r $g $b $(((299 * r + 587 * g + 114 * b) / 1000))"
}

for size in 16 24 32 48 64 128 256 512; do
  png="$icons/vorlune-$size.png"
  [ -s "$png" ] || fail "no $png"
  read -r w h alpha <<<"$(identify -format '%w %h %A\n' "$png")"
  [ "$w x $h" = "$size x $size" ] || fail "vorlune-$size.png is ${w}x$h"
  [[ $alpha =~ ^([Bb]lend|True)$ ]] || fail "vorlune-$size.png has no alpha channel ($alpha)"

  # The corners lie outside the rounded tile.
  read -r _ _ _ a <<<"$(pixel "$png" 0 0)"
  [ "$a" -lt 64 ] || fail "vorlune-$size.png: the top left corner is opaque ($a)"
  # The tower's front (its middle, from a quarter to three fifths down):
  # bright blue glass with its read-out rows, bluer than red; the sky
  # beside it dark; the tower standing out of it.
  read -r r g b tower <<<"$(mean "$png" $((size * 40 / 100)) $((size / 4)) $((size * 15 / 100 + 1)) $((size * 35 / 100)))"
  [ "$b" -ge 120 ] && [ "$b" -ge $((r + 50)) ] ||
    fail "vorlune-$size.png: the tower's front is ($r, $g, $b) on average, not bright blue glass"
  read -r _ _ _ sky <<<"$(mean "$png" $((size * 8 / 100)) $((size / 4)) $((size * 15 / 100 + 1)) $((size * 20 / 100)))"
  [ "$sky" -le 50 ] || fail "vorlune-$size.png: the sky is not dark (mean $sky)"
  [ "$tower" -ge $((sky * 3 + 30)) ] || fail "vorlune-$size.png: the tower (mean $tower) hardly stands out of the sky ($sky)"
done

# The .ico: the sizes Windows asks for, 32-bit, the same pictures.
icotool -l "$icons/vorlune.ico" >"$work/list" 2>&1 || fail "icotool cannot read vorlune.ico: $(cat "$work/list")"
listed=$(sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' "$work/list" | tr '\n' ' ')
[ "$listed" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ] || fail "vorlune.ico holds $(cat "$work/list")"
icotool -x -o "$work" "$icons/vorlune.ico"
for size in 16 24 32 48 64 128 256; do
  differing=$(compare -metric AE "$work/vorlune_"*"_${size}x${size}x32.png" "$icons/vorlune-$size.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "vorlune.ico's ${size}-pixel picture differs from vorlune-$size.png in $differing pixels"
done
echo "PASS: icon"
