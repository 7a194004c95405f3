#!/usr/bin/env bash
# The real window under Xvfb + openbox + xdotool (tests/system/window_test.py).
#   tests/system/window_test.sh PROGRAM ICON.png
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/ensure_packages.sh"
ensure_packages xvfb openbox xdotool x11-utils imagemagick python3
exec python3 "$here/window_test.py" "$@"
