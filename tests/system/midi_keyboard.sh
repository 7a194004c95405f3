#!/usr/bin/env bash
# A MIDI keyboard played as a person plays it, on a JACK server that comes and
# goes: the windowed program on a virtual X display (dummy sound) and
# midi_keys, a JACK MIDI client. In a world of its own: a private /dev/shm
# (JACK's sockets and segments), runtime folder and display. Checks:
#   - the title names the keyboard heard, and the trace says when it is
#     found and lost;
#   - a chord struck 8 ms apart answers a card once, with its first note, and
#     on the revealed answer brings one card and answers nothing on it;
#   - a note played 3 ms after a card is drawn is judged at once;
#   - an unended system exclusive message leaves the keyboard heard;
#   - a port gone for 30 ms and for 300 ms, and a keyboard restarted after
#     0.1 s, are heard again within a second;
#   - a JACK server killed, or stopped, and started again (while a short-lived
#     client comes and goes) is heard again within 2 s;
#   - a played key ends the screen saver, and the card that comes back is new
#     and unjudged.
#
#   tests/system/midi_keyboard.sh FLASHCARDS MIDI_KEYS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/ensure_packages.sh"
ensure_packages jackd2 xvfb xdotool jq util-linux

program="$(realpath "${1:?the program}")"
keys_tool="$(realpath "${2:?the midi_keys tool}")"

# A mount namespace of our own, with /dev/shm a fresh tmpfs: no other JACK
# server or test meets this one's sockets and segments.
if [ -z "${MIDI_KEYBOARD_OWN_WORLD:-}" ]; then
    exec env MIDI_KEYBOARD_OWN_WORLD=1 unshare --mount --propagation private "$0" "$@"
fi
mount -t tmpfs -o mode=1777,size=256m flashcards-midi-shm /dev/shm

work="$(mktemp -d)"
jackd_pid=""
xvfb_pid=""
program_pid=""
keys_pid=""
clients_pid=""
# Ends what is still running, each within 5 s or by force, and waits for it.
stop_pid() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
finish() {
    for pid in "$clients_pid" "$keys_pid" "$program_pid" "$jackd_pid" "$xvfb_pid"; do
        stop_pid "$pid"
    done
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "midi_keyboard: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
    done
    [ -s "$work/trace.jsonl" ] && { echo "--- trace" >&2; tail -n 30 "$work/trace.jsonl" >&2; }
    [ -n "$jackd_pid" ] && { echo "--- connections" >&2; timeout 5 jack_lsp -c >&2 || true; }
    exit 1
}
# Waits until a condition holds, asking every 10 ms for at most S seconds.
now_us() { echo $((${EPOCHREALTIME/./})); }
wait_until() {  # seconds, what, command...
    local what=$2 end
    end=$(($(now_us) + $(jq -n "$1 * 1000000 | floor")))
    shift 2
    while ! "$@"; do
        [ "$(now_us)" -le "$end" ] || fail "$what"
        sleep 0.01
    done
}

export JACK_DEFAULT_SERVER="flashcards-keyboard"
export JACK_NO_START_SERVER=1
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
server_up() { timeout 5 jack_lsp >/dev/null 2>&1; }

