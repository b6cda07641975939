#!/bin/sh
# Whole-run time of `orvantix-cli batch` against `gm mogrify` on the same photos, in one
# hyperfine run: N copies of an 18-megapixel JPEG fitted to 1200 x 900 and written as JPEG at
# quality 95 (Better Quality method, outputs into a subfolder so the inputs stay).
#
# Usage: bench/scripts/batch_vs_gm.sh [BUILD_BIN_DIR] [N] [RUNS]
set -eu
bin=${1:-"$(dirname "$0")/../../build/bin"}
count=${2:-50}
runs=${3:-3}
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

cd "$work"
hyperfine --runs "$runs" --export-markdown "$work/result.md" \
    --prepare "rm -rf '$work/ours/Small Copy'; sync" \
    --prepare "rm -rf '$work/gm/out'; mkdir '$work/gm/out'; sync" \
    -n orvantix "cd '$work/ours' && '$cli' batch photo_*.jpg > /dev/null" \
    -n gm "cd '$work/gm' && gm mogrify -output-directory out -resize 1200x900 -quality 95 photo_*.jpg"
cat "$work/result.md"
"$cli" info "$work/ours/Small Copy/photo_01.jpg"
gm identify "$work/gm/out/photo_01.jpg"
