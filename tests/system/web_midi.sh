#!/usr/bin/env bash
# Web MIDI in the web edition: headless chromium with a stand-in MIDIAccess,
# its server and browser inside a network namespace with only loopback.
#   tests/system/web_midi.sh SITE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$(realpath "$1")"
[ -f "$site/index.html" ] || { echo "web_midi: no site in $site" >&2; exit 1; }
[ -d "$here/web/node_modules/puppeteer-core" ] ||
    { echo "web_midi: run npm ci in $here/web first" >&2; exit 1; }
"$here/web/isolated.sh" "$site" sh -c 'node "$0" "$SITE_URL"' "$here/web/midi_test.mjs"
