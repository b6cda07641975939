#!/usr/bin/env bash
# Installs every Debian package the build, the editor, the tests and the benchmarks need.
# Idempotent: packages already present are left alone; the package lists are fetched only
# when they are missing or a package cannot be found.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # codecs behind libOrvantix
  libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev libmagickcore-6.q16-dev libwmf-dev libnetpbm-dev
  # metadata carried through saves, colour profiles on screen
  libexiv2-dev liblcms2-dev
  # the editor
  qt6-base-dev libqt6opengl6-dev qt6-image-formats-plugins libgl-dev xvfb xauth xclip
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  imagemagick graphicsmagick netpbm libtiff-tools libjpeg-turbo-progs libvips-tools
  python3-opencv python3-numpy hyperfine mate-backgrounds emf2svg poppler-utils
  libimage-exiftool-perl liblcms2-utils icc-profiles-free
  # the desktop entry check
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  "${sudo_cmd[@]}" apt-get update -q
fi
if ! "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
