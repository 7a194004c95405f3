#!/usr/bin/env bash
# MIDI keyboards on a real MIDI system: a JACK server with its dummy driver,
# the windowed program on a virtual X display (dummy sound), and midi_keys, a
# JACK MIDI client, playing the answers. The trace must show:
#   - played answers judged right and wrong, by MIDI, for sharp keys, flat
#     keys, E sharp, C flat and the key of C;
#   - other messages (note-offs, velocity 0, controllers, running status,
#     system messages) answering nothing, and a burst answering once;
#   - a port that goes away mid-run and comes back being listened to again;
# and: --midi with a port that is not there ends at once (status 2, one line);
# with no JACK server and no ALSA sequencer the program runs as ever, silent,
# starts no server and loads none of the MIDI libraries (RtMidi, JACK, its
# flashcards-midi.so); a program started before the JACK server finds the
# server's ports once it is there, and takes a played answer.
#
# It runs in a world of its own (tests/system/own_world.sh): its JACK server
# registers in a /dev/shm of its own, its display and processes are its own,
# and nothing a run leaves behind reaches the next. A played note that brings
# nothing is a fault, unless the JACK server logged a missed cycle meanwhile
# (its dummy driver on a busy machine): then it is played again, saying so.
#
#   tests/system/midi_jack.sh FLASHCARDS MIDI_KEYS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/ensure_packages.sh"
ensure_packages jackd2 xvfb xdotool jq imagemagick iproute2 util-linux
[ "${FLASHCARDS_OWN_WORLD:-}" = 1 ] || exec "$root/tests/system/own_world.sh" "$0" "$@"

program="$(realpath "${1:?the program}")"
keys_tool="$(realpath "${2:?the midi_keys tool}")"
test_name=midi_jack
port="test keys"
# A server of its own, in a /dev/shm of its own.
export JACK_DEFAULT_SERVER=flashcards-midi-test
source "$root/tests/system/jack_world.sh"

# Whether the program listens to the test port: a connection from it.
listened_to() { timeout 5 jack_lsp -c 2>/dev/null | grep -A1 "^$full_port\$" | grep -q '^ '; }
wait_listened_to() { wait_until 5 "the program does not listen to the port '$port' ($1)" listened_to; }
# Plays a note that must bring the event number COUNT.
play_for() { play_until "$2" "$3" note "$1"; }  # note, event, count

# The window's colour (RRGGBB) at a pixel of the card's picture (320 x 200),
# which is the largest 4:3 rectangle in the middle of the window.
colour_at() {  # x, y
    local vw=$WIDTH vh=$((WIDTH * 3 / 4))
    if [ "$vh" -gt "$HEIGHT" ]; then
        vh=$HEIGHT
        vw=$((HEIGHT * 4 / 3))
    fi
    local px=$(((WIDTH - vw) / 2 + (2 * $1 + 1) * vw / 640))
    local py=$(((HEIGHT - vh) / 2 + (2 * $2 + 1) * vh / 400))
    import -window "$window" -crop "1x1+$px+$py" -depth 8 txt:- | grep -o -m 1 '#[0-9A-Fa-f]\{6\}'
}
# Waits until the answer is revealed, its panels framed in light cyan: a
# note played during the face is dropped, as it should be.
wait_revealed() {
    local until=$((SECONDS + 10))
    while [ "$SECONDS" -le "$until" ]; do
        [ "$(colour_at 128 177)" = "#55FFFF" ] && [ "$(colour_at 150 197)" = "#55FFFF" ] && return 0
        sleep 0.05
    done
    fail "no answer revealed (at 128,177 the window shows $(colour_at 128 177))"
}

# The note that names a card's answer (around middle C), and a wrong one:
# the natural for a sharp, else a semitone up.
right_note() {
    jq -r '{"C":0,"D":2,"E":4,"F":5,"G":7,"A":9,"B":11}[.letter] + 60
           + (if .accidental == "#" then 1 elif .accidental == "b" then -1 else 0 end)' <<<"$1"
}
wrong_note() {
    local right
    right="$(right_note "$1")"
    if [ "$(jq -r .accidental <<<"$1")" = "#" ]; then echo $((right - 1)); else echo $((right + 1)); fi
}
category() {
    jq -r 'if .letter == "E" and .accidental == "#" then "e_sharp"
           elif .letter == "C" and .accidental == "b" then "c_flat"
           elif .key_kind == 2 or (.key_kind == 0 and .sharps == 0)
                or (.key_kind == 1 and .flats == 0) then "key_of_c"
           elif .key_kind == 0 then "sharp_key" else "flat_key" end' <<<"$1"
}

