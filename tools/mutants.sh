#!/bin/bash
# Puts small, realistic faults into a scratch copy of the sources, one at a
# time, runs the tests after each and prints which faults the tests miss.
# Run it by hand when a room changes (it is not part of CI):
#
#     tools/mutants.sh                 every fault below
#     tools/mutants.sh silent keys     only the faults whose name has one of the words
#
# MUTANTS_DIR keeps the scratch copy (and its build) between runs; otherwise a
# fresh temporary folder is used and removed at the end. MUTANTS_JOBS sets the
# build and test parallelism (default 8). Exit status 1 when a fault survives.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${MUTANTS_JOBS:-8}
scratch=${MUTANTS_DIR:-}
if [ -z "$scratch" ]; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/flashcards-mutants-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$scratch/src"

# name|file|text as it stands|the fault (no "|" inside; \n is a line break;
# every occurrence is replaced, and the text must occur)
faults=$(cat <<'EOF'
silent-strip-top|src/screens/flashcard/card_waits.cpp|kSilentPanelTop = 179|kSilentPanelTop = 180
viewport-edge|src/host/presentation.h|px < x + w && py < y + h|px <= x + w && py <= y + h
saver-dark-grey|src/saver/saver_note.h|kSaverDarkGrey = 224|kSaverDarkGrey = 225
answer-letters-swapped|src/screens/flashcard/answer_boxes.cpp|d.set_text_cursor(2, 4 * i - 2);|d.set_text_cursor(4 * i - 2, 2);
card-keys-kept|src/screens/flashcard/card_flow.cpp|    redraw_staff_lines(p);\n    trace_card(p);|    draw_staff(p.display, s.ink_colour);\n    trace_card(p);
hint-keys-kept|src/screens/flashcard/hint.cpp|        redraw_staff_lines(p);\n        s.last_key.clear();|        s.last_key.clear();
answer-pointer-shown|src/screens/flashcard/reveal.cpp|    p.dev.mouse_hide();\n    for (const FilledBox|    for (const FilledBox
focus-keeps-buttons|src/host/input_translation.cpp|case Kind::focus_lost: input_.held = 0; break;|case Kind::focus_lost: break;
caps-lock-ignored|src/host/input_translation.cpp|e.modifiers.caps_lock && c|false && c
keys-buffer-64|src/frame/devices.cpp|kKeyBufferSize = 15|kKeyBufferSize = 64
pointer-15-rows|src/host/presentation.cpp|py < std::min(h, top + 16)|py < std::min(h, top + 15)
rounding-away|src/display/display.cpp|std::nearbyint(v)|std::round(v)
opening-idle-threshold|src/screens/opening/opening_screen.cpp|kMovementThreshold = 5|kMovementThreshold = 6
tone-divisor|src/frame/devices.cpp|1190000u / tone.tone_hz|1193182u / tone.tone_hz
letter-box-edge|src/screens/flashcard/hit_test.cpp|1 <= r && r <= 48|1 <= r && r <= 49
highlight-colour|src/screens/flashcard/hit_test.cpp|kHighlightColour = 5|kHighlightColour = 13
hand-offset|src/staff/keyboard.cpp|? 9 : 4;|? 9 : 5;
saver-wake-not-waited|src/saver/screen_saver.cpp|while (p.state.mouse_buttons != 0) poll_mouse(p);|
saver-keys-kept|src/saver/screen_saver.cpp|    p.dev.flush_keys();\n    return screen_after_saver|    return screen_after_saver
short-help-ignored|src/app/options.cpp|{ return word == "-h"|{ return word.empty() && word == "-h"
EOF
)

# The scratch copy: the sources as they stand (tracked and new files).
copy_sources() {
    (cd "$here" && git ls-files -z --cached --others --exclude-standard) |
        (cd "$here" && xargs -0 cp --parents -t "$scratch/src" 2>/dev/null)
}

# Replaces every occurrence of $2 by $3 in file $1; fails when there is none.
apply_fault() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path).read()
if old not in text:
    sys.exit("the text to change is not in " + path + ": " + old)
open(path, "w").write(text.replace(old, new))
PY
}

build_and_test() {
    cmake --build "$scratch/build" -j"$jobs" >"$scratch/build.log" 2>&1 || return 2
    # The unit and scenario tests (their names hold a dot); the system tests
    # (windows, packages, sound servers) take minutes and catch none of these.
    ctest --test-dir "$scratch/build" -j"$jobs" --timeout 120 --stop-on-failure \
        -E '^[^.]+$' >"$scratch/test.log" 2>&1
}

copy_sources
cmake -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >"$scratch/configure.log" 2>&1 || { echo "mutants: cannot configure; see $scratch/configure.log"; exit 2; }
if ! build_and_test; then
    echo "mutants: the tests fail without any fault; see $scratch/test.log"
    exit 2
fi

survivors=0
while IFS='|' read -r name file old new; do
    [ -z "$name" ] && continue
    if [ $# -gt 0 ]; then
        wanted=0
        for word in "$@"; do [[ "$name" == *"$word"* ]] && wanted=1; done
        [ $wanted = 1 ] || continue
    fi
    target="$scratch/src/$file"
    cp "$target" "$scratch/original"
    if ! apply_fault "$target" "$old" "$new"; then
        echo "STALE     $name (the fault no longer applies: update this list)"
        survivors=$((survivors + 1))
        continue
    fi
    build_and_test
    status=$?
    cp "$scratch/original" "$target"
    touch "$target"
    case $status in
        0) echo "SURVIVED  $name ($file)"; survivors=$((survivors + 1)) ;;
        2) echo "NO BUILD  $name ($file): the fault does not compile; see build.log" ;;
        *)
            caught=$(grep -m1 -oE '[0-9]+ - [A-Za-z0-9_./]+ \((Failed|Timeout)\)' "$scratch/test.log")
            echo "caught    $name by ${caught:-a failing test}"
            ;;
    esac
done <<<"$faults"
cmake --build "$scratch/build" -j"$jobs" >/dev/null 2>&1
echo "mutants: $survivors fault(s) not caught"
[ $survivors = 0 ]
