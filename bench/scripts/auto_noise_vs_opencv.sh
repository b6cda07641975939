#!/bin/sh
# Auto noise reduction against OpenCV's bilateral filter (d = 7, both cores), alternating the two
# in rounds so that a change in the machine's load falls on both; prints each side's median wall
# time per photograph and the ratio. Runs on an 18-megapixel photo and on a 2000x1500 one.
# Usage: bench/scripts/auto_noise_vs_opencv.sh BUILD_DIR [ROUNDS]     (default 5 rounds)
set -eu
build=${1:?build directory}
rounds=${2:-5}
. "$(dirname "$0")/bench_photos.sh"
opencv="$(dirname "$0")/noise_opencv_bilateral.py"
echo "== machine load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for photo in "$big" "$small"; do
    ours=""
    theirs=""
    for round in $(seq "$rounds"); do
        ours="$ours $("$build/bin/bench_enhance_noise_bench" --benchmark_filter='AutoNoise/fast' \
            --benchmark_min_time=0 --benchmark_format=csv "$photo" 2>/dev/null |
            awk -F, '/AutoNoise/ { print $3 }')"
        theirs="$theirs $(/usr/bin/python3 "$opencv" --once "$photo")"
    done
    echo "$(basename "$photo"): $ours | $theirs" | awk -F'|' '
        function median(list,    n, v, i, j, t) {
            n = split(list, v, " ")
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { split($1, head, ":"); o = median(head[2]); t = median($2)
          printf "%s auto noise %.0f ms, OpenCV bilateralFilter %.0f ms: %.2fx\n", head[1], o, t, o / t }'
done
