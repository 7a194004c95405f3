#!/usr/bin/env bash
# The web edition's figures: the site's size (gzip), the time from navigation
# to the first complete opening screen in headless chromium, and the
# processor time of all the browser's processes while the page waits (the
# opening screen, a card after the first click, the screen saver), each run a
# fresh browser measured for IDLE seconds once its screen is complete,
# headless and then headful on a virtual X display.
#   bench/web_figures.sh [SITE] [RUNS] [IDLE]
#   (default: build/web/site, 5 runs, 20 s; tests/system/web.sh builds the site)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
ensure_packages xvfb
site="$(realpath "${1:-build/web/site}")"
runs="${2:-5}"
idle="${3:-20}"
[ -f "$site/index.html" ] || { echo "web_figures: no site in $site (run tests/system/web.sh)" >&2; exit 1; }
total=0
while read -r file; do
    size=$(gzip -9 -c "$file" | wc -c)
    echo "${file#"$site"/}: $(wc -c <"$file") bytes, $size gzipped"
    total=$((total + size))
done < <(find "$site" -type f | sort)
echo "the site gzipped: $total bytes ($(awk "BEGIN {printf \"%.2f\", $total / 1048576}") MiB)"
for mode in headless headful; do
    tests/system/web/isolated.sh "$site" \
        sh -c 'node tests/system/web/figures.mjs "$SITE_URL" "$0" "$1" "$2"' "$idle" "$runs" "$mode"
done
