#!/usr/bin/env bash
# The web edition in headless chromium with real input events (mouse, keys,
# touch), its server and browser inside a network namespace with only
# loopback. Screenshots go to OUT (default: a folder that is removed).
#   tests/system/web_browser.sh SITE [OUT]
set -euo pipefail
# shellcheck source=web/wrapper.sh
source "$(dirname "$0")/web/wrapper.sh"
need_site "$1"
need_packages
screenshots_out "${2:-}"
"$here/web/isolated.sh" "$site" \
    sh -c 'node "$0" "$SITE_URL" "$1"' "$here/web/browser_test.mjs" "$out"
