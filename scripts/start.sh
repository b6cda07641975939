#!/usr/bin/env bash
# Builds everything and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
bin="$root/build/bin"
if [ ! -x "$bin/orvantix" ]; then
  # The editor window is not built yet: show what the command-line tool offers instead.
  exec "$bin/orvantix-cli" --help
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start Orvantix under a display, for example:" >&2
  echo "  xvfb-run -a $bin/orvantix" >&2
  exit 1
fi
exec "$bin/orvantix" "$@"
