# recorded_clip.sh, sourced by the tests that install the packages into a
# fresh Debian: whether the GIF that `vorlune record CLIP --frames 10 --size
# 64x36` wrote decodes to render's frames of the same run.
#   recorded_clip_matches CLIP FRAMES-FOLDER WORK-FOLDER
# Prints the PSNR of the match and returns 0, or prints what is wrong and
# returns 1. Video frame k is the picture after call k, so the ninth is
# render's frame 10 (within GIF's 256 dithered colours), and clearly not
# the fade's black frame 1.
recorded_clip_matches() {
  local clip=$1 frames=$2 work=$3 decoded right wrong
  decoded=$(convert "$clip" -coalesce -format '%wx%h\n' info: | sort | uniq -c | awk '{ print $1 " " $2 }')
  [ "$decoded" = "10 64x36" ] || { echo "the recorded GIF decodes as: $decoded"; return 1; }
  convert "$clip" -coalesce "$work/video-%d.png"
  right=$(compare -metric PSNR "$work/video-8.png" "$frames/frame-000010.png" null: 2>&1 | cut -d' ' -f1 || true)
  wrong=$(compare -metric PSNR "$work/video-8.png" "$frames/frame-000001.png" null: 2>&1 | cut -d' ' -f1 || true)
  awk -v r="$right" -v w="$wrong" 'BEGIN { exit !(r > 18 && r > w + 3) }' ||
    { echo "the recording's ninth frame is not render's frame 10 (PSNR $right dB; against the black frame $wrong dB)"; return 1; }
  echo "$right dB"
}
