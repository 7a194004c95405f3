#!/usr/bin/env bash
# The web edition made for fingers, and its end, in headless chromium
# (tests/system/web/touch_test.mjs), its server and browser inside a network
# namespace with only loopback. Screenshots go to OUT (default: a folder that
# is removed).
#   tests/system/web_touch.sh SITE [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$(realpath "$1")"
[ -f "$site/index.html" ] || { echo "web_touch: no site in $site" >&2; exit 1; }
[ -d "$here/web/node_modules/puppeteer-core" ] ||
    { echo "web_touch: run npm ci in $here/web first" >&2; exit 1; }
out="${2:-}"
if [ -z "$out" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi
"$here/web/isolated.sh" "$site" \
    sh -c 'node "$0" "$SITE_URL" "$1"' "$here/web/touch_test.mjs" "$out"
