#!/usr/bin/env bash
# Opening the 18-megapixel photo in the editor until the fitted picture is painted
# (bench_ui_open_picture_timing, offscreen), as a plain JPEG and as the same JPEG with a
# camera's EXIF and an Adobe RGB compatible ICC profile, in alternating rounds; prints each
# round's medians and the ratio of the medians of all runs. Usage:
# bench/scripts/open_tagged_vs_untagged.sh [build] [rounds] [runs per round]
set -euo pipefail
source "$(dirname "$0")/write_bench_photo.sh"
rounds=${2:-4}
runs=${3:-5}
plain=$ORVANTIX_BENCH_OUT/open-plain.jpg
tagged=$ORVANTIX_BENCH_OUT/open-tagged.jpg
"$build/bin/orvantix-cli" convert "$ORVANTIX_BENCH_PHOTO" "$plain" --quality 90
cp "$plain" "$tagged"
exiftool -q -overwrite_original -Make=Orvantix -Model="Test Camera 7" \
  -DateTimeOriginal="2024:05:17 09:30:00" -GPSLatitude=48.8582 -GPSLatitudeRef=N \
  "-ICC_Profile<=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc" "$tagged"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen
for round in $(seq "$rounds"); do
  for picture in "$plain" "$tagged"; do
    "$build/bin/bench_ui_open_picture_timing" open "$picture" "$runs" |
      sed -n 's/^open \([0-9.]*\) ms.*/\1/p' > "$work/$(basename "$picture").$round"
    echo "round $round $(basename "$picture"): median $(sort -n "$work/$(basename "$picture").$round" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}') ms"
  done
done
median() { cat "$work/$1".* | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
p=$(median open-plain.jpg)
t=$(median open-tagged.jpg)
echo "all runs: plain $p ms, tagged $t ms, tagged / plain = $(echo "scale=4; $t / $p" | bc)"
