#!/usr/bin/env python3
"""KorTools beside dialog, whiptail, mc and tmux, each in an 80 x 25 pseudo-terminal.

For every program, five runs, and the median of each figure:
  paint ms, paint B   from the start until the first screen is out and the output goes quiet
  idle CPU ms, idle B over 10 s of waiting for a key (clocks running)
  key ms, key B       one Down arrow inside an open pull-down (dialog, whiptail: their list);
                      for kortools --mouse a notch of the wheel, which stands for Down
  exit ms             from the key that leaves (Esc at the bar) until the process has ended
  RSS, PSS, private   peak resident set, proportional and private memory (kB, /proc)

Usage: measure.py --kortools PATH [--runs N] [--idle SECONDS] [--programs kortools,dialog,...]
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import tempfile
import termios
import time

ROWS, COLS = 25, 80
QUIET = 0.2  # no output for this long: the program has written all it had
PATIENCE = 10.0
CURSOR_REQUEST = b"\x1b[6n"


class Terminal:
    """A program on the slave side of a pseudo-terminal; we hold the master."""

    def __init__(self, argv, cwd, env):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.output = b""
        self.answered = 0  # output up to here has had its cursor requests answered
        self.last_output = self.started
        self.status = None

    def pump(self, timeout):
        """Reads what comes within timeout; False once the terminal is closed."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return False
        self.output += data
        self.last_output = time.monotonic()
        self.answer_cursor_requests()
        return True

    def answer_cursor_requests(self):
        """Answers each cursor position request as a terminal does, without which a program
        that asks waits out its deadline. Only the line matters here: the lines written before
        the request, the cursor in column 1 after them."""
        while (found := self.output.find(CURSOR_REQUEST, self.answered)) >= 0:
            row = min(self.output.count(b"\n", 0, found) + 1, ROWS)
            os.write(self.fd, b"\x1b[%d;1R" % row)
            self.answered = found + len(CURSOR_REQUEST)

    def settle(self, since):
        """Feeds output until none has come for QUIET seconds since `since` or the last byte."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            silent = time.monotonic() - max(self.last_output, since)
            if silent >= QUIET or not self.pump(QUIET - silent):
                return

    def after_tick(self):
        """Waits for the clock's next output and its end, so that a measurement that starts
        now is over before the following tick."""
        sent = len(self.output)
        deadline = time.monotonic() + 2.0
        while len(self.output) == sent and time.monotonic() < deadline:
            if not self.pump(deadline - time.monotonic()):
                return
        self.settle(time.monotonic())

    def pump_for(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.pump(end - time.monotonic()):
            pass

    def send(self, data):
        """Sends the bytes and feeds the output they bring until it goes quiet."""
        os.write(self.fd, data)
        self.settle(time.monotonic())

    def key(self, name):
        """A cursor key as the terminal sends it in the mode the program chose."""
        application = self.output.rfind(b"\x1b[?1h") > self.output.rfind(b"\x1b[?1l")
        return (b"\x1bO" if application else b"\x1b[") + {"down": b"B", "up": b"A"}[name]

    def wait_exit(self):
        """Seconds until the process has ended, draining its output meanwhile."""
        start = time.monotonic()
        while time.monotonic() - start < PATIENCE:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.status = status
                return time.monotonic() - start
            self.pump(0.001)
        return float("nan")

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        os.close(self.fd)


def descendants(pid):
    """The process and everything it started."""
    pids, todo = [], [pid]
    while todo:
        p = todo.pop()
        pids.append(p)
        try:
            with open(f"/proc/{p}/task/{p}/children") as f:
                todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return pids


def cpu_ns(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def memory_kb(pids):
    """Peak RSS, PSS and private memory, summed over the processes."""
    rss = pss = private = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                rss += next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    field, value = line.split()[:2]
                    if field == "Pss:":
                        pss += int(value)
                    elif field in ("Private_Clean:", "Private_Dirty:"):
                        private += int(value)
        except (OSError, StopIteration):
            pass
    return rss, pss, private


class Peer:
    """How one program is started, opened, moved in, left, and which processes are its own."""

    def __init__(self, name, argv, open_keys=(), close=b"", leave=b"\x1b", env=None,
                 clock=False, move="down"):
        self.name, self.argv, self.open_keys, self.clock = name, argv, open_keys, clock
        self.close, self.leave, self.move = close, leave, move
        self.extra_env = env or {}

    def setup(self, workdir):
        pass

    def processes(self, term):
        return descendants(term.pid)

    def teardown(self):
        pass


class Tmux(Peer):
    """A private server on its own socket, no configuration file, a clock ticking each second.
    The server does the work, so it is counted with the client (not the shell in the pane)."""

    def setup(self, workdir):
        self.socket = os.path.join(workdir, "tmux.sock")
        self.argv = ["tmux", "-S", self.socket, "-f", "/dev/null", "new-session",
                     ";", "set", "status-interval", "1",
                     ";", "set", "status-right", "%H:%M:%S"]

    def server(self):
        out = subprocess.run(["tmux", "-S", self.socket, "display-message", "-p", "#{pid}"],
                             capture_output=True, text=True)
        return [int(out.stdout)] if out.stdout.strip().isdigit() else []

    def processes(self, term):
        return descendants(term.pid) + self.server()

    def teardown(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def menu_items():
    items = []
    for n in range(1, 11):
        items += [str(n), f"Item number {n}"]
    return items


def peers(kortools):
    down = "down"
    return [
        # At the bar, Down opens the File pull-down; Esc closes it, a second Esc leaves.
        Peer("kortools", [kortools], open_keys=(down,), close=b"\x1b", clock=True),
        # The same with the mouse on: a notch of the wheel (an SGR report) stands for Down.
        Peer("kortools --mouse", [kortools, "--mouse"], open_keys=(down,), close=b"\x1b",
             clock=True, move=b"\x1b[<65;5;5M"),
        Peer("dialog", ["dialog", "--menu", "Choose one", "20", "60", "10"] + menu_items()),
        Peer("whiptail", ["whiptail", "--menu", "Choose one", "20", "60", "10"] + menu_items()),
        # F9 takes the bar, Down opens its first pull-down; Esc Esc closes it, F10 leaves.
        Peer("mc", ["mc", "-u"], open_keys=(b"\x1b[20~", down), close=b"\x1b\x1b",
             leave=b"\x1b[21~"),
        # Ctrl-B < opens the window menu, q closes it; Ctrl-B d detaches, ending the client.
        Tmux("tmux", [], open_keys=(b"\x02<",), close=b"q", leave=b"\x02d",
             env={"SHELL": "/bin/sh"}, clock=True),
    ]


def wait_for_second(offset):
    """Starts a program just after the wall clock's second changes, so that its first tick
    comes well after its first screen."""
    now = time.time()
    time.sleep((offset - now % 1.0) % 1.0)


def one_run(peer, idle_seconds):
    workdir = tempfile.mkdtemp(prefix="kortools-bench-")
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
           "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": workdir}
    env.update(peer.extra_env)
    peer.setup(workdir)
    wait_for_second(0.05)
    term = Terminal(peer.argv, workdir, env)
    try:
        term.settle(term.started)
        figures = {"paint ms": 1000 * (term.last_output - term.started),
                   "paint B": len(term.output)}

        pids = peer.processes(term)
        cpu, sent = cpu_ns(pids), len(term.output)
        term.pump_for(idle_seconds)
        figures["idle CPU ms"] = (cpu_ns(pids) - cpu) / 1e6
        figures["idle B"] = len(term.output) - sent

        for key in peer.open_keys:
            term.send(term.key(key) if isinstance(key, str) else key)
        if peer.clock:
            term.after_tick()
        sent = len(term.output)
        pressed = time.monotonic()
        term.send(term.key(peer.move) if isinstance(peer.move, str) else peer.move)
        figures["key ms"] = 1000 * max(term.last_output - pressed, 0)
        figures["key B"] = len(term.output) - sent

        rss, pss, private = memory_kb(peer.processes(term))
        figures.update({"RSS kB": rss, "PSS kB": pss, "private kB": private})

        if peer.close:
            term.send(peer.close)
        os.write(term.fd, peer.leave)
        figures["exit ms"] = 1000 * term.wait_exit()
        return figures
    finally:
        term.close()
        peer.teardown()
        shutil.rmtree(workdir, ignore_errors=True)


COLUMNS = ["paint ms", "paint B", "idle CPU ms", "idle B", "key ms", "key B", "exit ms",
           "RSS kB", "PSS kB", "private kB"]


def table(results):
    lines = ["| program | " + " | ".join(COLUMNS) + " |",
             "|---|" + "---:|" * len(COLUMNS)]
    for name, runs in results.items():
        cells = []
        for column in COLUMNS:
            median = statistics.median(run[column] for run in runs)
            cells.append(f"{median:.1f}" if column.endswith("ms") else f"{median:.0f}")
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kortools", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--programs", default="kortools,kortools --mouse,dialog,whiptail,mc,tmux")
    args = parser.parse_args()
    chosen = args.programs.split(",")
    results = {}
    for peer in [p for p in peers(os.path.abspath(args.kortools)) if p.name in chosen]:
        results[peer.name] = []
        for run in range(args.runs):
            figures = one_run(peer, args.idle)
            print(f"{peer.name} run {run + 1}: " +
                  ", ".join(f"{k} {v:.1f}" for k, v in figures.items()), flush=True)
            results[peer.name].append(figures)
    print()
    print(table(results))


if __name__ == "__main__":
    main()
