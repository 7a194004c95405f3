#!/usr/bin/env bash
# A MIDI keyboard played as a person plays it, on a JACK server that comes and
# goes: the windowed program on a virtual X display (dummy sound) and
# midi_keys, a JACK MIDI client (tests/system/jack_world.sh), in a world of its
# own (tests/system/own_world.sh): /dev/shm (JACK's sockets and segments),
# runtime folder, display and processes. Checks:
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
# Notes lost where the JACK server logged a missed cycle (its dummy driver on
# a busy machine) are played again, saying so; lost otherwise, they fail it.
#
#   tests/system/midi_keyboard.sh FLASHCARDS MIDI_KEYS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/ensure_packages.sh"
ensure_packages jackd2 xvfb xdotool jq iproute2 util-linux
[ "${FLASHCARDS_OWN_WORLD:-}" = 1 ] || exec "$root/tests/system/own_world.sh" "$0" "$@"

program="$(realpath "${1:?the program}")"
keys_tool="$(realpath "${2:?the midi_keys tool}")"
test_name=midi_keyboard
port="test keys"
export JACK_DEFAULT_SERVER=flashcards-keyboard
clients_pid=""
test_finish() { [ -z "$clients_pid" ] || end_process "$clients_pid" "the short-lived JACK clients" TERM; }
source "$root/tests/system/jack_world.sh"
# 256 frames at 48 kHz: a cycle of 5.3 ms, as a keyboard player's setup has.
frames=256

# The midi_input events of the port, in order, as "found lost found ...".
port_states() { jq -r --arg p "$full_port" 'select(.event == "midi_input" and .port == $p) | .state' "$trace" | paste -sd' '; }
states_are() { [ "$(port_states)" = "$1" ]; }
title() { timeout 5 xdotool getwindowname "$window"; }
title_is() { [ "$(title)" = "$1" ]; }

judged_as() {  # note, what: the last judgement was of that note
    local judged
    judged="$(last judge | jq .midi)"
    [ "$judged" = "$1" ] && return 0
    # A chord's first note lost: the next one answers.
    excuse_missed "$2: judged note $judged, not $1" "the test goes on"
}
# With an answer showing: a note once the face is over brings the next card,
# and the note given, played 100 ms after that card is drawn, answers it.
answer_next() {  # note, what
    local cards judges
    cards="$(count card)"
    judges="$(count judge)"
    play_until card $((cards + 1)) on_trace "$trace" judge "$judges" 500 note 72
    play_until judge $((judges + 1)) on_trace "$trace" card $((cards + 1)) 100 note "$1"
    judged_as "$1" "$2"
}

# --- heard, and said so ---
start_jackd "$frames"
start_keys
start_program --seed 7 T600
wait_until 2 "the port was not found: $(port_states)" states_are "found"
heard_title="VORELLA'S MUSIC FLASHCARDS · MIDI: $full_port"
wait_until 2 "the title is '$(title)'" title_is "$heard_title"
echo "midi_keyboard: title: $(title)"

# --- a chord on a card, and on the revealed answer ---
key Return
wait_event card 1
play_until judge 1 chord 8 50 54 57
judged_as 50 "a chord on a card"
# Once the face is over, the chord brings one card and answers nothing on it:
# a note 120 ms after that card is drawn (a key of its own) answers it.
play_until card 2 on_trace "$trace" judge 1 500 chord 8 50 54 57
play_until judge 2 on_trace "$trace" card 2 120 note 60
judged_as 60 "a note after the card a chord brought"
[ "$(count card)" -eq 2 ] || fail "the chord on the answer brought $(count card) cards"
# A note played 3 ms after a card is drawn (a typed key brought it) is judged at
# once: within a few milliseconds, and well within the clock tick (55 ms) it
# once waited. A note lost in a cycle the JACK server missed is tried again on
# the next card.
judged_soon=""
for _ in 1 2 3; do
    cards="$(count card)"
    judges="$(count judge)"
    play on_trace "$trace" judge "$judges" 500 raw FE  # the face is over
    send on_trace "$trace" card $((cards + 1)) 3 note 62
    key x
    wait_event card $((cards + 1))
    await_sent
    if await_event judge $((judges + 1)); then
        judged_soon=1
        break
    fi
    excuse_missed "the note 3 ms after a card was not judged" "tried on the next card"
    play_until judge $((judges + 1)) note 62
done
[ -n "$judged_soon" ] || fail "a note 3 ms after a card was lost three times"
judged_as 62 "a note 3 ms after a card"
judged_at="$(last judge | jq .t)"
card_at="$(last card | jq .t)"
jq -en --argjson j "$judged_at" --argjson c "$card_at" '$j - $c < 0.04' >/dev/null ||
    fail "a note 3 ms after the card was judged $(jq -n "$judged_at - $card_at") s after it"
echo "midi_keyboard: chords answer once; a note 3 ms after a card judged $(jq -n "($judged_at - $card_at) * 1000 | floor") ms after it"

# --- an unended system exclusive, then a note ---
cards="$(count card)"
judges="$(count judge)"
play_until card $((cards + 1)) on_trace "$trace" judge "$judges" 500 note 72
play on_trace "$trace" card $((cards + 1)) 100 raw F0 7E 7F 06 01
play_until judge $((judges + 1)) note 61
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
    start_jackd "$frames"
    # Short-lived clients, one after another, while the program comes back.
    rm -f "$work/clients.stop"
    (while [ ! -e "$work/clients.stop" ]; do timeout 5 jack_lsp >/dev/null 2>&1 || true; done) &
    clients_pid=$!
    start_keys
    expected="$expected found"
    wait_until 2 "a server started again ($signal) was not heard: '$(port_states)'" states_are "$expected"
    touch "$work/clients.stop"
    end_process "$clients_pid" "the short-lived JACK clients"
    clients_pid=""
    answer_next 65 "a JACK server ended by $signal and started again"
    echo "midi_keyboard: a JACK server ended by $signal and started again: heard again"
done
stop_program

# --- a played key ends the screen saver; nothing is judged ---
start_program --seed 7 T2
key Return
wait_event card 1
saver_on() { jq -r 'select(.event == "screen") | .name' "$trace" | tail -n 1 | grep -qx saver; }
wait_until 10 "the screen saver did not start" saver_on
screens="$(count screen)"
play_until screen $((screens + 1)) chord 8 50 54 57
[ "$(last screen | jq -r .name)" = flashcard ] || fail "the saver led to $(last screen)"
play_until judge 1 on_trace "$trace" card 2 300 note 72
judged_as 72 "the card after the saver"
[ "$(count card)" -eq 2 ] || fail "after the saver: $(count card) cards"
echo "midi_keyboard: a played key ends the screen saver, the next card unjudged"

# --- lost when the keyboard goes, and the title says so ---
stop_keys
wait_until 2 "the port was not lost: '$(port_states)'" states_are "found lost"
wait_until 2 "the title is '$(title)'" title_is "VORELLA'S MUSIC FLASHCARDS"
stop_program
echo "midi_keyboard: every case heard as it should be"
