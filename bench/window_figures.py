#!/usr/bin/env python3
"""What the windowed program costs while it waits, measured as a player meets
it: a virtual X display (Xvfb) with a window manager (openbox), SDL's dummy
sound driver, the program on the opening screen, on a card and in the screen
saver. Each run reports

- exec to first frame: from starting the program to its trace's first
  `screen` event (the picture is drawn as that event is written);
- CPU (utime + stime from /proc/PID/stat, in clock ticks of 10 ms, so 0.1 %
  steps over 10 s; also the scheduler's nanoseconds from schedstat) and
  wake-ups (voluntary context switches from /proc/PID/status) over each phase;
- PSS of the whole process (/proc/PID/smaps_rollup) in each phase;
- click latency: an xdotool right press on a card's answer row to its `judge`
  line in the trace (xdotool's own start-up included).

and the summary gives min / median / max over the runs, with the goals.

    bench/window_figures.sh [PROGRAM] [RUNS]      (default build/test/flashcards, 5)
    PHASE_SECONDS=10 bench/window_figures.sh
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "system"))
from desktop import Desktop, trace_events, window_pixel, x  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/test/flashcards")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
PHASE = float(os.environ.get("PHASE_SECONDS", "10"))
HZ = os.sysconf("SC_CLK_TCK")
WORK = tempfile.mkdtemp(prefix="flashcards-figures-")
desktop = Desktop("window_figures", WORK)
start = desktop.start


def wait_for(what, test, seconds=30.0, step=0.002):
    return desktop.wait_for(what, test, seconds, step)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def pss_mib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    return 0.0


def cpu_ns(pid):
    """The scheduler's own count of the time run by the process's threads,
    in nanoseconds: what /proc/PID/stat gives rounded to clock ticks."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def measure(pid):
    c0, n0, w0, t0 = cpu_ticks(pid), cpu_ns(pid), wakeups(pid), time.monotonic()
    time.sleep(PHASE)
    c1, n1, w1, t1 = cpu_ticks(pid), cpu_ns(pid), wakeups(pid), time.monotonic()
    return {"cpu": 100.0 * (c1 - c0) / HZ / (t1 - t0),
            "cpu_exact": 100.0 * (n1 - n0) / 1e9 / (t1 - t0),
            "wakeups": (w1 - w0) / (t1 - t0), "pss": pss_mib(pid)}


def one_run(run):
    trace_path = os.path.join(WORK, f"trace{run}.jsonl")

    def events():
        return trace_events(trace_path)

    def first(test, after=0):
        return next((e for e in events()[after:] if test(e)), None)

    x("xdotool", "mousemove", "300", "300")
    # The saver comes this long after the last movement: after the card's phase.
    delay = int(PHASE + 6)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    began = time.monotonic()
    program = start([PROGRAM, "--seed", "1", "--trace", trace_path, f"T{delay}"], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the first screen", lambda: first(lambda e: e["event"] == "screen"), step=0.001)
    first_frame = time.monotonic() - began
    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--name", "VORELLA'S MUSIC FLASHCARDS"],
        capture_output=True, text=True).stdout.split())[0]
    time.sleep(1)
    opening = measure(program.pid)

    x("xdotool", "windowfocus", "--sync", window)
    n = len(events())
    x("xdotool", "key", "Return")
    wait_for("a card", lambda: first(lambda e: e["event"] == "card", n))
    time.sleep(1)
    card = measure(program.pid)

    # A right click over the first answer box (24, 12 in mouse units): to its
    # judgement in the trace.
    x("xdotool", "mousemove", "--window", window, *map(str, window_pixel(window, 24, 12, 200)))
    time.sleep(0.5)
    n = len(events())
    clicked = time.monotonic()
    x("xdotool", "mousedown", "3")  # the press answers
    wait_for("the judgement", lambda: first(lambda e: e["event"] == "judge", n), step=0.0005)
    latency = (time.monotonic() - clicked) * 1000
    x("xdotool", "mouseup", "3")

    n = len(events())
    wait_for("the saver", lambda: first(lambda e: e["event"] == "screen" and e["name"] == "saver",
                                        n), seconds=delay + 30)
    time.sleep(1)
    saver = measure(program.pid)

    program.terminate()
    program.wait(timeout=10)
    return {"first_frame": first_frame, "opening": opening, "card": card, "saver": saver,
            "click_ms": latency}


def main():
    desktop.start_display()

    runs = []
    for run in range(RUNS):
        runs.append(one_run(run))
        print(f"run {run + 1}: " + json.dumps(runs[-1], default=lambda v: round(v, 3)),
              file=sys.stderr)

    def row(name, values, unit, goal, fmt="{:.2f}"):
        lo, med, hi = min(values), statistics.median(values), max(values)
        ok = "met" if med < goal else "NOT met"
        print(f"| {name} | {fmt.format(lo)} / {fmt.format(med)} / {fmt.format(hi)} {unit} "
              f"| under {goal} {unit}: {ok} |")

    print(f"Window figures: {RUNS} runs, {PHASE:g} s a phase, {os.cpu_count()} cores, "
          f"{PROGRAM}")
    print("| figure | min / median / max | goal |")
    print("|---|---|---|")
    # An idle screen rests until its next moment of its own, a second at most.
    row("CPU on the opening screen", [r["opening"]["cpu"] for r in runs], "%", 0.05)
    row("  the same, to the nanosecond (schedstat)",
        [r["opening"]["cpu_exact"] for r in runs], "%", 0.05, "{:.3f}")
    row("wake-ups on the opening screen", [r["opening"]["wakeups"] for r in runs], "/s", 2,
        "{:.1f}")
    row("CPU on a card", [r["card"]["cpu"] for r in runs], "%", 0.05)
    row("  the same, to the nanosecond (schedstat)", [r["card"]["cpu_exact"] for r in runs],
        "%", 0.05, "{:.3f}")
    row("wake-ups on a card", [r["card"]["wakeups"] for r in runs], "/s", 2, "{:.1f}")
    row("PSS on a card", [r["card"]["pss"] for r in runs], "MiB", 12, "{:.1f}")
    row("exec to first frame", [r["first_frame"] for r in runs], "s", 0.15, "{:.3f}")
    row("CPU in the screen saver", [r["saver"]["cpu"] for r in runs], "%", 8)
    row("wake-ups in the screen saver", [r["saver"]["wakeups"] for r in runs], "/s", 1000,
        "{:.0f}")
    row("right click to judgement", [r["click_ms"] for r in runs], "ms", 20, "{:.1f}")


try:
    main()
finally:
    desktop.close()
