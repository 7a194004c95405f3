#!/usr/bin/env bash
# Runs a system test once more when its first run fails, and says so: for the
# tests that lean on real servers (JACK's dummy driver, a virtual X display),
# which on a busy machine now and then miss what the test waits for. The
# failed run's output stays in the log above the second.
#   tests/system/twice.sh TEST [ARGS...]
"$@" && exit 0
echo "$(basename "$1"): failed once; running it again" >&2
exec "$@"
