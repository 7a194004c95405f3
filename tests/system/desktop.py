"""What the window's system tests and figures share: child processes that
end with the run, waiting for a condition, and a virtual X display (Xvfb)
with a window manager (openbox)."""
import json
import os
import subprocess
import sys
import time


class Desktop:
    def __init__(self, name, work):
        self.name = name
        self.work = work
        self.children = []

    def fail(self, why):
        print(f"{self.name}: FAILED: {why}", file=sys.stderr)
        sys.exit(1)

    def start(self, args, **kw):
        p = subprocess.Popen(args, **kw)
        self.children.append(p)
        return p

    def wait_for(self, what, test, seconds=10.0, step=0.05):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = test()
            if value:
                return value
            time.sleep(step)
        self.fail("timed out waiting for " + what)

    def start_display(self, window_manager=True):
        """Starts Xvfb on a free display number, sets DISPLAY to it, and
        (unless told otherwise) starts openbox and waits until it manages."""
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.fail("Xvfb gave no display number")
        os.environ["DISPLAY"] = ":" + number
        if window_manager:
            self.start(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.wait_for("openbox", lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                text=True).stdout)
        return os.environ["DISPLAY"]

    def close(self):
        for p in reversed(self.children):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        subprocess.run(["rm", "-rf", self.work])


def trace_events(path):
    """The trace's whole lines so far (a running program may be writing the next)."""
    try:
        with open(path) as f:
            return [json.loads(line) for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return []


def x(*args):
    return subprocess.run(list(args), check=True, capture_output=True, text=True).stdout


def window_pixel(window, ux, uy, lines):
    """The pixel of the window, counted from its corner, at the middle of the
    mouse unit (ux, uy), as the window maps them: the picture is the largest
    4:3 rectangle in the middle of the window, 640 units across and `lines`
    down."""
    info = x("xwininfo", "-id", window)
    w = int(info.split("Width:")[1].split()[0])
    h = int(info.split("Height:")[1].split()[0])
    vw, vh = w, w * 3 // 4
    if vh > h:
        vh, vw = h, h * 4 // 3
    return ((w - vw) // 2 + (ux * 2 + 1) * vw // 1280,
            (h - vh) // 2 + (uy * 2 + 1) * vh // (2 * lines))
