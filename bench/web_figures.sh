#!/usr/bin/env bash
# The web edition's figures: the site's size (gzip), the time from navigation
# to the first complete opening screen in headless chromium, and the idle
# processor time of the browser's processes on the opening screen.
#   bench/web_figures.sh [SITE]   (default: build/web/site; tests/system/web.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/.."
site="$(realpath "${1:-build/web/site}")"
[ -f "$site/index.html" ] || { echo "web_figures: no site in $site (run tests/system/web.sh)" >&2; exit 1; }
total=0
while read -r file; do
    size=$(gzip -9 -c "$file" | wc -c)
    echo "${file#"$site"/}: $(wc -c <"$file") bytes, $size gzipped"
    total=$((total + size))
done < <(find "$site" -type f | sort)
echo "the site gzipped: $total bytes ($(awk "BEGIN {printf \"%.2f\", $total / 1048576}") MiB)"
tests/system/web/isolated.sh "$site" \
    sh -c 'node tests/system/web/figures.mjs "$SITE_URL" 10'
