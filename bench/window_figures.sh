#!/usr/bin/env bash
# The windowed program's figures while it waits (bench/window_figures.py):
# idle CPU, wake-ups, memory, start-up, the screen saver, click latency.
#   bench/window_figures.sh [PROGRAM] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
ensure_packages xvfb openbox xdotool x11-utils python3
exec python3 bench/window_figures.py "$@"