# 256 frames at 48 kHz: a cycle of 5.3 ms, as a keyboard player's setup has.
start_jackd() {
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 \
        >>"$work/jackd.log" 2>&1 &
    jackd_pid=$!
    wait_until 10 "the JACK server did not start" server_up
}
stop_jackd() {  # signal: TERM stops it cleanly, KILL kills it
    kill "-$1" "$jackd_pid"
    wait "$jackd_pid" 2>/dev/null || true
    jackd_pid=""
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until 10 "Xvfb did not start" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

port="test keys"
full_port="midi_keys:$port"
sent=0
start_keys() {
    rm -f "$work/keys.in" "$work/keys.out"
    mkfifo "$work/keys.in"
    "$keys_tool" "$port" <"$work/keys.in" >"$work/keys.out" 2>>"$work/keys.log" &
    keys_pid=$!
    exec 4>"$work/keys.in"
    sent=0
    wait_until 10 "midi_keys did not open its port" grep -q '^ready' "$work/keys.out"
}
stop_keys() {
    echo quit >&4
    exec 4>&-
    timeout 5 tail --pid="$keys_pid" -f /dev/null || fail "midi_keys did not end"
    wait "$keys_pid" 2>/dev/null || true
    keys_pid=""
}
sent_all() { [ "$(grep -c '^ok' "$work/keys.out" || true)" -ge "$sent" ]; }
play() {  # one command to midi_keys, and wait until it is sent
    sent=$((sent + 1))
    echo "$*" >&4
    wait_until 35 "midi_keys did not send: $*" sent_all
}

trace="$work/trace.jsonl"
count() { jq -c "select(.event == \"$1\")" "$trace" | wc -l; }
has_events() { [ "$(count "$1")" -ge "$2" ]; }
wait_event() { wait_until "${3:-10}" "no $1 event number $2 in the trace" has_events "$1" "$2"; }
last() { jq -c "select(.event == \"$1\")" "$trace" | tail -n 1; }
# The midi_input events of the port, in order, as "found lost found ...".
port_states() { jq -r --arg p "$full_port" 'select(.event == "midi_input" and .port == $p) | .state' "$trace" | paste -sd' '; }
states_are() { [ "$(port_states)" = "$1" ]; }

window=""
start_program() {
    : >"$trace"
    "$program" --seed 7 --trace "$trace" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    find_window() {
        window="$(timeout 5 xdotool search --name "VORELLA'S MUSIC FLASHCARDS" 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] || { kill -0 "$program_pid" 2>/dev/null || fail "the program ended"; false; }
    }
    wait_until 30 "the program opened no window" find_window
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_event screen 1
}
stop_program() {
    kill -TERM "$program_pid"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
key() { xdotool key "$@"; }
title() { timeout 5 xdotool getwindowname "$window"; }
title_is() { [ "$(title)" = "$1" ]; }

kill_keys() {  # a keyboard whose server went: ended, not asked to
    exec 4>&-
    stop_pid "$keys_pid"
    keys_pid=""
}
judged_as() {  # note: the last judgement was of that note
    [ "$(last judge | jq .midi)" = "$1" ] || fail "$2: judged $(last judge), not note $1"
}
# With an answer showing: a note once the face is over brings the next card,
# and the note given, played 100 ms after that card is drawn, answers it.
answer_next() {  # note, what
    local cards judges
    cards="$(count card)"
    judges="$(count judge)"
    play on_trace "$trace" judge "$judges" 500 note 72
    wait_event card $((cards + 1))
    play on_trace "$trace" card $((cards + 1)) 100 note "$1"
    wait_event judge $((judges + 1))
    judged_as "$1" "$2"
}

# --- heard, and said so ---
start_jackd
start_keys
start_program T600
wait_until 2 "the port was not found: $(port_states)" states_are "found"
heard_title="VORELLA'S MUSIC FLASHCARDS · MIDI: $full_port"
wait_until 2 "the title is '$(title)'" title_is "$heard_title"
echo "midi_keyboard: title: $(title)"

# --- a chord on a card, and on the revealed answer ---
key Return
wait_event card 1
play chord 8 50 54 57
wait_event judge 1
judged_as 50 "a chord on a card"
# Once the face is over, the chord brings one card and answers nothing on it:
# a note 120 ms after that card is drawn (a key of its own) answers it.
play on_trace "$trace" judge 1 500 chord 8 50 54 57
wait_event card 2
play on_trace "$trace" card 2 120 note 60
wait_event judge 2
judged_as 60 "a note after the card a chord brought"
[ "$(count card)" -eq 2 ] || fail "the chord on the answer brought $(count card) cards"
# A note played 3 ms after a card is drawn (a typed key brought it) is judged at
# once: within a few milliseconds, and well within the clock tick (55 ms) it
# once waited.
play on_trace "$trace" judge 2 500 raw FE  # the face is over
sent=$((sent + 1))
echo "on_trace $trace card 3 3 note 62" >&4
key x
wait_event card 3
wait_event judge 3
wait_until 5 "midi_keys did not send the note after the card" sent_all
judged_as 62 "a note 3 ms after a card"
judged_at="$(last judge | jq .t)"
card_at="$(last card | jq .t)"
jq -en --argjson j "$judged_at" --argjson c "$card_at" '$j - $c < 0.04' >/dev/null ||
    fail "a note 3 ms after the card was judged $(jq -n "$judged_at - $card_at") s after it"
echo "midi_keyboard: chords answer once; a note 3 ms after a card judged $(jq -n "($judged_at - $card_at) * 1000 | floor") ms after it"

# --- an unended system exclusive, then a note ---
play on_trace "$trace" judge 3 500 note 72
wait_event card 4
play on_trace "$trace" card 4 100 raw F0 7E 7F 06 01
play note 61
wait_event judge 4
judged_as 61 "a note after an unended system exclusive"
echo "midi_keyboard: an unended system exclusive leaves the keyboard heard"

# --- a port gone for 30 ms and for 300 ms, a keyboard restarted after 0.1 s ---
expected="found"
heard_again() {  # what
    # Within a second of its return (and the time to ask the trace).
    wait_until 1.2 "$1: heard as '$(port_states)'" states_are "$expected"
    answer_next 64 "$1"
    echo "midi_keyboard: $1: heard again"
}
for gap in 30 300; do
    play reopen "$gap"
    expected="$expected lost found"
    heard_again "a port gone for $gap ms"
done
stop_keys
sleep 0.1  # the keyboard is off for a tenth of a second
start_keys
expected="$expected lost found"
heard_again "a keyboard restarted after 0.1 s"

# --- JACK killed or stopped, started again while clients come and go ---
for signal in KILL TERM; do
    stop_jackd "$signal"
    kill_keys
    expected="$expected lost"
    wait_until 2 "the program did not let go of the server ($signal): '$(port_states)'" states_are "$expected"
    start_jackd
    # Short-lived clients, one after another, while the program comes back.
    rm -f "$work/clients.stop"
    (while [ ! -e "$work/clients.stop" ]; do timeout 5 jack_lsp >/dev/null 2>&1 || true; done) &
    clients_pid=$!
    start_keys
    expected="$expected found"
    wait_until 2 "a server started again ($signal) was not heard: '$(port_states)'" states_are "$expected"
    touch "$work/clients.stop"
    timeout 10 tail --pid="$clients_pid" -f /dev/null || fail "the clients did not end"
    wait "$clients_pid" 2>/dev/null || true
    clients_pid=""
    answer_next 65 "a JACK server ended by $signal and started again"
    echo "midi_keyboard: a JACK server ended by $signal and started again: heard again"
done
stop_program

# --- a played key ends the screen saver; nothing is judged ---
start_program T2
key Return
wait_event card 1
saver_on() { jq -r 'select(.event == "screen") | .name' "$trace" | tail -n 1 | grep -qx saver; }
wait_until 10 "the screen saver did not start" saver_on
screens="$(count screen)"
play chord 8 50 54 57
wait_event screen $((screens + 1))
[ "$(last screen | jq -r .name)" = flashcard ] || fail "the saver led to $(last screen)"
play on_trace "$trace" card 2 300 note 72
wait_event judge 1
judged_as 72 "the card after the saver"
[ "$(count card)" -eq 2 ] || fail "after the saver: $(count card) cards"
echo "midi_keyboard: a played key ends the screen saver, the next card unjudged"

# --- lost when the keyboard goes, and the title says so ---
stop_keys
wait_until 2 "the port was not lost: '$(port_states)'" states_are "found lost"
wait_until 2 "the title is '$(title)'" title_is "VORELLA'S MUSIC FLASHCARDS"
stop_program
echo "midi_keyboard: every case heard as it should be"
