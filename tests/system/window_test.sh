#!/usr/bin/env bash
# The real window under Xvfb + openbox + xdotool, in a world of its own
# (tests/system/window_test.py, own_world.sh).
#   tests/system/window_test.sh PROGRAM ICON.png
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/ensure_packages.sh"
ensure_packages xvfb openbox xdotool x11-utils imagemagick python3 iproute2 util-linux
exec "$here/own_world.sh" python3 "$here/window_test.py" "$@"
