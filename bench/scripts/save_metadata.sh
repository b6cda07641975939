#!/usr/bin/env bash
# Saving the 18-megapixel photo as JPEG (writePicture, as Save As) with a camera's metadata
# carried and without, the repetitions of the two interleaved at random; prints the medians and
# their ratio. The metadata comes from a small JPEG given EXIF (GPS, thumbnail), XMP, IPTC and
# an Adobe RGB compatible profile by exiftool. Usage: bench/scripts/save_metadata.sh [build]
set -euo pipefail
source "$(dirname "$0")/write_bench_photo.sh"
tagged=$ORVANTIX_BENCH_OUT/camera-tags.jpg
"$build/bin/orvantix-cli" convert "$root/tests/data/cli/garden-320x200.jpg" "$tagged" --strip
exiftool -q -overwrite_original -Make=Orvantix -Model="Test Camera 7" \
  -DateTimeOriginal="2024:05:17 09:30:00" -GPSLatitude=48.8582 -GPSLatitudeRef=N \
  -GPSLongitude=2.2945 -GPSLongitudeRef=E -XMP:Title=Garden -IPTC:Caption-Abstract="A garden" \
  "-ICC_Profile<=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc" \
  "-ThumbnailImage<=$root/tests/data/cli/garden-320x200.jpg" "$tagged"
export ORVANTIX_BENCH_TAGGED=$tagged
json=$ORVANTIX_BENCH_OUT/save_metadata.json
"$build/bin/bench_files_save_metadata" --benchmark_repetitions=${REPEATS:-12} \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json
python3 - "$json" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
wall = {b["run_name"].split("/")[0]: b["real_time"] for b in runs}
cpu = {b["run_name"].split("/")[0]: b["cpu_time"] for b in runs}
for name in wall:
    print(f"{name}: median {wall[name]:.1f} ms wall, {cpu[name]:.1f} ms processor")
for kind, times in (("wall", wall), ("processor", cpu)):
    print(f"with metadata / plain ({kind}) = {times['BM_SaveJpegWithMetadata'] / times['BM_SaveJpegPlain']:.4f}")
PY
