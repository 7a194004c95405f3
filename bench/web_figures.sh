#!/usr/bin/env bash
# The web edition's figures: the site's size (gzip), the time from navigation
# to the first complete opening screen in headless chromium, and the
# processor time of all the browser's processes while the page waits (the
# opening screen, a card after the first click, the screen saver), each run a
# fresh browser measured for IDLE seconds from SETTLE seconds after its screen
# is complete, headless and then headful on a virtual X display.
#   bench/web_figures.sh [SITE] [RUNS] [IDLE] [SETTLE]
#   (default: build/web/site, 5 runs, 20 s, 5 s; tests/system/web.sh builds the site)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
ensure_packages xvfb
site="$(realpath "${1:-build/web/site}")"
runs="${2:-5}"
idle="${3:-20}"
settle="${4:-5}"
[ -f "$site/index.html" ] || { echo "web_figures: no site in $site (run tests/system/web.sh)" >&2; exit 1; }
# The site's files gzipped: all of them, those a served page fetches (all but
# the WebAssembly's copy for a page opened from a file) and those a page
# opened from a file reads (neither flashcards.wasm nor the service worker).
mib() { awk "BEGIN {printf \"%.2f\", $1 / 1048576}"; }
folder=0 served=0 from_file=0
while read -r file; do
    name=${file#"$site"/}
    size=$(gzip -9 -c "$file" | wc -c)
    echo "$name: $(wc -c <"$file") bytes, $size gzipped"
    folder=$((folder + size))
    [ "$name" = flashcards-wasm.js ] || served=$((served + size))
    case $name in flashcards.wasm | sw.js) ;; *) from_file=$((from_file + size)) ;; esac
done < <(find "$site" -type f | sort)
echo "gzipped: served $served bytes ($(mib $served) MiB), from a file $from_file bytes ($(mib $from_file) MiB)," \
     "the whole folder $folder bytes ($(mib $folder) MiB)"
for mode in headless headful; do
    tests/system/web/isolated.sh "$site" \
        sh -c 'node tests/system/web/figures.mjs "$SITE_URL" "$0" "$1" "$2" "$3"' "$idle" "$runs" "$mode" "$settle"
done
