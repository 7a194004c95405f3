#!/usr/bin/env python3
"""The real window as a person meets it, on a virtual X display (Xvfb) with a
window manager (openbox), driven by xdotool:

- the drawn pointer is where the system's pointer is after the screens'
  warps (opening screen, practice start, return from the saver), and the first
  real movement moves it on from there;
- keypad Down with Num Lock off moves the opening screen's choice;
- a right click that wakes the saver over the answer row judges nothing;
- the window carries the program's own icon;
- a window destroyed from outside ends the program like a close (exit 0,
  `end` traced), with nothing on standard error.

    window_test.py PROGRAM ICON.png
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from desktop import Desktop, trace_events, window_pixel, x

PROGRAM, ICON = sys.argv[1], sys.argv[2]
WORK = tempfile.mkdtemp(prefix="flashcards-window-")
desktop = Desktop("window test", WORK)
fail, start, wait_for = desktop.fail, desktop.start, desktop.wait_for


# --- the display ---
desktop.start_display()
x("xdotool", "mousemove", "300", "300")  # inside the window, away from its middle

# --- the program ---
trace_path = os.path.join(WORK, "trace.jsonl")
# A session without a D-Bus session bus: none may be started for the
# program (dbus-launch --autolaunch), which would outlive it.
fake_bin = os.path.join(WORK, "bin")
runtime_dir = os.path.join(WORK, "runtime")
os.makedirs(fake_bin)
os.makedirs(runtime_dir, mode=0o700)
bus_started = os.path.join(WORK, "dbus-launch-ran")
with open(os.path.join(fake_bin, "dbus-launch"), "w") as f:
    f.write(f"#!/bin/sh\ntouch '{bus_started}'\nexit 1\n")
os.chmod(os.path.join(fake_bin, "dbus-launch"), 0o755)
env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=runtime_dir,
           PATH=fake_bin + os.pathsep + os.environ.get("PATH", ""))
env.pop("DBUS_SESSION_BUS_ADDRESS", None)
desktop.show_on_failure("the trace", trace_path)
program = start([PROGRAM, "--seed", "1", "--trace", trace_path, "T6"], env=env, log="program",
                stdout=subprocess.DEVNULL)


def events():
    return trace_events(trace_path)


def wait_event(test, what, seconds=30.0, after=0):
    return wait_for(what, lambda: next((e for e in events()[after:] if test(e)), None), seconds)


def screen_shown(name, after=0):
    return wait_event(lambda e: e["event"] == "screen" and e["name"] == name,
                      "the " + name + " screen", after=after)


window = wait_for("the window", lambda: subprocess.run(
    ["xdotool", "search", "--name", "VORELLA'S MUSIC FLASHCARDS"],
    capture_output=True, text=True).stdout.split())[0]


def geometry():
    info = x("xwininfo", "-id", window)
    value = {}
    for line in info.splitlines():
        line = line.strip()
        for key, name in (("Absolute upper-left X:", "x"), ("Absolute upper-left Y:", "y"),
                          ("Width:", "w"), ("Height:", "h")):
            if line.startswith(key):
                value[name] = int(line.split(":")[1])
    return value


def pointer_in_window():
    out = x("xdotool", "getmouselocation", "--shell")
    loc = dict(line.split("=") for line in out.split())
    g = geometry()
    return int(loc["X"]) - g["x"], int(loc["Y"]) - g["y"]


def shot():
    """The window's picture as rows of (r, g, b)."""
    path = os.path.join(WORK, "shot.ppm")
    x("import", "-window", window, "-depth", "8", path)
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or parts[3] != b"255":
        fail("unexpected screenshot format")
    w, h = int(parts[1]), int(parts[2])
    pixels = data[len(data) - w * h * 3:]
    return w, h, pixels


def changed_near(a, b, cx, cy, rx0, ry0, rx1, ry1):
    w, h, pa = a
    _, _, pb = b
    count = 0
    for yy in range(max(0, cy - ry0), min(h, cy + ry1)):
        row = yy * w * 3
        for xx in range(max(0, cx - rx0), min(w, cx + rx1)):
            i = row + xx * 3
            if pa[i:i + 3] != pb[i:i + 3]:
                count += 1
    return count


