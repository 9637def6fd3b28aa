#!/usr/bin/env bash
# Installs what is missing, builds the desktop player and plays: in a window where there is a
# display, otherwise a short headless run that writes a screenshot. Extra arguments go to varnok.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNOK_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target varnok

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/desktop/varnok" "$@"
fi
shot="${TMPDIR:-/tmp}/varnok-screenshot.png"
echo "play: no display (\$DISPLAY and \$WAYLAND_DISPLAY are unset): running 300 frames headless"
"$build/desktop/varnok" --headless --frames 300 --screenshot "$shot" "$@"
echo "play: the last frame is in $shot"
