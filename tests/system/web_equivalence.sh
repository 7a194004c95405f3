#!/usr/bin/env bash
# The same scripts, natively and in the web edition in headless chromium,
# must give the same trace and the same shots, byte for byte.
#   tests/system/web_equivalence.sh PROGRAM SITE
# PROGRAM: the native flashcards; SITE: build/web/site. Needs root (the
# browser runs in a network namespace) and the npm packages of
# tests/system/web (npm ci).
set -euo pipefail
# shellcheck source=web/wrapper.sh
source "$(dirname "$0")/web/wrapper.sh"
need_program "$1"
need_site "$2"
need_packages
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# script | seed | command tail | setting: NAME=VALUE, given natively as
# --NAME=VALUE and in the page's query string as it stands
runs=(
    "card|2||"
    "hint|7||"
    "play|3||"
    "range|11||"
    "saver|5|T2|"
    "help|1||"
    "names|2||"
    "names|2||names=german"
    "names|2||names=solfege"
)

# The run's name: its script's, and the setting's value after a dash.
run_name() {
    local script="$1" setting="$2"
    echo "$script${setting:+-${setting#*=}}"
}

# The site with the scripts beside it, as the page fetches them, one copy of
# a script for each of its runs.
mkdir -p "$work/site"
cp -r "$site"/. "$work/site"/

pages=()
for run in "${runs[@]}"; do
    IFS='|' read -r script seed tail setting <<<"$run"
    name="$(run_name "$script" "$setting")"
    cp "$here/web/scripts/$script.script" "$work/site/$name.script"
    mkdir -p "$work/native/$name.script/shots"
    # shellcheck disable=SC2086
    "$program" --headless --script "$here/web/scripts/$script.script" --seed "$seed" \
        --trace "$work/native/$name.script/trace.jsonl" \
        --shots "$work/native/$name.script/shots" ${setting:+--$setting} $tail
    query="seed=$seed"
    [ -n "$setting" ] && query="$setting&$query"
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
    IFS='|' read -r script _ _ setting <<<"$run"
    name="$(run_name "$script" "$setting")"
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
    # A setting must change the run: its card differs from the run without it.
    if [ -n "$setting" ]; then
        plain="$work/native/$script.script/shots/card.png"
        [ -f "$plain" ] || fail "$name: no run of $script.script without $setting to hold it against"
        ! cmp -s "$plain" "$native/shots/card.png" || fail "$name: $setting changed nothing"
    fi
    echo "$name: $(wc -l <"$native/trace.jsonl") trace lines, $(echo "$native_shots" | wc -w) shots"
done
if [ "$failures" -gt 0 ]; then
    echo "web_equivalence: $failures failure(s)" >&2
    exit 1
fi
echo "web_equivalence: every trace and shot is the same natively and in the browser"
