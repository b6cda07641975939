#!/bin/sh
# Whole-process JPEG time of orvantix-cli against libjpeg-turbo's own tools on the 18-megapixel
# photo: `convert photo.jpg out.ppm` beside `djpeg -outfile out.ppm photo.jpg`, and
# `convert photo.ppm out.jpg --quality 95` beside `cjpeg -quality 95 -outfile out.jpg photo.ppm`.
# The JPEG is a baseline one that cjpeg makes from the photo once. Every run writes a new file
# (the outputs are removed before each run). ROUNDS rounds (default 15) of RUNS runs (default 1)
# of every command in turn, so a change in the machine's load touches all commands alike; then
# the median of all runs of each command and its ratio to the reference, and the same for the
# processor time (user + system), with the load average before and after. With
# BEFORE=<bin folder of another build>, that build's orvantix-cli runs in the same rounds, for
# before-and-after figures.
#
# Usage: bench/scripts/cli_jpeg_vs_djpeg_cjpeg.sh [BUILD_BIN_DIR]
set -eu
bin=$(cd "${1:-"$(dirname "$0")/../../build/bin"}" && pwd)
. "$(dirname "$0")/bench_photos.sh"
jpeg="$photos/elephants-5640x3172-baseline.jpg"
[ -f "$jpeg" ] || cjpeg -quality 95 -outfile "$jpeg" "$big"
out=$(mktemp -d /var/tmp/orvantix-cli-jpeg.XXXXXX)
trap 'rm -rf "$out"' EXIT

set -- -n "djpeg" "djpeg -outfile '$out/djpeg.ppm' '$jpeg'" \
    -n "orvantix read" "'$bin/orvantix-cli' convert '$jpeg' '$out/read.ppm'"
[ -n "${BEFORE:-}" ] && set -- "$@" -n "before read" "'$BEFORE/orvantix-cli' convert '$jpeg' '$out/before.ppm'"
set -- "$@" -n "cjpeg -quality 95" "cjpeg -quality 95 -outfile '$out/cjpeg.jpg' '$big'" \
    -n "orvantix write" "'$bin/orvantix-cli' convert '$big' '$out/write.jpg' --quality 95"
[ -n "${BEFORE:-}" ] && set -- "$@" -n "before write" "'$BEFORE/orvantix-cli' convert '$big' '$out/before.jpg' --quality 95"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# Round 0 fills the caches and is not counted.
round=0
while [ "$round" -le "${ROUNDS:-15}" ]; do
    hyperfine --runs "${RUNS:-1}" --style none --prepare "rm -f '$out'/*.ppm '$out'/*.jpg" \
        --export-json "$out/round$round.json" "$@" >/dev/null 2>&1
    round=$((round + 1))
done
rm "$out/round0.json"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out"/round*.json <<'EOF'
import json, statistics, sys
times, processor = {}, {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
        processor.setdefault(result["command"], []).append(result["user"] + result["system"])
median = {name: statistics.median(runs) for name, runs in times.items()}
cpu = {name: statistics.median(rounds) for name, rounds in processor.items()}
for name in median:
    reference = "djpeg" if "read" in name or name == "djpeg" else "cjpeg -quality 95"
    print(f"  median {median[name] * 1000:6.1f} ms over {len(times[name]):2d} runs"
          f"  {median[name] / median[reference]:5.2f} x {reference:18s}"
          f"  processor {cpu[name] * 1000:6.1f} ms {cpu[name] / cpu[reference]:5.2f} x  {name}")
EOF
