#!/bin/sh
# Whole-run time of `orvantix-cli batch` against `gm mogrify` on the same photos: N copies of
# an 18-megapixel JPEG fitted to 1200 x 900 and written as JPEG at quality 95 (Better Quality
# method; outputs go to a subfolder so the inputs stay). The two commands alternate, round by
# round, so a machine whose load changes during the run treats both alike.
#
# Usage: bench/scripts/batch_vs_gm.sh [BUILD_BIN_DIR] [N] [ROUNDS]
set -eu
bin=${1:-"$(dirname "$0")/../../build/bin"}
count=${2:-50}
rounds=${3:-3}
photo=${PHOTO:-/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg}
cli=$(cd "$bin" && pwd)/orvantix-cli

work=$(mktemp -d /var/tmp/orvantix-batch-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/ours" "$work/gm"
i=1
while [ "$i" -le "$count" ]; do
    name=$(printf 'photo_%02d.jpg' "$i")
    cp "$photo" "$work/ours/$name"
    cp "$photo" "$work/gm/$name"
    i=$((i + 1))
done

# The batch values: Better Quality, fit to rectangle 1 (1200 x 900), keep the type; save into
# the subfolder "Small Copy". Quality 95 is the configuration default.
pad() { printf "%${1}s" ""; }
{
    echo "30304 2 0 3   600   400 100"
    echo "2 1 1   600   400 100 0 $(pad 25)*.JPG"
    echo "1 0 0 0 0"
    echo "0 1 0 0"
    echo "SmallCopy_ $(pad 4)_Small $(pad 245)Small Copy"
} > "$work/ours/Rmv.Vlx"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc; }

echo "round orvantix_s gm_s ratio"
total_ours=0
total_gm=0
round=1
while [ "$round" -le "$rounds" ]; do
    rm -rf "$work/ours/Small Copy" "$work/gm/out"
    mkdir "$work/gm/out"
    sync
    start=$(now)
    (cd "$work/ours" && "$cli" batch photo_*.jpg > /dev/null)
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
"$cli" info "$work/ours/Small Copy/photo_01.jpg"
gm identify "$work/gm/out/photo_01.jpg"
