# Sourced by benchmark scripts: makes the two benchmark photographs as binary PPM files once,
# an 18-megapixel photo ($big) and a 2000x1500 one ($small), in $ORVANTIX_BENCH_PHOTOS.
photos=${ORVANTIX_BENCH_PHOTOS:-/tmp/orvantix-bench-photos}
source_dir=/usr/share/backgrounds/mate/abstract
mkdir -p "$photos"
big="$photos/elephants-5640x3172.ppm"
small="$photos/elephants-2000x1500.ppm"
[ -f "$big" ] || convert "$source_dir/Elephants_5640x3172.jpg" -depth 8 "$big"
[ -f "$small" ] || convert "$source_dir/Elephants_3840x2160.jpg" -resize 2000x1500^ -gravity center \
    -extent 2000x1500 -depth 8 "$small"
