#!/usr/bin/env python3
"""The window's sound as it leaves the program, recorded through a PulseAudio
null sink (a user-level daemon started here, also as root): a held middle
button's beeps on a card, then a staff tone in play mode, then another once
the sound device has been closed for silence and opened again. Inside each
run of sound there must be no silent hole longer than 1 ms.

    sound_test.py PROGRAM
"""
import array
import os
import subprocess
import sys
import tempfile
import time

from desktop import Desktop, trace_events, window_pixel, x

PROGRAM = sys.argv[1]
WORK = tempfile.mkdtemp(prefix="flashcards-sound-")
RATE = 44100
desktop = Desktop("sound test", WORK)
fail, start = desktop.fail, desktop.start


def wait_for(what, test, seconds=15.0):
    return desktop.wait_for(what, test, seconds, step=0.02)


def holes_and_runs(samples):
    """Runs of sound (split by more than 0.3 s of silence), and the silent
    holes longer than 1 ms inside them, in samples."""
    quiet = 200
    hole = RATE // 1000
    gap = int(RATE * 0.3)
    runs, holes = [], []
    run_start = None
    silent_from = None
    for i, s in enumerate(samples):
        if -quiet < s < quiet:
            if silent_from is None:
                silent_from = i
            continue
        if run_start is None:
            run_start = i
        elif silent_from is not None:
            length = i - silent_from
            if length > gap:
                runs.append((run_start, silent_from))
                run_start = i
            elif length > hole:
                holes.append((silent_from, length))
        silent_from = None
    if run_start is not None:
        runs.append((run_start, silent_from if silent_from is not None else len(samples)))
    return runs, holes


try:
    # The sound server: a null sink whose monitor is recorded.
    env = dict(os.environ, XDG_RUNTIME_DIR=WORK, HOME=WORK)
    socket = os.path.join(WORK, "native")
    start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
           "--log-target=stderr", "--log-level=error",
           f"--load=module-null-sink sink_name=rec rate={RATE}",
           f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"], env=env,
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["PULSE_SERVER"] = "unix:" + socket
    wait_for("the sound server", lambda: subprocess.run(
        ["pactl", "list", "short", "sinks"], env=env, capture_output=True, text=True).stdout)

    env["DISPLAY"] = desktop.start_display(window_manager=False)

    raw = os.path.join(WORK, "sound.raw")
    recorder = start(["parec", "-d", "rec.monitor", "--rate", str(RATE), "--channels", "1",
                      "--format", "s16le", "--raw", "--latency-msec", "20", raw], env=env)

    trace = os.path.join(WORK, "trace.jsonl")
    env["SDL_AUDIODRIVER"] = "pulseaudio"
    env["PULSE_SINK"] = "rec"
    x("xdotool", "mousemove", "640", "512")
    program = start([PROGRAM, "--seed", "2", "--trace", trace, "T300"], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def events():
        return trace_events(trace)

    def seen(test, what):
        return wait_for(what, lambda: next((e for e in events() if test(e)), None))

    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--name", "VORELLA'S MUSIC FLASHCARDS"],
        capture_output=True, text=True).stdout.split())[0]
    seen(lambda e: e["event"] == "screen", "the opening screen")
    x("xdotool", "windowfocus", window)
    time.sleep(0.3)
    x("xdotool", "key", "Return")
    seen(lambda e: e["event"] == "card", "a card")
    time.sleep(0.5)

    def at(ux, uy):
        return map(str, window_pixel(window, ux, uy, 200))

    # A held middle button: beep after beep.
    x("xdotool", "mousemove", "--window", window, *at(400, 60))
    x("xdotool", "mousedown", "2")
    time.sleep(1.5)
    x("xdotool", "mouseup", "2")
    time.sleep(1.5)  # the sound device closes after a second of silence
    # Play mode, and a click on the staff: its tone.
    x("xdotool", "mousemove", "--window", window, *at(204, 187))
    x("xdotool", "click", "1")
    time.sleep(0.5)
    for _ in range(2):
        x("xdotool", "mousemove", "--window", window, *at(400, 60))
        time.sleep(0.2)
        x("xdotool", "click", "1")
        time.sleep(2.0)  # long enough for the device to close again
    tones = [e for e in events() if e["event"] == "tone"]
    program.terminate()
    program.wait(timeout=10)
    time.sleep(0.3)
    recorder.terminate()
    recorder.wait(timeout=5)

    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    runs, holes = holes_and_runs(samples)
    if len(tones) < 4:
        fail(f"the program sounded too few tones: {tones}")
    if len(runs) < 3:
        fail(f"expected the beeps and two staff tones, recorded {len(runs)} runs of sound")
    if holes:
        where = ", ".join(f"{h[1] * 1000 / RATE:.1f} ms at {h[0] / RATE:.3f} s" for h in holes)
        fail("silent holes inside the sound: " + where + "; runs: " + ", ".join(f"{a / RATE:.3f}-{b / RATE:.3f}" for a, b in runs))
    print("sound test: passed (" + ", ".join(f"{(b - a) / RATE:.2f} s" for a, b in runs) + ")")
finally:
    desktop.close()
