#!/bin/sh
# Figures for auto and manual noise reduction and red-eye correction, side by side in one run
# with OpenCV's bilateral filter (d = 7) and ImageMagick's selective blur, on an 18-megapixel
# photograph and on a 2000x1500 one.
# Usage: bench/scripts/noise_bench.sh [build-dir]      (default: build)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=${TMPDIR:-/tmp}/orvantix-noise-bench
photo=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg

mkdir -p "$work"
[ -f "$work/elephants_5640x3172.ppm" ] || convert "$photo" "$work/elephants_5640x3172.ppm"
[ -f "$work/elephants_2000x1500.ppm" ] || convert "$photo" -resize '2000x1500!' "$work/elephants_2000x1500.ppm"
cmake --build "$build" --target bench_enhance_noise_bench bench_enhance_red_eye_bench

echo "== machine load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for size in 2000x1500 5640x3172; do
    picture=$work/elephants_$size.ppm
    echo "== $size"
    # The plain transcription of the auto filter runs once, on the smaller picture only.
    if [ "$size" = 2000x1500 ]; then filter='.'; else filter='fast|precompute|slider'; fi
    "$build/bin/bench_enhance_noise_bench" --benchmark_filter="$filter" "$picture"
    /usr/bin/python3 "$root/bench/scripts/noise_opencv_bilateral.py" "$picture"
    # ImageMagick runs on one core for tens of seconds: few runs.
    hyperfine --warmup 0 --runs 2 --export-markdown "$work/selective_blur_$size.md" \
        "convert $picture -selective-blur 7x2+10% $work/selective_blur.ppm"
done
echo "== red eye, a click in the middle of a picture that is red all over"
"$build/bin/bench_enhance_red_eye_bench"
