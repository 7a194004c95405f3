#!/usr/bin/env bash
# The same scripts, natively and in the web edition in headless chromium,
# must give the same trace and the same shots, byte for byte.
#   tests/system/web_equivalence.sh PROGRAM SITE
# PROGRAM: the native flashcards; SITE: build/web/site. Needs root (the
# browser runs in a network namespace) and the npm packages of
# tests/system/web (npm ci).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"
site="$(realpath "$2")"
[ -x "$program" ] || { echo "web_equivalence: no program at $program" >&2; exit 1; }
[ -f "$site/index.html" ] || { echo "web_equivalence: no site in $site" >&2; exit 1; }
[ -d "$here/web/node_modules/puppeteer-core" ] ||
    { echo "web_equivalence: run npm ci in $here/web first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | seed | command tail
runs=(
    "card|2|"
    "hint|7|"
    "play|3|"
    "range|11|"
    "saver|5|T2"
    "help|1|"
)

# The site with the scripts beside it, as the page fetches them.
mkdir -p "$work/site"
cp -r "$site"/. "$work/site"/
cp "$here"/web/scripts/*.script "$work/site"/

pages=()
for run in "${runs[@]}"; do
    IFS='|' read -r name seed tail <<<"$run"
    mkdir -p "$work/native/$name.script/shots"
    # shellcheck disable=SC2086
    "$program" --headless --script "$here/web/scripts/$name.script" --seed "$seed" \
        --trace "$work/native/$name.script/trace.jsonl" \
        --shots "$work/native/$name.script/shots" $tail
    query="seed=$seed"
    [ -n "$tail" ] && query="$tail&$query"
    pages+=("$name.script|$query")
done

"$here/web/isolated.sh" "$work/site" \
    sh -c 'node "$0" "$SITE_URL" "$1" "$@"' "$here/web/script_pages.mjs" "$work/web" "${pages[@]}" \
    2>"$work/browser.log" || { cat "$work/browser.log" >&2; exit 1; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for run in "${runs[@]}"; do
    IFS='|' read -r name _ _ <<<"$run"
    native="$work/native/$name.script"
    web="$work/web/$name.script"
    [ "$(cat "$web/status")" = 0 ] || fail "$name: the page ended with status $(cat "$web/status"): $(cat "$web/messages")"
    [ -s "$native/trace.jsonl" ] || fail "$name: the native run wrote no trace"
    cmp -s "$native/trace.jsonl" "$web/trace.jsonl" ||
        fail "$name: the traces differ: $(diff "$native/trace.jsonl" "$web/trace.jsonl" | head -5)"
    native_shots="$(cd "$native/shots" && ls)"
    web_shots="$(cd "$web/shots" && ls)"
    [ -n "$native_shots" ] || fail "$name: no shots"
    [ "$native_shots" = "$web_shots" ] || fail "$name: shots '$native_shots' natively, '$web_shots' in the page"
    for shot in $native_shots; do
        cmp -s "$native/shots/$shot" "$web/shots/$shot" || fail "$name: $shot differs"
    done
    echo "$name: $(wc -l <"$native/trace.jsonl") trace lines, $(echo "$native_shots" | wc -w) shots"
done
if [ "$failures" -gt 0 ]; then
    echo "web_equivalence: $failures failure(s)" >&2
    exit 1
fi
echo "web_equivalence: every trace and shot is the same natively and in the browser"
