#!/usr/bin/env python3
"""Soak the headless program with long random scripts.

Every seed gets one random script of at least --events input events (moves
anywhere, clicks of every button, held buttons and chords, keys of every kind
and waits long enough for the screen saver). The events are biased towards the
places that do something: the opening screen's boxes and BEGIN, HELP and
EXIT, the answer row, HINT, PLAY and EXIT of a card, the note head and the
staff, the note range screen's title, arrows, RETURN and HELP, the help
pages. The program runs with a short screen saver delay (T2 by default) so the
saver comes often.

The player may end the program on the way (Esc or EXIT on the opening screen).
Then the rest of the script is fed to a fresh start of the program, until all
events are used: every event of a seed reaches the program.

Every start must end on its own within --timeout seconds with exit status 0,
write nothing on standard error (a sanitizer report fails the run) and leave a
trace whose last line is "end"; a program that ends before its script ends
must do so from the opening screen. The tool reports the screens visited.

    tools/soak.py --binary build/flashcards            # 10 seeds x 20,000 events
    tools/soak.py --binary build/flashcards --short    # the CI run, bounded time
    tools/soak.py --binary build/flashcards --seeds 40 --events 50000
"""

import argparse
import collections
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

BUTTONS = ("left", "right", "middle")
NAMED_KEYS = ("Enter", "Esc", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right")
LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITS = "0123456789"
PUNCTUATION = "!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
SCREENS = ("opening", "main_help", "flashcard", "note_range", "range_help", "saver")

# Start-up takes a little program time; the script begins after it.
SEGMENT_LEAD = 0.2


class Event:
    """One script line (never a wait) and the program time it takes itself."""

    __slots__ = ("line", "own")

    def __init__(self, line, own=0.0):
        self.line = line
        self.own = own


class Generator:
    """Random input, weighted towards what each screen answers to."""

    def __init__(self, seed):
        self.r = random.Random(seed)
        self.steps = []  # (Event, wait after it in seconds)

    # --- building blocks ---

    def emit(self, line, own=0.0, wait=None):
        if wait is None:
            wait = self.short_wait()
        self.steps.append((Event(line, own), wait))

    def short_wait(self):
        r = self.r.random()
        if r < 0.08:
            return 0.0  # several events in one poll
        if r < 0.85:
            return round(self.r.uniform(0.002, 0.05), 3)
        if r < 0.98:
            return round(self.r.uniform(0.05, 0.4), 3)
        return round(self.r.uniform(0.4, 1.5), 3)

    def click(self, button, x, y, wait=None):
        self.emit(f"click {button} {x} {y}", own=0.2, wait=wait)

    def key(self, k, wait=None):
        self.emit(f"key {k}", wait=wait)

    def in_box(self, x1, x2, y1, y2):
        return self.r.randint(x1, x2), self.r.randint(y1, y2)

    def near_box(self, x1, x2, y1, y2):
        # Mostly inside, sometimes just across an edge.
        if self.r.random() < 0.8:
            return self.in_box(x1, x2, y1, y2)
        return self.in_box(x1 - 3, x2 + 3, y1 - 3, y2 + 3)

    # --- the opening screen (640 x 350, mouse units are pixels) ---

    def opening(self):
        r = self.r.random()
        if r < 0.30:
            k = self.r.randint(0, 3)
            x, y = self.near_box(40, 75, 97 + 56 * k, 110 + 56 * k)
            self.click("left", x, y)
        elif r < 0.52:
            k = self.r.randint(0, 2)
            x, y = self.near_box(328, 363, 97 + 56 * k, 110 + 56 * k)
            self.click("left", x, y)
        elif r < 0.64:
            self.click("left", *self.near_box(328, 363, 265, 278))  # SELECT NOTE RANGE
        elif r < 0.80:
            self.click("left", *self.near_box(9, 75, 319, 336))  # BEGIN
        elif r < 0.92:
            self.click("left", *self.near_box(248, 319, 319, 333))  # HELP
        elif r < 0.93:
            self.click("left", *self.in_box(492, 560, 319, 336))  # EXIT: ends the program
        else:
            self.click(self.r.choice(("right", "middle")), *self.in_box(0, 639, 0, 349))

    # --- a card (320 x 200, two mouse units per pixel across) ---

    def card(self):
        r = self.r.random()
        if r < 0.40:
            box = self.r.randint(1, 7)
            left = 2 * (32 * box - 27)
            x, y = self.near_box(left, left + 50, 3, 21)
            self.click("right" if self.r.random() < 0.85 else "left", x, y)
        elif r < 0.50:
            step = self.r.randint(0, 18)
            y = int(9.97 * step + 10) + self.r.randint(-6, 6)
            self.click("left", self.r.randint(480, 520), y)  # the note head
        elif r < 0.60:
            self.click(self.r.choice(BUTTONS[:2]), *self.near_box(88, 158, 180, 194))  # HINT
        elif r < 0.70:
            self.click(self.r.choice(BUTTONS[:2]), *self.near_box(170, 238, 180, 194))  # PLAY
        elif r < 0.82:
            self.click("left", *self.in_box(240, 639, 25, 178))  # the staff, for play mode
        elif r < 0.86:
            self.click(self.r.choice(BUTTONS[:2]), *self.near_box(10, 78, 180, 194))  # EXIT
        elif r < 0.92:
            self.click("middle", *self.in_box(0, 639, 0, 199))
        else:
            self.click("right", *self.in_box(0, 639, 0, 199))

    # --- the note range screen (320 x 200) ---

    def note_range(self):
        r = self.r.random()
        if r < 0.45:
            self.drag_range_end()
        elif r < 0.57:
            self.click(self.r.choice(BUTTONS), *self.near_box(19, 299, 10, 38))  # title
        elif r < 0.72:
            self.click(self.r.choice(BUTTONS), *self.near_box(39, 147, 181, 196))  # HELP
        elif r < 0.88:
            self.click(self.r.choice(BUTTONS), *self.near_box(481, 599, 181, 196))  # RETURN
        else:
            self.click(self.r.choice(BUTTONS), *self.in_box(0, 639, 0, 199))

    def drag_range_end(self):
        # Pick up an arrow set at some key, carry it, put it down. The ends of
        # the clefs' default ranges are where arrows most often stand.
        if self.r.random() < 0.6:
            key = self.r.choice((1, 13, 19, 31))
        else:
            key = self.r.randint(0, 32)
        y = self.r.randint(128, 153)
        if self.r.random() < 0.5:
            x = 2 * (9 * (31 - key) + 17) + self.r.randint(0, 14)
        else:
            x = 2 * (9 * (31 - key) + 24) - self.r.randint(0, 14)
        self.click(self.r.choice(BUTTONS), x, y)
        for _ in range(self.r.randint(0, 8)):
            self.emit(f"move {self.r.randint(-40, 680)} {self.r.randint(80, 160)}")
        self.click(self.r.choice(BUTTONS), self.r.randint(-40, 680), self.r.randint(80, 160))

    # --- anywhere ---

    def any_key(self):
        r = self.r.random()
        if r < 0.30:
            self.key(self.r.choice(("Enter", "Up", "Down", "Left", "Right")))
        elif r < 0.33:
            self.key("Esc")
        elif r < 0.42:
            self.key(self.r.choice(("Space", "Tab", "Backspace")))
        elif r < 0.62:
            self.key(self.r.choice(DIGITS))
        elif r < 0.72:
            self.key(self.r.choice("hHPKM"))  # hint, and the arrow letters
        elif r < 0.95:
            self.key(self.r.choice(LETTERS))
        else:
            self.key(self.r.choice(PUNCTUATION))

    def midi_notes(self):
        # A key played on a MIDI keyboard, now and then a chord or a burst.
        r = self.r.random()
        count = 1 if r < 0.8 else self.r.randint(2, 4) if r < 0.97 else self.r.randint(20, 200)
        for i in range(count):
            self.emit(f"midi {self.r.randint(0, 127)}", wait=None if i == count - 1 else 0.0)

    def any_move(self):
        if self.r.random() < 0.85:
            x, y = self.r.randint(0, 639), self.r.randint(0, 349)
        else:
            x, y = self.r.randint(-200, 900), self.r.randint(-200, 600)
        self.emit(f"move {x} {y}")

    def held_buttons(self):
        # A button (or a chord) held down across moves, keys and waits.
        held = self.r.sample(BUTTONS, self.r.choice((1, 1, 1, 2, 3)))
        for b in held:
            self.emit(f"press {b}")
        for _ in range(self.r.randint(0, 5)):
            if self.r.random() < 0.6:
                self.any_move()
            else:
                self.any_key()
        self.r.shuffle(held)
        for b in held:
            self.emit(f"release {b}")

    def idle(self):
        # Long enough without movement for the screen saver, sometimes long
        # enough for it to pile up many figures; then wake it somehow.
        r = self.r.random()
        self.steps.append((Event("# idle"), round(self.r.uniform(2.5, 3.5), 3)))
        if r < 0.2:
            self.steps.append((Event("# saver"), round(self.r.uniform(1.0, 6.0), 3)))
        wake = self.r.random()
        if wake < 0.4:
            self.any_move()
        elif wake < 0.6:
            self.key("Esc")
        elif wake < 0.8:
            self.click(self.r.choice(BUTTONS), *self.in_box(0, 639, 0, 349))
        else:
            self.any_key()  # most keys do not wake it

    def phrase(self):
        r = self.r.random()
        if r < 0.17:
            self.opening()
        elif r < 0.38:
            self.card()
        elif r < 0.50:
            self.note_range()
        elif r < 0.66:
            self.any_key()
        elif r < 0.70:
            self.midi_notes()
        elif r < 0.82:
            self.any_move()
        elif r < 0.88:
            self.held_buttons()
        elif r < 0.91:
            self.emit(f"press {self.r.choice(BUTTONS)}", wait=0.0)  # press and release in one poll
            self.emit(f"release {self.steps[-1][0].line.split()[1]}")
        elif r < 0.98:
            self.click(self.r.choice(BUTTONS), *self.in_box(-20, 660, -20, 370))
        else:
            self.idle()

    def generate(self, events):
        done = 0
        while done < events:
            before = len(self.steps)
            self.phrase()
            done += count_events(self.steps[before:])
        return self.steps


def count_events(steps):
    return sum(1 for e, _ in steps if not e.line.startswith("#"))


def script_text(steps, start):
    lines = [f"wait {SEGMENT_LEAD}"]
    for event, wait in steps[start:]:
        lines.append(event.line)
        if wait > 0:
            lines.append(f"wait {wait:g}")
    return "\n".join(lines) + "\n"


def times_from(steps, start):
    """Program time at which each step from start takes effect."""
    t = SEGMENT_LEAD
    out = []
    for event, wait in steps[start:]:
        out.append(t)
        t += event.own + wait
    return out, t


def read_trace(path):
    lines = []
    try:
        with open(path, encoding="utf-8") as f:
            for raw in f:
                raw = raw.strip()
                if raw:
                    lines.append(json.loads(raw))
    except (OSError, ValueError) as e:
        return None, str(e)
    return lines, ""


class SeedResult:
    def __init__(self, seed):
        self.seed = seed
        self.ok = True
        self.problems = []
        self.starts = 0
        self.events = 0
        self.program_seconds = 0.0
        self.wall_seconds = 0.0
        self.screens = collections.Counter()
        self.counts = collections.Counter()


def run_seed(seed, args, workdir):
    result = SeedResult(seed)
    steps = Generator(seed).generate(args.events)
    result.events = count_events(steps)
    start = 0
    t0 = time.monotonic()
    while start < len(steps):
        result.starts += 1
        script = os.path.join(workdir, f"seed{seed}-{result.starts}.txt")
        trace = os.path.join(workdir, f"seed{seed}-{result.starts}.jsonl")
        with open(script, "w", encoding="utf-8") as f:
            f.write(script_text(steps, start))
        command = [args.binary, "--headless", "--script", script, "--seed", str(seed),
                   "--trace", trace, args.tail]
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        try:
            done = subprocess.run(command, capture_output=True, timeout=args.timeout, env=env)
        except subprocess.TimeoutExpired:
            result.problems.append(f"start {result.starts}: no end within {args.timeout} s")
            break
        if done.returncode != 0:
            result.problems.append(f"start {result.starts}: exit status {done.returncode}")
        if done.stderr:
            text = done.stderr.decode("utf-8", "replace").strip().splitlines()
            result.problems.append(f"start {result.starts}: standard error: " +
                                   " | ".join(text[:12]))
        lines, why = read_trace(trace)
        if lines is None or not lines:
            result.problems.append(f"start {result.starts}: no readable trace ({why})")
            break
        if lines[-1].get("event") != "end":
            result.problems.append(f"start {result.starts}: the trace does not end with 'end'")
        last_screen = None
        for line in lines:
            event = line.get("event")
            result.counts[event] += 1
            if event == "screen":
                last_screen = line.get("name")
                result.screens[last_screen] += 1
            if event == "judge":
                result.counts["judge_right" if line.get("right") else "judge_wrong"] += 1
        if result.problems:
            break
        t_end = float(lines[-1].get("t", 0))
        result.program_seconds += t_end
        times, script_end = times_from(steps, start)
        if t_end >= script_end - 1e-6:
            break  # the whole script was used
        # The player ended the program: only the opening screen may do that.
        if last_screen != "opening":
            result.problems.append(
                f"start {result.starts}: ended at t={t_end:.3f} s on '{last_screen}', "
                "not from the opening screen")
            break
        used = sum(1 for t in times if t <= t_end)
        result.counts["ended_by_player"] += 1
        start += max(used, 1)
    result.wall_seconds = time.monotonic() - t0
    result.ok = not result.problems
    if result.ok and not args.keep:
        for name in os.listdir(workdir):
            if name.startswith(f"seed{seed}-"):
                os.remove(os.path.join(workdir, name))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/flashcards", help="the program to soak")
    parser.add_argument("--seeds", type=int, default=10, help="how many seeds (default 10)")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=20000,
                        help="input events per seed (default 20000)")
    parser.add_argument("--tail", default="T2", help="the command tail (default T2)")
    parser.add_argument("--timeout", type=float, default=300,
                        help="seconds one start of the program may take (default 300)")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 8))
    parser.add_argument("--short", action="store_true",
                        help="the CI run: 10 seeds x 20,000 events, 240 s per start")
    parser.add_argument("--keep", metavar="DIR",
                        help="keep every script and trace in DIR (failed ones are always kept)")
    args = parser.parse_args()
    if args.short:
        args.seeds, args.events, args.timeout = 10, 20000, 240
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"soak: no program at {args.binary}")

    workdir = args.keep or tempfile.mkdtemp(prefix="flashcards-soak-")
    os.makedirs(workdir, exist_ok=True)
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    print(f"soak: {args.seeds} seeds x {args.events} events, tail {args.tail}, "
          f"{args.jobs} at a time, {args.binary}", flush=True)
    t0 = time.monotonic()
    results = []
    with ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        for result in pool.map(lambda s: run_seed(s, args, workdir), seeds):
            results.append(result)
            state = "ok" if result.ok else "FAILED"
            visited = ", ".join(f"{n} {result.screens[n]}" for n in SCREENS)
            print(f"  seed {result.seed}: {state}; {result.events} events in {result.starts} "
                  f"start(s), {result.program_seconds:.0f} s program time, "
                  f"{result.wall_seconds:.1f} s wall; screens: {visited}", flush=True)
            for p in result.problems:
                print(f"    {p}", flush=True)

    total = collections.Counter()
    counts = collections.Counter()
    for r in results:
        total.update(r.screens)
        counts.update(r.counts)
    failed = [r.seed for r in results if not r.ok]
    never = [n for n in SCREENS if total[n] == 0]
    print(f"soak: {sum(r.events for r in results)} events, "
          f"{sum(r.program_seconds for r in results):.0f} s program time, "
          f"{time.monotonic() - t0:.1f} s wall")
    print("  screens drawn: " + ", ".join(f"{n} {total[n]}" for n in SCREENS))
    print(f"  cards {counts['card']}, judged right {counts['judge_right']}, "
          f"wrong {counts['judge_wrong']}, tones {counts['tone']}, "
          f"range ends put down {counts['range']}, practice begun {counts['practice']}, "
          f"program ended by the player {counts['ended_by_player']}")
    if never:
        print("soak: never reached: " + ", ".join(never))
    if failed:
        print(f"soak: FAILED seeds {failed}; scripts and traces are in {workdir}")
        sys.exit(1)
    if never:
        sys.exit(1)
    if not args.keep:
        shutil.rmtree(workdir, ignore_errors=True)
    print("soak: ok")


if __name__ == "__main__":
    main()