# Answers the card on show with a note and checks the judgement; then a note
# brings the next card.
answer() {  # card json, note, right (true/false)
    local card=$1 note=$2 right=$3 judged
    local before
    before="$(count judge)"
    play_for "$note" judge $((before + 1))
    judged="$(last judge)"
    jq -e --argjson n "$note" --argjson r "$right" \
        '.right == $r and .by == "midi" and .midi == $n' <<<"$judged" >/dev/null ||
        fail "note $note on $card was judged $judged"
    if [ "$right" = true ]; then
        jq -e --argjson c "$card" '.letter == $c.letter and .accidental == $c.accidental' \
            <<<"$judged" >/dev/null || fail "note $note on $card named $judged"
    fi
    echo "  $(category "$card") $(jq -r '.key_name + " " + .letter + .accidental' <<<"$card"): \
played $note, judged $(jq -r 'if .right then "right" else "wrong" end + " as " + .letter + .accidental' <<<"$judged")"
}
next_card() {
    local cards
    cards="$(count card)"
    wait_revealed
    play_for 72 card $((cards + 1))
}

# Every category answered right and wrong, card after card.
declare -A done_right done_wrong
covered() {
    local c
    for c in "$@"; do
        [ -n "${done_right[$c]:-}" ] && [ -n "${done_wrong[$c]:-}" ] || return 1
    done
}
answer_cards() {  # most cards, then the categories to cover
    local most=$1 n card c
    shift
    for n in $(seq "$most"); do
        card="$(last card)"
        c="$(category "$card")"
        if [ -z "${done_right[$c]:-}" ]; then
            answer "$card" "$(right_note "$card")" true
            done_right[$c]=1
        elif [ -z "${done_wrong[$c]:-}" ]; then
            answer "$card" "$(wrong_note "$card")" false
            done_wrong[$c]=1
        else
            answer "$card" "$(right_note "$card")" true
        fi
        covered "$@" && return 0
        next_card
    done
    fail "after $most cards not every one of $* was answered right and wrong"
}

# --- a seed whose first cards in flat and sharp keys hold E sharp and C flat
# twice each, found by a headless run of each seed ---
cards=40
{
    printf 'wait 0.5\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 0.5\n'
    for _ in $(seq "$cards"); do printf 'key x\nwait 0.3\nkey x\nwait 0.3\n'; done
} >"$work/search.script"
seed=""
for candidate in $(seq 1 2000); do
    "$program" --headless --script "$work/search.script" --trace "$work/search.jsonl" \
        --seed "$candidate" T600
    if jq -se '[.[] | select(.event == "card")] | .[0:'"$cards"'] as $c
               | ($c | map(select(.letter == "E" and .accidental == "#")) | length) >= 2
                 and ($c | map(select(.letter == "C" and .accidental == "b")) | length) >= 2' \
        "$work/search.jsonl" >/dev/null; then
        seed=$candidate
        break
    fi
done
[ -n "$seed" ] || fail "no seed gives E sharp and C flat cards"
echo "midi_jack: seed $seed"

start_jackd 1024
start_keys  # the port is there before the program
start_program --seed "$seed" T600
wait_listened_to "a port present at the start"

echo "flat and sharp keys:"
key Down Down Down Return
wait_event card 1
answer_cards "$cards" sharp_key flat_key e_sharp c_flat

# The port goes away and comes back: the program says it lost it.
lost="$(jq -c 'select(.event == "midi_input" and .state == "lost")' "$trace" | wc -l)"
stop_keys
port_lost() { [ "$(jq -c 'select(.event == "midi_input" and .state == "lost")' "$trace" | wc -l)" -gt "$lost" ]; }
wait_until 10 "the program did not see the port go away" port_lost
start_keys
wait_listened_to "a port that came back"

