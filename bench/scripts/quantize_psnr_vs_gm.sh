#!/usr/bin/env bash
# GIF of the 18-megapixel photo: our quantiser and GIF writer as Save As calls them beside
# GraphicsMagick's default `gm convert photo.ppm photo.gif`, time and PSNR (both GIFs decoded
# by giftopnm) in one Google Benchmark run. Usage: quantize_psnr_vs_gm.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/write_bench_photo.sh" "$@"
json=$ORVANTIX_BENCH_OUT/quantize.json
"$build/bin/bench_imagelib_write_gif_quantize_bench" --benchmark_out="$json" --benchmark_out_format=json
bench_ratios "$json" orvantixQuantizeAndWriteGif gmConvertToGif
