#!/bin/sh
# Installs the build into a fresh prefix and runs the programs from there, where libOrvantix
# lies in the library folder instead of beside them:
#  - the tool converts a picture (it reads and writes through the library);
#  - the editor, started without options, keeps its data files in
#    $XDG_CONFIG_HOME/orvantix (offscreen, so no display is needed);
#  - the editor, started with --data-folder and a picture on a virtual X display, writes its
#    data files there (not into the current directory) and shows the picture: a screenshot of
#    the display holds the picture's colour. The offscreen platform draws where no screenshot
#    can see it, so this part needs Xvfb.
# Usage: installed_programs_test.sh BUILD_FOLDER
set -eu
build=$1
work=$(mktemp -d)
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Waits up to 30 s until the command "$@" succeeds.
wait_until() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 150 ] || return 1
        sleep 0.2
    done
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
library=$(find "$prefix" -name libOrvantix.so)
[ -n "$library" ] || fail "libOrvantix.so is not installed"
[ "$(dirname "$library")" != "$prefix/bin" ] || fail "libOrvantix.so is installed beside the programs"
for file in bin/orvantix bin/orvantix-cli share/applications/orvantix.desktop \
            share/icons/hicolor/16x16/apps/orvantix.png share/icons/hicolor/256x256/apps/orvantix.png; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done

# A 64 x 48 picture of pure magenta, a colour nothing else on the screen has.
picture=$work/magenta.ppm
{ printf 'P6\n64 48\n255\n'; python3 -c 'import sys; sys.stdout.buffer.write(b"\xff\x00\xff" * 64 * 48)'; } >"$picture"

cd "$work"
"$prefix/bin/orvantix-cli" --help | grep -q '^Usage: orvantix-cli' || fail "orvantix-cli --help"
"$prefix/bin/orvantix-cli" convert "$picture" "$work/grey.png" --grey || fail "the installed tool cannot convert"
[ "$("$prefix/bin/orvantix-cli" info "$work/grey.png" | cut -d' ' -f2)" = 64x48 ] || fail "the converted picture"

"$prefix/bin/orvantix" --help | grep -q -- '--data-folder' || fail "orvantix --help"

XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen "$prefix/bin/orvantix" &
editor=$!
wait_until test -s "$work/config/orvantix/Rmv.Vlx" -a -s "$work/config/orvantix/Conf.Vlx" ||
    fail "the editor did not put the data files into \$XDG_CONFIG_HOME/orvantix"
[ ! -e "$work/Conf.Vlx" ] && [ ! -e "$work/Rmv.Vlx" ] || fail "the editor wrote data files into the working directory"
kill "$editor"
wait "$editor" 2>/dev/null || true
editor=

# The screenshot counts the magenta pixels on the virtual display.
cat >"$work/on_screen.sh" <<SCRIPT
#!/bin/sh
"$prefix/bin/orvantix" --data-folder "$work/data" "$picture" &
editor=\$!
trap 'kill \$editor 2>/dev/null' EXIT
tries=0
while [ \$tries -lt 150 ]; do
    if import -silent -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null &&
       python3 - "$work/screen.ppm" <<'PYTHON'
import sys
data = open(sys.argv[1], "rb").read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = data[len(data) - 3 * width * height:]
magenta = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\xff\x00\xff")
sys.exit(0 if magenta >= 64 * 48 else 1)
PYTHON
    then exit 0
    fi
    tries=\$((tries + 1))
    sleep 0.2
done
exit 1
SCRIPT
mkdir "$work/elsewhere"
cd "$work/elsewhere"
xvfb-run -a -s "-screen 0 1024x768x24" sh "$work/on_screen.sh" ||
    fail "the installed editor did not show the picture given on its command line"
[ -s "$work/data/Conf.Vlx" ] && [ -s "$work/data/Rmv.Vlx" ] || fail "--data-folder did not receive the data files"
[ ! -e "$work/elsewhere/Conf.Vlx" ] || fail "the data files went into the current directory"
echo "installed programs work"
