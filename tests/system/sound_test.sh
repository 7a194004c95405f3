#!/usr/bin/env bash
# The window's sound recorded through a PulseAudio null sink (tests/system/sound_test.py).
#   tests/system/sound_test.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/ensure_packages.sh"
ensure_packages xvfb xdotool x11-utils pulseaudio pulseaudio-utils python3
exec python3 "$here/sound_test.py" "$@"
