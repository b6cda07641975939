#!/usr/bin/env bash
# Sourced by the image-library benchmark scripts: makes the 18-megapixel test photo as a PPM
# once and exports where it and the benchmark outputs live.
#   ORVANTIX_BENCH_OUT  folder for the PPM and the outputs (default /tmp/orvantix-bench)
#   build               build folder holding bin/ (first script argument, default ./build)
photo_jpeg=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
export ORVANTIX_BENCH_OUT=${ORVANTIX_BENCH_OUT:-/tmp/orvantix-bench}
export ORVANTIX_BENCH_PHOTO=$ORVANTIX_BENCH_OUT/elephants.ppm
mkdir -p "$ORVANTIX_BENCH_OUT"
[ -s "$ORVANTIX_BENCH_PHOTO" ] || djpeg -ppm "$photo_jpeg" > "$ORVANTIX_BENCH_PHOTO"

# Prints "name: time ms" for every benchmark in a Google Benchmark JSON file and the ratio of
# the first named benchmark's time to each other's.
bench_ratios() {
  python3 - "$@" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for name, run in runs.items():
    extra = "".join(f"  {k}={run[k]:.2f}" for k in ("psnr_dB",) if k in run)
    print(f"{name}: {run['real_time']:.1f} ms{extra}")
ours = sys.argv[2]
for other in sys.argv[3:]:
    print(f"{ours} / {other} = {runs[ours]['real_time'] / runs[other]['real_time']:.2f}")
PY
}
