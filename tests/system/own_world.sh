#!/usr/bin/env bash
# Runs a system test in a world of its own, so that nothing another run left
# (a JACK server's registry slot, a display's lock, shared memory, a process)
# can reach it and nothing it leaves can reach the next: new mount, process,
# IPC and network namespaces, the network only loopback, and fresh, empty
# /dev/shm and /tmp (--keep-tmp keeps the machine's /tmp, for a test handed
# files there; so does a test whose tree, build or arguments are under /tmp). The test is not the namespace's first process: that one waits
# for it, then for whatever it left running, names that and fails; when it
# ends, the kernel ends every process left in the namespace, also when the
# test is killed from outside (a ctest time-out). The test sees
# FLASHCARDS_OWN_WORLD=1.
#   tests/system/own_world.sh [--keep-tmp] COMMAND [ARGS...]
# Needs root (the tests run as root, here and in CI).
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "own_world.sh: needs root for unshare (mount, process and network namespaces)" >&2
        exit 1
    fi
    exec unshare --mount --propagation private --pid --kill-child --mount-proc --ipc --net \
        -- "$0" --inside "$@"
fi
shift
keep_tmp=false
if [ "${1:-}" = --keep-tmp ]; then
    keep_tmp=true
    shift
fi
# A tree or a build under /tmp (a fresh clone, say) would vanish under a
# fresh /tmp: then the machine's /tmp is kept.
under_tmp() { case "$1/" in /tmp/*) return 0 ;; esac; return 1; }
if under_tmp "$PWD" || under_tmp "$(realpath "$0")"; then keep_tmp=true; fi
for word in "$@"; do
    if under_tmp "$word"; then keep_tmp=true; fi
done
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
$keep_tmp || mount -t tmpfs -o mode=1777 tmpfs /tmp
ip link set lo up
export FLASHCARDS_OWN_WORLD=1

"$@" &
test_pid=$!
status=0
wait "$test_pid" || status=$?

# Processes of the namespace other than this one that have not ended (a
# zombie has ended; this shell reaps it).
running() {
    local entry pid stat
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [ "$pid" -ne $$ ] && [ "$pid" -ne "$BASHPID" ] || continue
        read -r stat 2>/dev/null <"$entry/stat" || continue
        stat=${stat##*) }
        [ "${stat%% *}" != Z ] && echo "$pid"
    done
}
left=""
for _ in $(seq 50); do
    left="$(running)"
    [ -z "$left" ] && break
    sleep 0.1
done
if [ -n "$left" ]; then
    echo "own_world.sh: the test left these running; they end with its world:" >&2
    for pid in $left; do
        args=""
        if [ -r "/proc/$pid/cmdline" ]; then
            mapfile -d '' -t words <"/proc/$pid/cmdline" || true
            args="${words[*]:-}"
        fi
        echo "  $pid ${args:-(gone)}" >&2
    done
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
