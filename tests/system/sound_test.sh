#!/usr/bin/env bash
# The window's sound, as the program made it and through a PulseAudio null
# sink, in a world of its own (tests/system/sound_test.py, own_world.sh).
#   tests/system/sound_test.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/ensure_packages.sh"
ensure_packages xvfb xdotool x11-utils pulseaudio pulseaudio-utils python3 iproute2 util-linux
exec "$here/own_world.sh" python3 "$here/sound_test.py" "$@"
