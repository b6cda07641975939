#!/bin/sh
# Makes the two benchmark photographs as binary PPM files and runs the balance benchmarks on
# both in one run: an 18-megapixel photo and a 2000x1500 one.
#   bench/scripts/balance_photos.sh <build dir> [benchmark flags]
# With BEFORE=<other build dir>, compares two builds on a shared machine instead: ROUNDS rounds
# (default 7) of one run of each build in turn, then the median wall and processor times of
# every benchmark per build, with the load average before and after.
#   BEFORE=<build dir> bench/scripts/balance_photos.sh <build dir> --benchmark_filter=release
set -eu
build=${1:?build directory}
shift
. "$(dirname "$0")/bench_photos.sh"
program=bin/bench_enhance_balance_kernels
if [ -z "${BEFORE:-}" ]; then
    exec "$build/$program" --photo="$big" --photo="$small" "$@"
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=1
while [ "$round" -le "${ROUNDS:-7}" ]; do
    for side in before after; do
        if [ "$side" = before ]; then dir=$BEFORE; else dir=$build; fi
        "$dir/$program" --photo="$big" --photo="$small" --benchmark_format=csv "$@" 2>/dev/null |
            awk -F, -v side="$side" '$1 ~ /^"/ { gsub(/"/, "", $1); sub(/\/process_time\/real_time$/, "", $1); print side "," $1 "," $3 "," $4 }' >>"$results"
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Median of the rounds per build and benchmark (times as the benchmark reports them, in ms).
sort -t, -k2,2 -k1,1r "$results" | awk -F, '
    function median(list, count,   sorted, n, i, j, t) {
        n = split(list, sorted, " ")
        for (i = 2; i <= n; i++) for (j = i; j > 1 && sorted[j - 1] + 0 > sorted[j] + 0; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    { key = $2 " " $1; if (!(key in wall)) order[++keys] = key; wall[key] = wall[key] " " $3; cpu[key] = cpu[key] " " $4 }
    END {
        printf "%-62s %10s %10s\n", "benchmark (median of rounds)", "wall", "processor"
        for (k = 1; k <= keys; k++) printf "%-62s %10.2f %10.2f\n", order[k], median(wall[order[k]]), median(cpu[order[k]])
    }'
