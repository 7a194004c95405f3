#!/usr/bin/env python3
"""The window's sound: a held middle button's beeps on a card, then a staff
tone in play mode, then another once the sound device has been closed for
silence and opened again. The sound is judged as the program made it: SDL's
disk driver writes exactly what the program's sound callback filled, into a
pipe read here, one stream for each time the device is open; inside each run
of sound there must be no silent hole longer than 1 ms. The program times
the tones it switches as its main thread switches them, so a main thread kept
waiting (for a processor, or for the X server between two beeps) would leave
a hole of its own in the stream: the program and the X server have real-time
scheduling (chrt), which no load of the machine's ordinary processes delays. A second run plays
the beeps through a PulseAudio null sink (a user-level daemon started here,
also as root), recorded from its monitor, to show that the sound arrives
there; what the machine's load does to that recording is not judged.

    sound_test.py PROGRAM
"""
import array
import os
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from desktop import Desktop, trace_events, window_pixel, x

PROGRAM = sys.argv[1]
WORK = tempfile.mkdtemp(prefix="flashcards-sound-")
RATE = 44100
desktop = Desktop("sound test", WORK)
fail, start = desktop.fail, desktop.start


def wait_for(what, test, seconds=30.0):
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


def loud_seconds(path):
    """How long the recording in path sounds, in seconds."""
    samples = array.array("h")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return 0.0
    samples.frombytes(data[:len(data) // 2 * 2])
    return sum(1 for s in samples if not -200 < s < 200) / RATE


class DeviceStreams:
    """What the program's sound device was given, one stream of bytes for
    each time it was open: SDL's disk driver opens the pipe when the device
    opens and closes it when the device closes."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path)
        self.streams = []  # the streams whose device has closed
        self.stopping = False
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while not self.stopping:
            with open(self.path, "rb") as f:  # waits for the device to open
                data = f.read()  # until it closes
            if data or not self.stopping:
                with self.lock:
                    self.streams.append(data)

    def closed(self):
        with self.lock:
            return len(self.streams)

    def stop(self):
        """Ends the reader, which waits for the next opening."""
        self.stopping = True
        for _ in range(100):
            try:
                os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
            except OSError:
                pass  # no reader waiting (yet)
            self.thread.join(timeout=0.1)
            if not self.thread.is_alive():
                return
        if self.thread.is_alive():
            fail("the reader of the sound device's pipe did not end")


def run_program(name, env, first=()):
    """The program (after the words `first`) on a card, with the pointer in
    its window."""
    trace = os.path.join(WORK, name + ".jsonl")
    desktop.show_on_failure(name + " trace", trace)
    x("xdotool", "mousemove", "640", "512")
    program = start([*first, PROGRAM, "--seed", "2", "--trace", trace, "T300"], env=env,
                    log=name, stdout=subprocess.DEVNULL)

    def events():
        return trace_events(trace)

    def seen(test, what):
        return wait_for(what, lambda: next((e for e in events() if test(e)), None))

    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--name", "VORELLA'S MUSIC FLASHCARDS"],
        capture_output=True, text=True).stdout.split())[0]
    seen(lambda e: e["event"] == "screen", "the opening screen")
    x("xdotool", "windowfocus", "--sync", window)
    x("xdotool", "key", "Return")
    seen(lambda e: e["event"] == "card", "a card")
    return program, window, events, seen


def at(window, ux, uy):
    return map(str, window_pixel(window, ux, uy, 200))


def hold_middle_button(window, seconds):
    """Beep after beep, as long as the button is held."""
    x("xdotool", "mousemove", "--sync", "--window", window, *at(window, 400, 60))
    x("xdotool", "mousedown", "2")
    time.sleep(seconds)
    x("xdotool", "mouseup", "2")


def end_program(program, log):
    status = desktop.end(program)
    with open(os.path.join(WORK, log + ".log"), errors="replace") as f:
        err = f.read()
    if status != 0:
        fail(f"the program ended with status {status}")
    return err


try:
    if subprocess.run(["chrt", "--rr", "1", "true"], capture_output=True).returncode != 0:
        fail("real-time scheduling (chrt --rr) is refused here")
    realtime = ("chrt", "--rr", "1")
    env = dict(os.environ, XDG_RUNTIME_DIR=WORK, HOME=WORK)
    env["DISPLAY"] = desktop.start_display(window_manager=False, first=realtime)

    # --- the sound as the program made it ---
    device = DeviceStreams(os.path.join(WORK, "device.raw"))
    program, window, events, seen = run_program(
        "disk", dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=device.path),
        first=realtime)

    def device_closed(after, what):
        wait_for(what + ", then the sound device closed for silence",
                 lambda: device.closed() > after)

    hold_middle_button(window, 1.5)
    device_closed(0, "the beeps")
    # Play mode (its pointer shows it), and a click on the staff: its tone;
    # twice, the device closing for silence after each.
    x("xdotool", "mousemove", "--sync", "--window", window, *at(window, 204, 187))
    x("xdotool", "click", "1")
    seen(lambda e: e["event"] == "pointer" and e["shape"] == "play", "play mode")
    for n in range(2):
        tones = len([e for e in events() if e["event"] == "tone"])
        opened = device.closed()
        x("xdotool", "mousemove", "--sync", "--window", window, *at(window, 400, 60))
        x("xdotool", "click", "1")
        wait_for("the staff tone", lambda: len([e for e in events() if e["event"] == "tone"]) > tones)
        device_closed(opened, "the staff tone")
    tones = [e for e in events() if e["event"] == "tone"]
    err = end_program(program, "disk")
    device.stop()
    if err:
        fail(f"the program wrote to standard error: {err!r}")
    if len(device.streams) < 3:
        fail(f"the sound device was opened {len(device.streams)} times, not 3")

    samples = array.array("h")
    for stream in device.streams:
        part = array.array("h")
        part.frombytes(stream[:len(stream) // 2 * 2])
        samples.extend(part)
    runs, holes = holes_and_runs(samples)
    if len(tones) < 4:
        fail(f"the program sounded too few tones: {tones}")
    if len(runs) < 3:
        fail(f"expected the beeps and two staff tones, the program made {len(runs)} runs of sound")
    if holes:
        where = ", ".join(f"{h[1] * 1000 / RATE:.1f} ms at {h[0] / RATE:.3f} s" for h in holes)
        fail("silent holes inside the sound: " + where + "; runs: " +
             ", ".join(f"{a / RATE:.3f}-{b / RATE:.3f}" for a, b in runs))
    made = ", ".join(f"{(b - a) / RATE:.2f} s" for a, b in runs)

    # --- the sound arriving at a sound server ---
    socket = os.path.join(WORK, "native")
    start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
           "--log-target=stderr", "--log-level=error",
           f"--load=module-null-sink sink_name=rec rate={RATE}",
           f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"], env=env,
          log="pulseaudio")
    env["PULSE_SERVER"] = "unix:" + socket
    wait_for("the sound server", lambda: subprocess.run(
        ["pactl", "list", "short", "sinks"], env=env, capture_output=True, text=True).stdout)
    raw = os.path.join(WORK, "sound.raw")
    recorder = start(["parec", "-d", "rec.monitor", "--rate", str(RATE), "--channels", "1",
                      "--format", "s16le", "--raw", "--latency-msec", "20", raw], env=env,
                     log="parec")
    program, window, events, seen = run_program(
        "pulseaudio", dict(env, SDL_AUDIODRIVER="pulseaudio", PULSE_SINK="rec"))
    hold_middle_button(window, 1.5)
    wait_for("the beeps recorded", lambda: loud_seconds(raw) >= 0.05)
    err = end_program(program, "pulseaudio")
    desktop.end(recorder)
    if err:
        fail(f"the program wrote to standard error: {err!r}")
    print(f"sound test: passed (made {made}; {loud_seconds(raw):.2f} s of sound recorded "
          "through PulseAudio)")
except Exception:
    fail(traceback.format_exc())
finally:
    desktop.close()
