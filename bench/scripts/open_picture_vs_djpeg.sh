#!/usr/bin/env bash
# The editor's File / Open of the 18-megapixel photo, until the fitted picture is painted, beside
# `djpeg -outfile /dev/null` of the same file; then Next through a folder of large photos (time
# per picture) beside djpeg of the same files. Rounds alternate the two; each round prints its
# medians and ratios, with the load average. Usage: open_picture_vs_djpeg.sh [build] [rounds]
set -euo pipefail
build=${1:-/work/main/build}
rounds=${2:-3}
program=$build/bin/bench_ui_open_picture_timing
photos=/usr/share/backgrounds/mate
photo=$photos/abstract/Elephants_5640x3172.jpg
work=${ORVANTIX_BENCH_OUT:-/tmp/orvantix_open_bench}
rm -rf "$work"
mkdir -p "$work/run" "$work/folder"
# Five copies each of four large photos, interleaved so that every Next step changes size.
sources=("$photos/abstract/Elephants_5640x3172.jpg" "$photos/abstract/Elephants_3840x2160.jpg"
         "$photos/nature/TwoWings.jpg" "$photos/nature/Wood.jpg")
for copy in 1 2 3 4 5; do
    for index in "${!sources[@]}"; do
        cp "${sources[$index]}" "$work/folder/p${copy}${index}_$(basename "${sources[$index]}")"
    done
done
count=$(ls "$work/folder" | wc -l)
first=$(ls "$work/folder" | head -n 1)
export QT_QPA_PLATFORM=offscreen

median_of() { python3 -c "import json,sys; print('%.2f' % (json.load(open(sys.argv[1]))['results'][0]['median']*1000))" "$1"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

for round in $(seq 1 "$rounds"); do
    echo "== round $round, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    hyperfine --style none --warmup 1 --runs 10 --export-json "$work/djpeg_open.json" \
        "djpeg -outfile /dev/null '$photo'" > /dev/null
    djpeg_open=$(median_of "$work/djpeg_open.json")
    open_ms=$(cd "$work/run" && "$program" open "$photo" 10 | awk '/^median/ {print $2}')
    echo "open $(basename "$photo"): editor median $open_ms ms, djpeg median $djpeg_open ms," \
         "ratio $(ratio "$open_ms" "$djpeg_open")"

    hyperfine --style none --warmup 1 --runs 5 --export-json "$work/djpeg_folder.json" \
        "for f in '$work'/folder/*.jpg; do djpeg -outfile /dev/null \"\$f\"; done" > /dev/null
    djpeg_each=$(python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / int(sys.argv[2])))" \
        "$(median_of "$work/djpeg_folder.json")" "$count")
    next_ms=$(cd "$work/run" && "$program" next "$work/folder/$first" "$count" | awk '/^mean/ {print $2}')
    echo "next through $count photos: editor $next_ms ms per picture, djpeg $djpeg_each ms per" \
         "picture, ratio $(ratio "$next_ms" "$djpeg_each")"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
