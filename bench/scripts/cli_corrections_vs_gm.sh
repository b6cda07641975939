#!/bin/sh
# Whole-process time of one-click corrections through orvantix-cli against GraphicsMagick on the
# same PPM, in one run with hyperfine: auto balance against `gm convert -normalize`, and grey and
# sepia beside it. Runs on an 18-megapixel photo and on a 2000x1500 one.
#
# Usage: bench/scripts/cli_corrections_vs_gm.sh [BUILD_BIN_DIR]
set -eu
bin=$(cd "${1:-"$(dirname "$0")/../../build/bin"}" && pwd)
photos=${ORVANTIX_BENCH_PHOTOS:-/tmp/orvantix-bench-photos}
source_dir=/usr/share/backgrounds/mate/abstract
mkdir -p "$photos"
big="$photos/elephants-5640x3172.ppm"
small="$photos/elephants-2000x1500.ppm"
[ -f "$big" ] || convert "$source_dir/Elephants_5640x3172.jpg" -depth 8 "$big"
[ -f "$small" ] || convert "$source_dir/Elephants_3840x2160.jpg" -resize 2000x1500^ -gravity center \
    -extent 2000x1500 -depth 8 "$small"
out=$(mktemp -d /var/tmp/orvantix-cli-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

for photo in "$big" "$small"; do
    echo "== $(basename "$photo")"
    hyperfine --warmup 1 --runs "${RUNS:-7}" --style basic \
        -n "gm -normalize" "gm convert '$photo' -normalize '$out/gm.ppm'" \
        -n "orvantix --auto-balance" "'$bin/orvantix-cli' convert '$photo' '$out/ab.ppm' --auto-balance" \
        -n "orvantix (read+write only)" "'$bin/orvantix-cli' convert '$photo' '$out/copy.ppm'" \
        -n "orvantix --grey" "'$bin/orvantix-cli' convert '$photo' '$out/grey.ppm' --grey" \
        -n "orvantix --sepia" "'$bin/orvantix-cli' convert '$photo' '$out/sepia.ppm' --sepia"
done
