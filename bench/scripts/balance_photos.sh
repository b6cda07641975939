#!/bin/sh
# Makes the two benchmark photographs as binary PPM files and runs the balance benchmarks on
# both in one run: an 18-megapixel photo and a 2000x1500 one.
#   bench/scripts/balance_photos.sh <build dir> [benchmark flags]
set -eu
build=${1:?build directory}
shift
. "$(dirname "$0")/bench_photos.sh"
exec "$build/bin/bench_enhance_balance_kernels" --photo="$big" --photo="$small" "$@"
