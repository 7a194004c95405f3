#!/usr/bin/env bash
# Draws the icons with the program itself: runs data/icon.script headless,
# checks that the card was answered right (a happy face, not a sad one), and
# cuts the note head with the staff lines around it out of the shot, once for
# each size a desktop uses, in the 4:3 shape of the 320 x 200 screen (each
# picture pixel 5 wide to 6 high).
#
#   tools/make-icon.sh PROGRAM MAKE_ICON SCRIPT OUT_DIR
#
# writes OUT_DIR/SIZExSIZE/flashcards.png for SIZE 16 24 32 48 64 128 256,
# and 192 and 512, the sizes of the web edition's manifest.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: make-icon.sh PROGRAM MAKE_ICON SCRIPT OUT_DIR" >&2; exit 2; }
program=$1 make_icon=$2 script=$3 out=$4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$program" --headless --script "$script" --seed 3 --shots "$work" --trace "$work/trace.jsonl"
if ! grep -q '"event":"judge","right":true' "$work/trace.jsonl"; then
    echo "make-icon: the icon's card was not answered right; fix $script" >&2
    exit 1
fi
# The note head of every card is centred at x 250; this card's at y 110, its
# face with its outline from x 236 to 264 and y 100 to 120 (on two staff lines).
# The large sizes show more of the staff, enlarged 5 x 6 pixel for pixel (10 x 12
# at 512); the others fit the face with a little page around it, 32 x 26
# picture pixels.
while read -r size x y width height scale_x scale_y; do
    mkdir -p "$out/${size}x${size}"
    "$make_icon" "$work/card.png" "$x" "$y" "$width" "$height" "$scale_x" "$scale_y" "$size" \
        "$out/${size}x${size}/flashcards.png"
done <<'SIZES'
512 226 90 48 40 10 12
256 226 90 48 40 5 6
192 226 90 48 40 3.75 4.5
128 234 97 32 26 4 4.8
64 234 97 32 26 2 2.4
48 234 97 32 26 1.5 1.8
32 234 97 32 26 1 1.2
24 234 97 32 26 0.75 0.9
16 234 97 32 26 0.5 0.6
SIZES
