# The checks the web tests' wrappers (tests/system/web_*.sh) make before they
# start, each message named after the wrapper. Sourced; sets $here to
# tests/system.
# shellcheck shell=bash
here="$(cd "$(dirname "$0")" && pwd)"
wrapper="$(basename "$0" .sh)"

# $site: the built web edition at $1, made absolute.
need_site() {
    site="$(realpath "$1")"
    [ -f "$site/index.html" ] || { echo "$wrapper: no site in $site" >&2; exit 1; }
}

# $program: the native program at $1, made absolute.
need_program() {
    program="$(realpath "$1")"
    [ -x "$program" ] || { echo "$wrapper: no program at $program" >&2; exit 1; }
}

# The pinned npm packages of tests/system/web, installed by tests/system/web.sh.
need_packages() {
    [ -d "$here/web/node_modules/puppeteer-core" ] ||
        { echo "$wrapper: run npm ci in $here/web first" >&2; exit 1; }
}

# $out: the screenshots' folder $1, or else a folder removed at the end.
screenshots_out() {
    out="${1:-}"
    if [ -z "$out" ]; then
        out="$(mktemp -d)"
        trap 'rm -rf "$out"' EXIT
    fi
}
