#!/usr/bin/env bash
# CPU use of the windowed program while it waits for the player: on the opening
# screen, on a card and in the screen saver. Runs the real program on a virtual
# X display (Xvfb) with the dummy sound driver, drives it with xdotool, and
# reads its CPU time from /proc/PID/stat over each phase. The target is under
# 2% of one core in every phase.
#
#   bench/cpu_idle.sh [PROGRAM]     (default build/test/flashcards)
#   PHASE_SECONDS=20 bench/cpu_idle.sh
#
# Installs xvfb and xdotool when they are missing (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
ensure_packages xvfb xdotool

program="$(realpath "${1:-build/test/flashcards}")"
phase="${PHASE_SECONDS:-10}"
[ -x "$program" ] || { echo "cpu_idle: no program at $program (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() {  # utime + stime of a process, in clock ticks
    # The name field may hold blanks; the numbers follow its closing parenthesis.
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
# Percent of one core a process used over the next $phase seconds.
measure() {
    local pid=$1 before after start end
    before="$(cpu_ticks "$pid")"
    start="$(date +%s.%N)"
    sleep "$phase"
    after="$(cpu_ticks "$pid")"
    end="$(date +%s.%N)"
    awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.2f", 100 * t / hz / (e - s) }'
}

# The screen saver comes after `delay` seconds without mouse movement: long
# enough for the first two phases, short enough to wait for.
delay=$((2 * phase + 10))
SDL_AUDIODRIVER=dummy "$program" --seed 1 --trace "$work/trace.jsonl" "T$delay" \
    >"$work/out.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --name "VORELLA'S MUSIC FLASHCARDS" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "cpu_idle: the program opened no window" >&2; cat "$work/out.log" >&2; exit 1; }
# Without a window manager the keyboard goes to the window under the pointer.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 2

opening="$(measure "$program_pid")"

xdotool key Return  # practice begins: a card
card_shown="$(date +%s.%N)"
sleep 2
card="$(measure "$program_pid")"

# The card's wait started its idle timer; without movement the saver follows.
sleep "$(awk -v d="$delay" -v s="$card_shown" -v n="$(date +%s.%N)" \
    'BEGIN { w = s + d + 3 - n; print (w > 0 ? w : 0) }')"
saver="$(measure "$program_pid")"
xvfb_saver="$(measure "$xvfb_pid")"

kill -TERM "$program_pid"  # as when the window is closed
wait "$program_pid" || true
program_pid=""

# The phases were what they claim: the trace shows the card and the saver.
screens="$(grep -o '"name":"[a-z_]*"' "$work/trace.jsonl" | cut -d'"' -f4 | tr '\n' ' ')"
case "$screens" in
    *opening*flashcard*saver*) ;;
    *) echo "cpu_idle: the program did not go opening -> card -> saver: $screens" >&2; exit 1 ;;
esac

echo "CPU use while waiting, percent of one core over ${phase} s ($(nproc) cores, $program)"
printf '  %-16s %6s %%\n' "opening screen" "$opening" "card" "$card" "screen saver" "$saver"
printf '  %-16s %6s %%  (Xvfb itself, while the saver draws)\n' "X server" "$xvfb_saver"
status=0
for value in "$opening" "$card" "$saver"; do
    awk -v v="$value" 'BEGIN { exit !(v < 2) }' || status=1
done
[ "$status" -eq 0 ] && echo "  all under 2%" || echo "  ABOVE the 2% target"
exit "$status"
