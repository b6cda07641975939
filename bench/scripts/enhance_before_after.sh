#!/bin/sh
# The enhance benchmarks of two builds side by side on a shared machine: ROUNDS rounds (default
# 5) of one run of each build in turn (balance kernels on both photographs, the noise filters on
# the 2000x1500 one, red eye), then per benchmark the median wall and processor times of each
# build and the change, as a Markdown table. The transcriptions are left out.
#   bench/scripts/enhance_before_after.sh BEFORE_BUILD AFTER_BUILD
set -eu
before=${1:?build directory before}
after=${2:?build directory after}
. "$(dirname "$0")/bench_photos.sh"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=1
while [ "$round" -le "${ROUNDS:-5}" ]; do
    for side in before after; do
        if [ "$side" = before ]; then dir=$before; else dir=$after; fi
        {
            "$dir/bin/bench_enhance_balance_kernels" --photo="$big" --photo="$small" --benchmark_format=csv \
                --benchmark_filter='^(auto_balance|grey|sepia|histogram_analysis|release_[a-z_0-9]*|adjust_histogram_bw)/'
            "$dir/bin/bench_enhance_noise_bench" --benchmark_format=csv \
                --benchmark_filter='fast|rows_avx2|baseline|generic|precompute|slider' "$small"
            "$dir/bin/bench_enhance_red_eye_bench" --benchmark_format=csv --benchmark_filter=flood
        } 2>/dev/null | awk -F, -v side="$side" '$1 ~ /^"/ {
            gsub(/"/, "", $1); sub(/\/process_time\/real_time$/, "", $1); print side "," $1 "," $3 "," $4 "," $5 }' >>"$results"
    done
    echo "round $round done, load $(cut -d' ' -f1-3 /proc/loadavg)"
    round=$((round + 1))
done
python3 - "$results" <<'PYTHON'
import collections, csv, statistics, sys
times = collections.defaultdict(lambda: {"before": ([], []), "after": ([], [])})
units = {}
for side, name, wall, cpu, unit in csv.reader(open(sys.argv[1])):
    times[name][side][0].append(float(wall))
    times[name][side][1].append(float(cpu))
    units[name] = unit
print("| benchmark | unit | wall before | wall after | change | processor before | processor after | change |")
print("|---|---|---|---|---|---|---|---|")
for name, sides in times.items():
    if not sides["before"][0] or not sides["after"][0]:
        continue
    wb, wa, cb, ca = (statistics.median(v) for v in (*[sides[s][0] for s in ("before", "after")],
                                                      *[sides[s][1] for s in ("before", "after")]))
    print(f"| {name} | {units[name]} | {wb:.2f} | {wa:.2f} | {100 * (wa / wb - 1):+.1f}% "
          f"| {cb:.2f} | {ca:.2f} | {100 * (ca / cb - 1):+.1f}% |")
PYTHON
