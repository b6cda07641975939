#!/bin/sh
# Whole-run time of Tools / Batch Processing in the editor (the real main window, offscreen,
# with the dialog answered by bench_ui_batch_timing: fit to 1200 x 900, Better Quality, keep the
# type, into the subfolder "Small Copy"; JPEG quality 95 is the configuration default; every
# picture is shown as it is written) against `gm mogrify -resize 1200x900 -quality 95` on copies
# of the same 18-megapixel photo. The two alternate, round by round, so a machine whose load
# changes during the run treats both alike.
#
# Usage: bench/scripts/batch_editor_vs_gm.sh [BUILD_BIN_DIR] [N] [ROUNDS]
set -eu
bin=${1:-"$(dirname "$0")/../../build/bin"}
count=${2:-50}
rounds=${3:-3}
photo=${PHOTO:-/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg}
timing=$(cd "$bin" && pwd)/bench_ui_batch_timing

work=$(mktemp -d /var/tmp/orvantix-batch-editor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/ours" "$work/gm" "$work/data"
i=1
while [ "$i" -le "$count" ]; do
    name=$(printf 'photo_%02d.jpg' "$i")
    cp "$photo" "$work/ours/$name"
    cp "$photo" "$work/gm/$name"
    i=$((i + 1))
done

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc; }

echo "round editor_s gm_s ratio"
total_ours=0
total_gm=0
round=1
while [ "$round" -le "$rounds" ]; do
    rm -rf "$work/ours/Small Copy" "$work/gm/out"
    mkdir "$work/gm/out"
    sync
    start=$(now)
    (cd "$work/data" && QT_QPA_PLATFORM=offscreen "$timing" run "$work/ours" > /dev/null)
    ours=$(elapsed "$start" "$(now)")
    sync
    start=$(now)
    (cd "$work/gm" && gm mogrify -output-directory out -resize 1200x900 -quality 95 photo_*.jpg)
    gm=$(elapsed "$start" "$(now)")
    echo "$round $ours $gm $(echo "scale=3; $ours / $gm" | bc)"
    total_ours=$(echo "$total_ours + $ours" | bc)
    total_gm=$(echo "$total_gm + $gm" | bc)
    round=$((round + 1))
done
echo "mean $(echo "scale=3; $total_ours / $rounds" | bc) $(echo "scale=3; $total_gm / $rounds" | bc) $(echo "scale=3; $total_ours / $total_gm" | bc)"
ls "$work/ours/Small Copy" | wc -l
gm identify "$work/ours/Small Copy/photo_01.jpg"
gm identify "$work/gm/out/photo_01.jpg"
