#!/usr/bin/env bash
# JPEG quality 95 of the 18-megapixel photo: our writer from memory beside
# `cjpeg -quality 95 photo.ppm > /dev/null`, in one Google Benchmark run, then cjpeg alone
# under hyperfine as a cross-check. Usage: write_jpeg_vs_cjpeg.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/write_bench_photo.sh" "$@"
json=$ORVANTIX_BENCH_OUT/write_jpeg.json
"$build/bin/bench_imagelib_write_jpeg_bench" --benchmark_out="$json" --benchmark_out_format=json
bench_ratios "$json" writeJpeg95FromMemory cjpegQuality95
hyperfine --warmup 1 --runs 10 "cjpeg -quality 95 '$ORVANTIX_BENCH_PHOTO' > /dev/null"
