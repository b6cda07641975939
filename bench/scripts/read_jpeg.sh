#!/usr/bin/env bash
# Reading an 18-megapixel JPEG into the working image vs libjpeg-turbo's djpeg on the same
# file, interleaved in one run; prints both medians and their ratio (goal: at most 1.1).
# Usage: bench/scripts/read_jpeg.sh [build folder] [repetitions]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
repetitions=${2:-7}
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build"/bin/bench_imagelib_read_jpeg --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].split("/")[0]: r["real_time"] for r in runs if r["aggregate_name"] == "median"}
ours, djpeg = median["readIntoWorkingImage"], median["djpegToDevNull"]
print(f"djpeg -outfile /dev/null: {djpeg:.1f} ms (median)")
print(f"IFL_ReadImage:            {ours:.1f} ms (median)")
print(f"ratio:                    {ours / djpeg:.3f}")
PY