def within(seconds, test, step=0.05):
    """test's first true value within seconds, else None."""
    end = time.monotonic() + seconds
    while True:
        value = test()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


def still_shot():
    """The window's picture once two in a row are the same."""
    last = [shot()]

    def same():
        now = shot()
        if now == last[0]:
            return now
        last[0] = now
    return wait_for("the window's picture to stand still", same, step=0.1)


def saver_shown(after):
    """The saver, once it has begun to draw: from then on it watches the
    mouse (a movement made as it is traced may become where it starts)."""
    before = still_shot()
    screen_shown("saver", after=after)
    wait_for("the saver's picture", lambda: shot() != before)


def program_error():
    with open(os.path.join(WORK, "program.log"), errors="replace") as f:
        return f.read()


def mouse_units(px, py, lines):
    """The window pixel at the middle of a mouse unit (as the window maps them)."""
    return window_pixel(window, px, py, lines)


def check_pointer(where, target, middle, lines, move=(150, 90)):
    """The drawn pointer is at the system's pointer, which is at the screen's
    target, not at the driver's middle; a real movement then takes it along."""
    if target:
        want = mouse_units(*target, lines)

        def at_target():
            at = pointer_in_window()
            return abs(at[0] - want[0]) <= 2 and abs(at[1] - want[1]) <= 3
        if not within(10, at_target):
            fail(f"{where}: the system pointer is at {pointer_in_window()}, not at the target "
                 f"{target} = {want}")
    before = still_shot()
    at = pointer_in_window()
    x("xdotool", "mousemove_relative", "--", str(move[0]), str(move[1]))
    box = (8, 8, 40, 48)  # the pointer's 16 x 16 cell, stretched, from its hot spot
    moved = (at[0] + move[0], at[1] + move[1])

    def followed():
        after = shot()
        if (changed_near(before, after, at[0], at[1], *box) >= 20 and
                changed_near(before, after, moved[0], moved[1], *box) >= 20):
            return after
    after = within(10, followed) or shot()
    if changed_near(before, after, at[0], at[1], *box) < 20:
        fail(f"{where}: no drawn pointer where the system pointer was ({at})")
    if changed_near(before, after, moved[0], moved[1], *box) < 20:
        fail(f"{where}: the drawn pointer did not follow the first movement to {moved}")
    m = mouse_units(*middle, lines)
    if abs(m[0] - at[0]) > 60 or abs(m[1] - at[1]) > 60:
        if changed_near(before, after, m[0], m[1], *box) > 0:
            fail(f"{where}: the drawn pointer was left at the middle {middle}")


