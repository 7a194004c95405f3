#!/usr/bin/env bash
# Runs a command with a web server for SITE on 127.0.0.1, both inside a fresh
# network namespace with only loopback: nothing can leave the machine.
# The command sees the site's address in $SITE_URL.
# Usage: tests/system/web/isolated.sh SITE COMMAND...
set -euo pipefail
if [ "${FLASHCARDS_ISOLATED:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "isolated.sh: needs root for unshare --net" >&2
        exit 1
    fi
    exec env FLASHCARDS_ISOLATED=1 unshare --net -- "$0" "$@"
fi
site=$1
shift
ip link set lo up
if [ "$(ip -o link show | awk -F': ' '{print $2}')" != lo ]; then
    echo "isolated.sh: the namespace has more than loopback" >&2
    exit 1
fi
port=8123
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    if python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
export SITE_URL="http://127.0.0.1:$port"
"$@"
