#!/usr/bin/env bash
# Wall time of the headless program for 1,000 scripted cards, two ways:
#   keys      a key shows the answer, another key brings the next card;
#   answers   a right click answers (the face is drawn), a left click goes on.
# The target is under 5 s for the first.
#
#   bench/headless_cards.sh [PROGRAM]     (default build/test/flashcards)
#   CARDS=5000 bench/headless_cards.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/test/flashcards}")"
cards="${CARDS:-1000}"
[ -x "$program" ] || { echo "headless_cards: no program at $program (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

{
    echo "wait 0.2"
    echo "key Enter"
    echo "wait 0.1"
    for _ in $(seq "$cards"); do printf 'key a\nwait 0.05\nkey a\nwait 0.05\n'; done
} >"$work/keys.txt"
{
    echo "wait 0.2"
    echo "key Enter"
    echo "wait 0.1"
    # The letter cell of box C; the face takes its time, then the answer shows.
    for _ in $(seq "$cards"); do printf 'click right 150 15\nwait 1.5\nclick left 300 100\nwait 0.1\n'; done
} >"$work/answers.txt"

status=0
echo "Headless run of $cards cards ($program)"
for kind in keys answers; do
    start="$(date +%s.%N)"
    "$program" --headless --script "$work/$kind.txt" --seed 1 --trace "$work/$kind.jsonl"
    end="$(date +%s.%N)"
    drawn="$(grep -c '"event":"card"' "$work/$kind.jsonl" || true)"
    judged="$(grep -c '"event":"judge"' "$work/$kind.jsonl" || true)"
    program_seconds="$(tail -n 1 "$work/$kind.jsonl" | sed 's/.*"t":\([0-9.]*\).*/\1/')"
    wall="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')"
    printf '  %-8s %5d cards drawn, %5d judged, %7.1f s of program time in %6s s of wall time\n' \
        "$kind" "$drawn" "$judged" "$program_seconds" "$wall"
    if [ "$drawn" -lt "$cards" ]; then
        echo "  fewer cards than asked for" >&2
        status=1
    fi
    if [ "$kind" = keys ] && ! awk -v w="$wall" 'BEGIN { exit !(w < 5) }'; then
        echo "  ABOVE the 5 s target" >&2
        status=1
    fi
done
exit "$status"
