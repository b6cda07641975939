#!/usr/bin/env bash
# Better-quality resize of the 18-megapixel photo to fit 1200 x 900: our kernel alone, our
# read + resize + write, beside `gm convert photo.ppm -resize 1200x900 out.ppm` and
# `vipsthumbnail photo.ppm -s 1200x900`, in one Google Benchmark run, then the two reference
# commands under hyperfine as a cross-check. Usage: resize_vs_gm_vips.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/write_bench_photo.sh" "$@"
json=$ORVANTIX_BENCH_OUT/resize.json
"$build/bin/bench_imagelib_resize_photo_bench" --benchmark_out="$json" --benchmark_out_format=json
bench_ratios "$json" readResizeWriteBetter gmConvertResize vipsThumbnail
bench_ratios "$json" freadResizeWriteBetter gmConvertResize vipsThumbnail | tail -n 2
bench_ratios "$json" resizeKernelBetter gmConvertResize vipsThumbnail | tail -n 2
hyperfine --warmup 1 --runs 5 \
  "gm convert '$ORVANTIX_BENCH_PHOTO' -resize 1200x900 '$ORVANTIX_BENCH_OUT/gm-1200.ppm'" \
  "vipsthumbnail '$ORVANTIX_BENCH_PHOTO' -s 1200x900 -o '$ORVANTIX_BENCH_OUT/vips-1200.ppm'"
