#!/usr/bin/env bash
# Draws the icon with the program itself: runs data/icon.script headless,
# checks that the card was answered right (a happy face, not a sad one), and
# cuts the note head with the staff lines around it out of the shot, enlarged
# 5 x 6 (the 4:3 shape of the 320 x 200 screen) on a 256 x 256 canvas.
#
#   tools/make-icon.sh PROGRAM MAKE_ICON SCRIPT ICON.png
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: make-icon.sh PROGRAM MAKE_ICON SCRIPT ICON.png" >&2; exit 2; }
program=$1 make_icon=$2 script=$3 icon=$4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$program" --headless --script "$script" --seed 3 --shots "$work" --trace "$work/trace.jsonl"
if ! grep -q '"event":"judge","right":true' "$work/trace.jsonl"; then
    echo "make-icon: the icon's card was not answered right; fix $script" >&2
    exit 1
fi
# The note head of every card is centred at x 250; this card's at y 110.
mkdir -p "$(dirname "$icon")"
"$make_icon" "$work/card.png" 226 90 48 40 5 6 256 "$icon"
