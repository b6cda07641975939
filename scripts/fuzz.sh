#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour
# sanitizers) in fuzz-build-clang/ and runs each in turn for the given number of seconds
# (default 60), one process at a time: the machine's cores are shared. Each input has 5 s, a
# metadata input 1 s (all a picture's metadata may cost a reader). read_picture runs once per
# format, on that format's seeds (fuzz/corpus/read_picture/<format>), for the same time.
# New inputs go to fuzz-build-clang/corpus/<target>[/<format>]; crashes, hangs and
# out-of-memory inputs land in fuzz-build-clang/artifacts/. At the end one line per run gives
# its executions and what it found. Usage: scripts/fuzz.sh [seconds] [target[/format]...]
# Extra libFuzzer flags may come in FUZZ_FLAGS (for example FUZZ_FLAGS=-max_len=65536).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=fuzz-build-clang
runs=("$@")
if [ ${#runs[@]} -eq 0 ]; then
  runs=(emf_reader wmf_bitmap_records dib exif_orientation content_sniffing netpbm_raw metadata)
  for format in fuzz/corpus/read_picture/*/; do runs+=("read_picture/$(basename "$format")"); done
fi
targets=()
for run in "${runs[@]}"; do targets+=("fuzz_${run%%/*}"); done

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
  -DORVANTIX_FUZZ=ON -DORVANTIX_BUILD_UI=OFF -DORVANTIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target $(printf '%s\n' "${targets[@]}" | sort -u)

# MagickCore's OpenMP threads would take the other core.
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
mkdir -p "$build"/artifacts "$build"/logs
summary=()
for run in "${runs[@]}"; do
  target=${run%%/*}
  corpus=$build/corpus/$run
  log=$build/logs/${run//\//-}.log
  mkdir -p "$corpus"
  echo "== $run: ${seconds}s"
  # MagickCore's WMF coder leaves libwmf's state (wmf_lite_create, about 40 KB) behind when
  # libwmf gives up on some damaged files: not ours to free, so leaks are not looked for there.
  leaks=1
  [ "$run" = read_picture/wmf ] && leaks=0
  timeout=5
  [ "$target" = metadata ] && timeout=1
  ASAN_OPTIONS=detect_leaks=$leaks "$build"/bin/fuzz_"$target" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$build"/artifacts/"${run//\//-}"- ${FUZZ_FLAGS:-} \
    "$corpus" fuzz/corpus/"$run" >"$log" 2>&1 || true
  grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  findings=$(grep -c '^artifact_prefix=' "$log" || true)
  summary+=("$(printf '%-36s %12s executions  %6s MB peak  %s findings' "$run" "${executions:-?}" "${peak:-?}" "$findings")")
done
printf '%s\n' "${summary[@]}"
