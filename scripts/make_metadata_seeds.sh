#!/usr/bin/env bash
# Writes the seeds of the metadata fuzz target (fuzz/corpus/metadata/): a 16 x 10 picture in
# JPEG, PNG and TIFF, written by orvantix-cli, given a camera's EXIF (with GPS and a
# thumbnail), XMP, IPTC and an Adobe RGB compatible profile by exiftool; and JPEGs with a cut
# EXIF segment and a cut profile; and small forms of the hostile pictures of
# scripts/make_hostile_metadata.py (XMP of many properties, namespaces, nesting and a long
# value in every container, profiles repeating one CLUT or matrix, looping EXIF directories,
# IPTC over many segments), named hostile-*. Needs a build (BUILD, default build-meta) and the packages
# of scripts/install-deps.sh. Usage: scripts/make_metadata_seeds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${BUILD:-build-meta}/bin/orvantix-cli
out=fuzz/corpus/metadata
profile=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for extension in jpg png tif; do
  "$cli" convert tests/data/cli/garden-320x200.jpg "$work/seed.$extension" --resize=16x10 --strip
  exiftool -q -overwrite_original -Make=Orvantix -Model="Test Camera 7" \
    -DateTimeOriginal="2024:05:17 09:30:00" -Orientation#=6 -GPSLatitude=48.8582 \
    -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E -XMP:Title=Garden \
    -IPTC:Caption-Abstract="A garden" "-ICC_Profile<=$profile" "$work/seed.$extension"
  cp "$work/seed.$extension" "$out/camera.$extension"
done
exiftool -q -overwrite_original "-ThumbnailImage<=$work/seed.jpg" "$out/camera.jpg"

# The same JPEG cut inside its EXIF segment, and inside its profile.
python3 - "$out/camera.jpg" "$out" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
exif = data.find(b'Exif\0\0')
icc = data.find(b'ICC_PROFILE\0')
open(sys.argv[2] + '/cut-exif.jpg', 'wb').write(data[:exif + 40])
open(sys.argv[2] + '/cut-profile.jpg', 'wb').write(data[:icc + 200])
PY
python3 scripts/make_hostile_metadata.py --small "$work/hostile"
for seed in "$work"/hostile/*; do cp "$seed" "$out/hostile-$(basename "$seed")"; done
ls -l "$out"
