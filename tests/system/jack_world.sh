# Sourced by the system tests that play a MIDI keyboard (midi_jack.sh and
# midi_keyboard.sh), each already in a world of its own (own_world.sh): a JACK
# server with its dummy driver, a virtual X display, midi_keys (a JACK MIDI
# client fed through a pipe) and the windowed program with dummy sound. Every
# process started here is stopped and waited for at the end, and a failure
# prints the logs, the trace's last lines and the JACK connections.
#
# Set before sourcing: root, test_name, program, keys_tool, port (midi_keys'
# port) and JACK_DEFAULT_SERVER. A test with more to stop at the end defines
# test_finish.
work="$(mktemp -d)"
trace="$work/trace.jsonl"
full_port="midi_keys:$port"
jackd_pid=""
xvfb_pid=""
program_pid=""
keys_pid=""
source "$root/tests/system/end_process.sh"
jack_world_finish() {
    ! declare -F test_finish >/dev/null || test_finish
    [ -z "$keys_pid" ] || { exec 4>&- && end_process "$keys_pid" midi_keys TERM; }
    [ -z "$program_pid" ] || end_process "$program_pid" "the program" TERM
    [ -z "$jackd_pid" ] || end_process "$jackd_pid" "the JACK server" TERM
    [ -z "$xvfb_pid" ] || end_process "$xvfb_pid" Xvfb TERM
    rm -rf "$work"
}
trap jack_world_finish EXIT
fail() {
    echo "$test_name: FAILED: $*" >&2
    local log
    for log in program jackd keys xvfb; do
        [ -s "$work/$log.log" ] && { echo "--- $log.log" >&2; tail -n 40 "$work/$log.log" >&2; }
    done
    [ -s "$trace" ] && { echo "--- the trace's last lines" >&2; tail -n 30 "$trace" >&2; }
    [ -z "$jackd_pid" ] || { echo "--- JACK connections" >&2; timeout 5 jack_lsp -c >&2 || true; }
    exit 1
}

# Waits until a command succeeds, asking every 10 ms for at most SECONDS.
now_us() { echo $((${EPOCHREALTIME/[.,]/})); }
wait_until() {  # seconds, what failed, command...
    local what=$2 end
    end=$(($(now_us) + $(jq -n "$1 * 1000000 | floor")))
    shift 2
    while ! "$@"; do
        [ "$(now_us)" -le "$end" ] || fail "$what"
        sleep 0.01
    done
}

# Nothing here may start a JACK server by itself, nor meet a PipeWire of
# this machine's session (it may serve JACK clients).
export JACK_NO_START_SERVER=1
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# Every question to the JACK or the X server gives up after 5 s, so that a
# stuck one fails the test with a message instead of holding it.
server_up() { timeout 5 jack_lsp >/dev/null 2>&1; }
server_ended() {
    kill -0 "$jackd_pid" 2>/dev/null || fail "the JACK server ended as it started"
    server_up
}

# --- the JACK server ---
start_jackd() {  # frames a cycle (at 48 kHz)
    # Each line of its log with the time it was written, for missed_cycles.
    stdbuf -oL -eL jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "$1" \
        > >(while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >>"$work/jackd.log") 2>&1 &
    jackd_pid=$!
    wait_until 10 "the JACK server did not start" server_ended
}
stop_jackd() {  # TERM stops it as asked; KILL kills it
    if [ "$1" = KILL ]; then
        kill -KILL "$jackd_pid"
        wait "$jackd_pid" 2>/dev/null || true
    else
        end_process "$jackd_pid" "the JACK server" TERM
    fi
    jackd_pid=""
    server_down() { ! server_up; }
    wait_until 5 "the JACK server did not stop" server_down
}

# --- the virtual display ---
# No reset when its last client leaves: a client connecting during one is
# refused.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until 10 "Xvfb did not start" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