try:
    # Start-up: the driver's reset puts the pointer in the middle, then the
    # opening screen puts it at 250, 270.
    screen_shown("opening")
    check_pointer("opening screen", (250, 270), (320, 175), 350)

    # Keypad Down (Num Lock off) moves the choice down its column; Enter begins.
    x("xdotool", "windowfocus", "--sync", window)
    x("xdotool", "key", "KP_Down")
    x("xdotool", "key", "Return")
    practice = wait_event(lambda e: e["event"] == "practice", "practice")
    if practice["selection_index"] != 2:
        fail(f"keypad Down did not move the choice: {practice}")
    wait_event(lambda e: e["event"] == "card", "the first card")
    check_pointer("practice start", (170, 145), (320, 100), 200)

    # The pointer rests over the answer row; the saver comes; a right click
    # there wakes it and must not answer the card that comes back.
    n = len(events())
    x("xdotool", "mousemove", "--sync", "--window", window, *map(str, mouse_units(24, 12, 200)))
    saver_shown(n)
    woken = len(events())
    x("xdotool", "click", "3")
    wait_event(lambda e: e["event"] == "screen" and e["name"] == "flashcard", "the card again",
               after=woken)
    # Practice goes on with the pointer where it was.
    check_pointer("the card after the saver", None, (320, 100), 200)

    # Esc: the opening screen again (an answered card would have taken the
    # Esc as the key that brings the next card); its saver, ended by a
    # movement, gives the opening screen back, pointer and all.
    x("xdotool", "key", "Escape")
    wait_event(lambda e: e["event"] == "judge" or e["event"] == "screen" and e["name"] == "opening",
               "the opening screen", after=woken)
    judged = [e for e in events()[woken:] if e["event"] == "judge"]
    if judged:
        fail(f"the click that woke the saver answered the card: {judged}")
    n = len(events())
    check_pointer("opening screen again", (250, 270), (320, 175), 350)
    saver_shown(n)
    n = len(events())
    x("xdotool", "mousemove_relative", "--", "40", "40")
    screen_shown("opening", after=n)
    check_pointer("opening screen after the saver", (250, 270), (320, 175), 350)

    # What the pointer's movements and the saver left, shown part by part, is
    # the picture shown whole when the window's picture was lost (unmapped
    # and mapped again).
    parts = still_shot()
    x("xdotool", "windowunmap", "--sync", window)
    x("xdotool", "windowmap", "--sync", window)
    if not within(10, lambda: shot() == parts):
        fail("the picture shown part by part differs from the one shown whole")

    # SELECT NOTE RANGE: the note range screen puts the pointer at 330, 185.
    n = len(events())
    x("xdotool", "mousemove", "--sync", "--window", window, *map(str, mouse_units(345, 271, 350)))
    x("xdotool", "click", "1")
    screen_shown("note_range", after=n)
    check_pointer("note range screen", (330, 185), (320, 100), 200, move=(-150, -60))

    # The window's icon is the program's own: 256 x 256, the icon file's pixels.
    icon = subprocess.run(["xprop", "-id", window, "-len", "1000000", "-notype", "-f", "_NET_WM_ICON", "32c",
                           "_NET_WM_ICON"], capture_output=True, text=True).stdout
    numbers = [int(v) for v in icon.split("=", 1)[1].replace(",", " ").split()] if "=" in icon else []
    if numbers[:2] != [256, 256]:
        fail(f"the window's icon is not the program's 256 x 256 one: {icon[:200]!r}")
    converted = subprocess.run(["convert", ICON, "-depth", "8", "rgba:-"], capture_output=True)
    if converted.returncode != 0:
        fail(f"cannot read {ICON}: {converted.stderr.decode()}")
    rgba = converted.stdout
    expect = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]
              for i in range(0, len(rgba), 4)]
    if numbers[2:] != expect:
        fail("the window's icon differs from " + ICON)

    # Destroyed from outside (no request to close): ends like a close.
    x("xdotool", "windowclose", window)
    try:
        status = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program did not end when its window was destroyed")
    err = program_error()
    if status != 0:
        fail(f"the destroyed window ended the program with status {status}: {err}")
    if events()[-1]["event"] != "end":
        fail(f"no end traced after the window was destroyed: {events()[-1]}")
    if err:
        fail(f"the program wrote to standard error: {err!r}")

    # The terminal it was started from closes (SIGHUP): it ends like a close,
    # and its trace, followed while it ran, is whole and ends with `end`.
    trace_path = os.path.join(WORK, "hangup.jsonl")
    desktop.show_on_failure("the trace after SIGHUP", trace_path)
    os.rename(os.path.join(WORK, "program.log"), os.path.join(WORK, "first-program.log"))
    desktop.show_on_failure("the first program's standard error",
                            os.path.join(WORK, "first-program.log"))
    program = start([PROGRAM, "--seed", "2", "--trace", trace_path], env=env, log="program",
                    stdout=subprocess.DEVNULL)
    screen_shown("opening")
    program.send_signal(signal.SIGHUP)
    try:
        status = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program did not end on SIGHUP")
    err = program_error()
    if status != 0 or err:
        fail(f"SIGHUP ended the program with status {status}: {err!r}")
    with open(trace_path) as f:
        text = f.read()
    if not text.endswith("\n") or events()[-1]["event"] != "end":
        fail(f"no whole trace ending in end after SIGHUP: {text[-200:]!r}")
    if os.path.exists(bus_started):
        fail("the program had a D-Bus session bus started for it (dbus-launch ran)")
    print("window test: passed")
except Exception:
    fail(traceback.format_exc())
finally:
    desktop.close()
