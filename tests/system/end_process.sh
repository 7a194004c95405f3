# Sourced by the system tests written in bash: end_process PID NAME [SIGNAL]
# ends a process the test started and waits for it: SIGNAL (none: it was told
# to end another way), then up to 10 s; what is still there then is killed,
# saying which and why. Its status is left in $ended_status.
ended_status=0
end_process() {
    local pid=$1 name=$2 signal=${3:-}
    [ -z "$signal" ] || kill -s "$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$(basename "$0"): $name (pid $pid) did not end within 10 s${signal:+ of SIG$signal}; killing it" >&2
        kill -KILL "$pid" 2>/dev/null || true
    fi
    ended_status=0
    wait "$pid" 2>/dev/null || ended_status=$?
}