# --- the keyboard: midi_keys, fed through a pipe, saying "ok" for each
# command once it is sent ---
sent=0       # commands given since midi_keys started, and the last
last_command=""
sent_from=0  # when the last command was given, and when it was sent
sent_at=0
start_keys() {
    [ -z "$keys_pid" ] || fail "midi_keys started while one is running"
    rm -f "$work/keys.in" "$work/keys.out"
    mkfifo "$work/keys.in"
    "$keys_tool" "$port" <"$work/keys.in" >"$work/keys.out" 2>>"$work/keys.log" &
    keys_pid=$!
    exec 4>"$work/keys.in"
    sent=0
    wait_until 10 "midi_keys did not open its port" grep -q '^ready' "$work/keys.out"
}
stop_keys() {  # asked to end
    echo quit >&4
    exec 4>&-
    end_process "$keys_pid" midi_keys
    keys_pid=""
    [ "$ended_status" -eq 0 ] || fail "midi_keys ended with status $ended_status"
}
kill_keys() {  # a keyboard whose server went: ended, not asked to
    exec 4>&-
    end_process "$keys_pid" midi_keys TERM
    keys_pid=""
}
sent_all() { [ "$(grep -c '^ok' "$work/keys.out" || true)" -ge "$sent" ]; }
send() {  # one command to midi_keys, not waiting for it
    sent=$((sent + 1))
    last_command="$*"
    sent_from=$EPOCHREALTIME
    echo "$*" >&4
}
await_sent() {
    # An on_trace command waits for its trace event first.
    wait_until 35 "midi_keys did not send: $last_command" sent_all
    sent_at=$EPOCHREALTIME
}
play() { send "$@" && await_sent; }  # one command, waiting until it is sent

# --- the program ---
window=""
start_program() {  # the program's words
    : >"$trace"
    "$program" --trace "$trace" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    window=""
    find_window() {
        window="$(timeout 5 xdotool search --name "VORELLA'S MUSIC FLASHCARDS" 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && return 0
        kill -0 "$program_pid" 2>/dev/null && return 1
        end_process "$program_pid" "the program"
        program_pid=""
        fail "the program ended with status $ended_status before its window was seen"
    }
    wait_until 30 "the program opened no window in 30 s" find_window
    # Without a window manager the keys go to the window under the pointer.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_event screen 1
}
stop_program() {
    end_process "$program_pid" "the program" TERM  # as when the window is closed
    program_pid=""
    [ "$ended_status" -eq 0 ] || fail "the program ended with status $ended_status"
    [ "$(jq -r .event "$trace" | tail -n 1)" = end ] || fail "the trace has no end"
}
key() { xdotool key "$@"; }

# --- the trace ---
count() { jq -c "select(.event == \"$1\")" "$trace" | wc -l; }
last() { jq -c "select(.event == \"$1\")" "$trace" | tail -n 1; }
has_events() { [ "$(count "$1")" -ge "$2" ]; }
await_event() {  # event, count[, seconds]: whether the trace holds that many in time
    local end
    end=$(($(now_us) + ${3:-10} * 1000000))
    until has_events "$1" "$2"; do
        [ "$(now_us)" -le "$end" ] || return 1
        sleep 0.02
    done
}
wait_event() { await_event "$@" || fail "no $1 event number $2 in the trace"; }

# --- notes lost by the JACK server ---
# Its log lines about cycles it missed while the last command was on its way:
# from when it was given until half a second (some 20 cycles) after it was
# sent.
missed_cycles() {
    awk -v from="${sent_from/,/.}" -v to="${sent_at/,/.}" \
        '$1 >= from && $1 <= to + 0.5 && /Process error|XRun|xrun/' "$work/jackd.log" | head -n 3
}
# Says that what the last command played was lost, or changed, in a cycle the
# JACK server missed, and what is done about it; fails if the server missed
# none: then it is the program's fault.
excuse_missed() {  # what happened, what is done
    local missed
    missed="$(missed_cycles)"
    [ -n "$missed" ] || fail "$1, and the JACK server missed no cycle while the notes were on their way"
    echo "$test_name: $1, in a cycle the JACK server missed; $2:" >&2
    echo "$missed" | sed 's/^/  jackd: /' >&2
}
# Plays a command that must bring the event number COUNT. Notes lost where
# the JACK server missed a cycle are played again (a player would too), at
# most three times; lost otherwise, they are a fault of the program.
play_until() {  # event, count, command...
    local event=$1 number=$2 first_sent=$EPOCHREALTIME first_second=$SECONDS
    shift 2
    for _ in 1 2 3; do
        play "$@"
        await_event "$event" "$number" && return 0
        excuse_missed "'$*' brought no $event event number $number" "played again"
    done
    # Cycles missed one after another this long are no passing load: a
    # client that never finishes its cycles.
    fail "'$*' was lost three times in cycles the JACK server missed: \
$(awk -v from="${first_sent/,/.}" '$1 >= from && /Process error/' "$work/jackd.log" | wc -l) cycles \
missed in $((SECONDS - first_second)) s, clients not finishing them: \
$(awk -v from="${first_sent/,/.}" '$1 >= from' "$work/jackd.log" | grep -o 'client = [^ ]*' | sort -u | tr '\n' ' ')"
}
