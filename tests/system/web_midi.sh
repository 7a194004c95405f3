#!/usr/bin/env bash
# Web MIDI in the web edition: headless chromium with a stand-in MIDIAccess,
# its server and browser inside a network namespace with only loopback.
#   tests/system/web_midi.sh SITE
set -euo pipefail
# shellcheck source=web/wrapper.sh
source "$(dirname "$0")/web/wrapper.sh"
need_site "$1"
need_packages
"$here/web/isolated.sh" "$site" sh -c 'node "$0" "$SITE_URL"' "$here/web/midi_test.mjs"
