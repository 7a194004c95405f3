#!/usr/bin/env bash
# Runs a command with a web server for SITE on 127.0.0.1, both in a world of
# their own (tests/system/own_world.sh: a network namespace with only
# loopback, so nothing can leave the machine, and their own /dev/shm and
# processes; the machine's /tmp, which may hold SITE). The command sees the
# site's address in $SITE_URL.
# Usage: tests/system/web/isolated.sh SITE COMMAND...
set -euo pipefail
if [ "${FLASHCARDS_OWN_WORLD:-}" != 1 ]; then
    exec "$(dirname "$0")/../own_world.sh" --keep-tmp "$0" "$@"
fi
site=$1
shift
if [ "$(ip -o link show | awk -F': ' '{print $2}')" != lo ]; then
    echo "isolated.sh: the namespace has more than loopback" >&2
    exit 1
fi
port=8123
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
source "$(dirname "$0")/../end_process.sh"
end_server() { end_process "$server" "the web server" TERM; }
trap end_server EXIT
for _ in $(seq 200); do
    if python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; then
        break
    fi
    kill -0 "$server" 2>/dev/null || { echo "isolated.sh: the web server ended as it started" >&2; exit 1; }
    sleep 0.05
done
export SITE_URL="http://127.0.0.1:$port"
"$@"
