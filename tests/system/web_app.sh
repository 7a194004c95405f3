#!/usr/bin/env bash
# The web edition as an app that keeps the child's answers (see
# tests/system/web/app_test.mjs), in headless chromium with its servers
# inside a network namespace with only loopback. The desktop program writes
# the record the page loads and draws the reports the page's must equal.
# Screenshots go to OUT (default: a folder that is removed).
#   tests/system/web_app.sh PROGRAM SITE [OUT]
set -euo pipefail
# shellcheck source=web/wrapper.sh
source "$(dirname "$0")/web/wrapper.sh"
need_program "$1"
need_site "$2"
need_packages
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${3:-$work/out}"

# A desktop record of two days before today: two runs of a script, and a
# line cut short, as a crash leaves one.
today="$(date +%F)"
for run in "2|$(date -d yesterday +%F)" "7|$(date -d '3 days ago' +%F)"; do
    IFS='|' read -r seed day <<<"$run"
    "$program" --headless --script "$here/web/scripts/card.script" --seed "$seed" --date "$day" \
        --clock 09:30:00 --record "$work/desktop.jsonl" --shots "$work/shots"
done
printf '{"time":"%sT10:00:00+00:00","player":"def' "$today" >>"$work/desktop.jsonl"
[ "$(grep -c '^{"time"' "$work/desktop.jsonl")" -ge 4 ] ||
    { echo "web_app: the desktop record has too few answers" >&2; exit 1; }

"$here/web/isolated.sh" "$site" \
    sh -c 'node "$0" "$SITE_URL" "$@"' "$here/web/app_test.mjs" \
    "$site" "$program" "$work/desktop.jsonl" "$today" "$out"
