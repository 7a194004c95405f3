#!/usr/bin/env bash
# Pictures of every screen, taken by the headless program itself: the opening
# screen, the main help page, the note range screen and its two help pages, a
# card, the hint keyboard, a happy face, the revealed answer, a sad face, the
# screen saver, and the summary at the end of a practice planned with --cards.
#
#   tools/make-screenshots.sh [PROGRAM] [FOLDER]
#       (defaults: build/test/flashcards, docs/screens)
#
# A first run learns the cards that seed 2 deals in the sharp keys, so that the
# second run can answer the first card right (the happy face) and the second
# one wrong (the sad face).
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/test/flashcards}")"
folder="${2:-docs/screens}"
[ -x "$program" ] || { echo "make-screenshots: no program at $program (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# $1: the right-click line for the first card, $2: for the second card.
script() {
    cat <<EOF
wait 0.5
shot opening
click left 280 325
wait 0.5
shot main_help
key x
wait 0.5
click left 345 270
wait 0.5
shot note_range
click left 90 188
wait 0.5
shot range_help_1
key x
wait 0.5
shot range_help_2
key x
wait 0.5
click left 540 188
wait 0.5
key Down
wait 0.2
key Enter
wait 0.5
shot card
move 120 187
press left
wait 0.5
shot hint
release left
wait 0.5
$1
wait 0.8
shot happy_face
wait 2
shot answer
click left 300 100
wait 0.5
$2
wait 0.8
shot sad_face
wait 2
click left 300 100
wait 12
shot saver
EOF
}

# The mouse position of the answer cell for a letter and its accidental.
answer_click() {  # letter accidental
    local box left
    box=$(($(printf '%d' "'$1") - 64))  # A is box 1
    left=$((32 * box - 27))            # the box's left edge in pixels
    case "$2" in
        "#") echo "click right $((2 * (left + 20))) 7" ;;
        "b") echo "click right $((2 * (left + 20))) 16" ;;
        *) echo "click right $((2 * (left + 7))) 12" ;;
    esac
}
# Any answer cell but the right one.
wrong_click() {  # letter accidental
    if [ "$1" = A ]; then answer_click B "$2"; else answer_click A "$2"; fi
}
card_field() {  # n field: the field of the n-th card in the first run's trace
    grep '"event":"card"' "$work/first.jsonl" | sed -n "${1}p" |
        sed "s/.*\"$2\":\"\([^\"]*\)\".*/\1/"
}

script "click right 0 100" "click right 0 100" >"$work/first.txt"
"$program" --headless --script "$work/first.txt" --seed 2 --trace "$work/first.jsonl" \
    --shots "$work/first" T10
first="$(answer_click "$(card_field 1 letter)" "$(card_field 1 accidental)")"
second="$(wrong_click "$(card_field 2 letter)" "$(card_field 2 accidental)")"

script "$first" "$second" >"$work/second.txt"
mkdir -p "$folder"
"$program" --headless --script "$work/second.txt" --seed 2 --trace "$work/second.jsonl" \
    --shots "$work/shots" T10
judged="$(grep -o '"event":"judge","right":[a-z]*' "$work/second.jsonl" | cut -d: -f3 | tr '\n' ' ')"
if [ "$judged" != "true false " ]; then
    echo "make-screenshots: the answers were judged '$judged', not 'true false'" >&2
    exit 1
fi
# The same two answers in a practice of two cards, and its summary.
cat >"$work/summary.txt" <<EOF
wait 0.5
key Down
wait 0.2
key Enter
wait 0.5
$first
wait 2.8
click left 300 100
wait 0.5
$second
wait 2.8
click left 300 100
wait 0.5
shot practice_summary
EOF
"$program" --headless --script "$work/summary.txt" --seed 2 --trace "$work/summary.jsonl" \
    --shots "$work/shots" --cards 2 T10
judged="$(grep -o '"event":"judge","right":[a-z]*' "$work/summary.jsonl" | cut -d: -f3 | tr '\n' ' ')"
if [ "$judged" != "true false " ]; then
    echo "make-screenshots: the practice's answers were judged '$judged', not 'true false'" >&2
    exit 1
fi
cat "$work/summary.jsonl" >>"$work/second.jsonl"
for screen in opening main_help note_range range_help range_help flashcard saver practice_summary; do
    grep -q "\"name\":\"$screen\"" "$work/second.jsonl" ||
        { echo "make-screenshots: the run never showed $screen" >&2; exit 1; }
done
cp "$work"/shots/*.png "$folder"/
echo "make-screenshots: $(ls "$work"/shots | wc -l) pictures in $folder"
