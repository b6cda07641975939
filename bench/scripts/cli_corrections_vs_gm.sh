#!/bin/sh
# Whole-process time of one-click corrections through orvantix-cli against GraphicsMagick on the
# same PPM, in one run with hyperfine: auto balance against `gm convert -normalize`, and grey and
# sepia beside it. Runs on an 18-megapixel photo and on a 2000x1500 one. Every run writes a new
# file: replacing an existing one costs us a flush to disk (so a crash never leaves the old file
# half overwritten), which gm does not do; set REPLACE=1 to measure that case instead.
# Closes each photo with every command's median and its ratio to gm's median.
#
# Usage: bench/scripts/cli_corrections_vs_gm.sh [BUILD_BIN_DIR]
set -eu
bin=$(cd "${1:-"$(dirname "$0")/../../build/bin"}" && pwd)
. "$(dirname "$0")/bench_photos.sh"
out=$(mktemp -d /var/tmp/orvantix-cli-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

for photo in "$big" "$small"; do
    echo "== $(basename "$photo")"
    prepare="rm -f '$out'/*.ppm"
    [ "${REPLACE:-0}" = 1 ] && prepare=true
    hyperfine --warmup 1 --runs "${RUNS:-7}" --style basic --prepare "$prepare" \
        --export-json "$out/times.json" \
        -n "gm -normalize" "gm convert '$photo' -normalize '$out/gm.ppm'" \
        -n "orvantix --auto-balance" "'$bin/orvantix-cli' convert '$photo' '$out/ab.ppm' --auto-balance" \
        -n "orvantix (read+write only)" "'$bin/orvantix-cli' convert '$photo' '$out/copy.ppm'" \
        -n "orvantix --grey" "'$bin/orvantix-cli' convert '$photo' '$out/grey.ppm' --grey" \
        -n "orvantix --sepia" "'$bin/orvantix-cli' convert '$photo' '$out/sepia.ppm' --sepia"
    python3 - "$out/times.json" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
gm = results[0]["median"]
for result in results:
    print(f"  median {result['median'] * 1000:7.1f} ms  {result['median'] / gm:5.2f} x gm  {result['command']}")
EOF
done
