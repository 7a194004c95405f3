"""What the window's system tests and figures share: child processes that
end with the run, each stopped and waited for; waiting for a condition; a
virtual X display (Xvfb) with a window manager (openbox); and on a failure,
the program's standard error, its trace and its servers' logs."""
import json
import os
import shutil
import subprocess
import sys
import time


class Desktop:
    def __init__(self, name, work):
        self.name = name
        self.work = work
        self.children = []  # (process, what it is)
        self.shown = []  # (what, path): printed on a failure

    def show_on_failure(self, what, path):
        if all(p != path for _, p in self.shown):
            self.shown.append((what, path))

    def fail(self, why):
        print(f"{self.name}: FAILED: {why}", file=sys.stderr)
        for what, path in self.shown:
            try:
                with open(path, errors="replace") as f:
                    lines = f.readlines()
            except FileNotFoundError:
                lines = []
            print(f"--- {what} ({len(lines)} lines{', the last 40' if len(lines) > 40 else ''})",
                  file=sys.stderr)
            sys.stderr.write("".join(lines[-40:]))
        sys.exit(1)

    def start(self, args, log=None, **kw):
        """Starts a child process; with log (a name), its standard error (and
        output, unless redirected) goes to that file in the work folder, shown
        on a failure."""
        if log:
            path = os.path.join(self.work, log + ".log")
            out = open(path, "ab")
            kw.setdefault("stdout", out)
            kw.setdefault("stderr", out)
            self.show_on_failure(log + ".log", path)
        p = subprocess.Popen(args, **kw)
        if log:
            out.close()
        self.children.append((p, os.path.basename(args[0])))
        return p

    def end(self, p, seconds=10):
        """Asks a child to end (SIGTERM), waits for it, and kills it, saying
        so, when it does not end in time. Gives its status."""
        if p.poll() is None:
            p.terminate()
        try:
            return p.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            what = next((w for c, w in self.children if c is p), "a child")
            print(f"{self.name}: {what} (pid {p.pid}) did not end within {seconds} s of SIGTERM;"
                  " killing it; it was at:", file=sys.stderr)
            print(where_stuck(p.pid), file=sys.stderr)
            p.kill()
            return p.wait(timeout=seconds)

    def wait_for(self, what, test, seconds=30.0, step=0.05):
        end = time.monotonic() + seconds
        while True:
            value = test()
            if value:
                return value
            if time.monotonic() >= end:
                self.fail("timed out waiting for " + what)
            time.sleep(step)

    def start_display(self, window_manager=True, first=()):
        """Starts Xvfb (after the words `first`) on a free display number,
        sets DISPLAY to it, and (unless told otherwise) starts openbox and
        waits until it manages. Xvfb does not reset when its last client
        leaves: a client connecting during a reset is refused."""
        read_fd, write_fd = os.pipe()
        self.start([*first, "Xvfb", "-displayfd", str(write_fd), "-noreset", "-screen", "0",
                    "1280x1024x24", "-nolisten", "tcp"], log="xvfb", pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.fail("Xvfb gave no display number")
        os.environ["DISPLAY"] = ":" + number
        if window_manager:
            self.start(["openbox"], log="openbox")
            self.wait_for("openbox", lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                text=True).stdout)
            # It has claimed the display, but a window mapped while it is
            # still starting may never be mapped (and SDL's window waits for
            # that for ever): it is ready once it manages a new window
            # (WM_STATE), one that comes after a window it has lost.
            def manages_a_window():
                probe = self.start(["xev", "-name", "window-manager-probe", "-geometry", "8x8"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                end = time.monotonic() + 3
                managed = False
                while not managed and time.monotonic() < end:
                    managed = "window state" in subprocess.run(
                        ["xprop", "-name", "window-manager-probe", "WM_STATE"],
                        capture_output=True, text=True).stdout
                    time.sleep(0.02)
                self.end(probe)
                if not managed:
                    print(f"{self.name}: openbox did not map a window while starting; another",
                          file=sys.stderr)
                return managed
            self.wait_for("openbox to manage a window", manages_a_window, step=0)
        return os.environ["DISPLAY"]

    def close(self):
        for p, _ in reversed(self.children):
            self.end(p)
        subprocess.run(["rm", "-rf", self.work])


def where_stuck(pid):
    """Where a process's threads are: their stacks when gdb is there, else
    the kernel's wait channels."""
    if shutil.which("gdb"):
        r = subprocess.run(["timeout", "20", "gdb", "-p", str(pid), "-batch", "-ex",
                            "thread apply all bt 12"], capture_output=True, text=True)
        return "\n".join(line for line in r.stdout.splitlines() if line.startswith(("#", "Thread")))
    lines = []
    for task in sorted(os.listdir(f"/proc/{pid}/task")):
        with open(f"/proc/{pid}/task/{task}/comm") as c, open(f"/proc/{pid}/task/{task}/wchan") as w:
            lines.append(f"  thread {task} {c.read().strip()}: {w.read().strip()}")
    return "\n".join(lines)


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