echo "key of C, on the port that came back:"
next_card
screens="$(count screen)"
key Escape
wait_event screen $((screens + 1))
cards="$(count card)"
key Up Up Up Return  # back to the key of C, treble
wait_event card $((cards + 1))
[ "$(last card | jq -r .key_kind)" = 2 ] || fail "not the key of C: $(last card)"
answer_cards 4 key_of_c
next_card

echo "messages that are no answer, then a burst:"
judged="$(count judge)"
for message in "80 3C 00" "90 3C 00" "B0 07 64" "3C 64" "F0 7E 7F 06 01 F7" "F8" "FE" "C0 05" "E0 00 40"; do
    play raw $message
done
# The burst's first note (36) is the first to answer: a message above that
# answered would have come first.
play burst 3000
wait_event judge $((judged + 1))
first="$(last judge | jq .midi)"
if [ "$first" != 36 ]; then
    missed="$(missed_cycles)"
    [ -n "$missed" ] && [ "$first" != 60 ] ||
        fail "not the burst's first note answered but: $(last judge)"
    echo "midi_jack: the burst's first notes were lost in a cycle the JACK server missed; note $first answered" >&2
fi
# The rest of the burst answers nothing: the next card is the note's, and
# it takes an answer, judged as the first after the burst's.
next_card
[ "$(count judge)" -eq $((judged + 1)) ] || fail "a burst answered more than once: $(last judge)"
card="$(last card)"
answer "$card" "$(right_note "$card")" true
[ "$(count judge)" -eq $((judged + 2)) ] || fail "a burst answered more than once: $(last judge)"
stop_program
echo "midi_jack: answers by MIDI judged as they should be"

# --- a port named that is not there ---
status=0
"$program" --midi "no such port" --trace "$work/none.jsonl" 2>"$work/none.err" || status=$?
[ "$status" -eq 2 ] || fail "--midi with no such port ended with status $status"
[ "$(wc -l <"$work/none.err")" -eq 1 ] || fail "--midi with no such port said: $(cat "$work/none.err")"
! grep -q '"start"' "$work/none.jsonl" 2>/dev/null || fail "--midi with no such port ran the program"
echo "midi_jack: --midi with no such port: $(cat "$work/none.err")"

# --- a part of the port's name chooses it ---
stop_keys
start_keys
start_program --seed "$seed" --midi "TEST KEY" T600
wait_listened_to "--midi TEST KEY"
stop_program
stop_keys

# --- no JACK server, no ALSA sequencer: as ever, silent, no MIDI library ---
stop_jackd TERM
[ ! -e /dev/snd/seq ] ||
    fail "this machine has an ALSA sequencer (/dev/snd/seq): the runs without a MIDI system cannot be tried here"
# The MIDI libraries in the running program (libasound may come with SDL).
midi_libraries() {
    { grep -oE '[^/]*(librtmidi|libjack|flashcards-midi)[^/ ]*$' "/proc/$program_pid/maps" || true; } | sort -u
}
start_program --seed 1 T600
key Return
wait_event card 1
# Watched for longer than the program takes to look for a MIDI system
# again: nothing to wait for, as nothing may happen.
sleep 1.5
loaded="$(midi_libraries)"
[ -z "$loaded" ] || fail "with no MIDI system the program loaded: $loaded"
stop_program
[ ! -s "$work/program.log" ] || fail "with no MIDI system the program said: $(cat "$work/program.log")"
server_up && fail "a JACK server was started"
echo "midi_jack: no MIDI system: no MIDI library loaded"

# --- the program first, then the JACK server and the keyboard ---
start_program --seed "$seed" T600
start_jackd 1024
start_keys
wait_listened_to "a server started after the program"
midi_libraries | grep -q flashcards-midi || fail "the MIDI support is not loaded: $(midi_libraries)"
echo "a server started after the program:"
key Down Down Down Return
wait_event card 1
card="$(last card)"
answer "$card" "$(right_note "$card")" true
stop_program
stop_keys
stop_jackd TERM
status=0
"$program" --midi "$port" 2>"$work/none.err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$work/none.err")" -eq 1 ] ||
    fail "--midi with no MIDI system: status $status, said: $(cat "$work/none.err")"
server_up && fail "a JACK server was started"
echo "midi_jack: no MIDI system: a normal, silent run; --midi: $(cat "$work/none.err")"
