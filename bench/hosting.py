#!/usr/bin/env python3
"""A child hosted by KorTools beside the same child in tmux, each in a pseudo-terminal.

Figures (median of the runs):
  echo ms          a key typed to `cat` in cooked mode until its echo is out on the terminal
  seq s, seq CPU   `seq 1 1500000` from its start to its end, and the CPU time of the host
                   (KorTools; the tmux server, and its client apart)
  text s, text CPU 10 MB of random printable text written by `cat`, the same
  RSS kB           KorTools' resident memory with `cat` hosted at 80 x 25 and at 200 x 60,
                   and at its menu alone

Usage: hosting.py --kortools PATH [--runs N]
"""

import argparse
import fcntl
import os
import random
import shutil
import statistics
import string
import struct
import subprocess
import tempfile
import termios
import time

from measure import Terminal, cpu_ns, descendants

PATIENCE = 60.0
TEXT_BYTES = 10_000_000


def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def random_text(path):
    rng = random.Random(1)
    letters = (string.ascii_letters + string.digits + string.punctuation + " ").encode()
    with open(path, "wb") as f:
        written = 0
        while written < TEXT_BYTES:
            line = bytes(rng.choice(letters) for _ in range(rng.randint(1, 200))) + b"\n"
            f.write(line)
            written += len(line)


def resize(term, rows, cols):
    fcntl.ioctl(term.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def wait_for(term, check):
    deadline = time.monotonic() + PATIENCE
    while not check() and time.monotonic() < deadline:
        if not term.pump(0.01):
            break
    return check()


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))


class Host:
    """Starts `shell` (a script in workdir) as the child and tells which processes host it."""

    def __init__(self, kind, kortools, workdir, env):
        self.kind, self.kortools, self.workdir, self.env = kind, kortools, workdir, env
        self.socket = os.path.join(workdir, "tmux.sock")

    def start(self):
        if self.kind == "kortools":
            env = dict(self.env, COMSPEC=os.path.join(self.workdir, "shell"))
            term = Terminal([self.kortools], self.workdir, env)
            term.settle(term.started)
            os.write(term.fd, b"\x1bs")  # Alt-S: the shell
        else:
            term = Terminal(["tmux", "-S", self.socket, "-f", "/dev/null", "new-session",
                             os.path.join(self.workdir, "shell"), ";", "set", "status", "off"],
                            self.workdir, self.env)
        return term

    def hosts(self, term):
        """The host's processes: KorTools; the tmux server and its client."""
        if self.kind == "kortools":
            return {"host": [term.pid]}
        out = subprocess.run(["tmux", "-S", self.socket, "display-message", "-p", "#{pid}"],
                             capture_output=True, text=True)
        server = [int(out.stdout)] if out.stdout.strip().isdigit() else []
        return {"host": server, "client": [term.pid]}

    def stop(self, term):
        term.close()
        if self.kind == "tmux":
            subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
            if os.path.exists(self.socket):
                os.remove(self.socket)  # the next run starts a server of its own


def echo_ms(host, keys=40):
    write_script(os.path.join(host.workdir, "shell"), "echo ready\nexec cat\n")
    term = host.start()
    try:
        wait_for(term, lambda: b"ready" in term.output)
        term.settle(time.monotonic())
        times = []
        for i in range(keys):
            key = b"xyz"[i % 3:i % 3 + 1]  # letters no control sequence of either host holds
            sent = len(term.output)
            start = time.monotonic()
            os.write(term.fd, key)
            wait_for(term, lambda: key in term.output[sent:])
            times.append(1000 * (time.monotonic() - start))
            term.settle(time.monotonic())
        return statistics.median(times)
    finally:
        host.stop(term)


def flood(host, command):
    """Seconds the child took, and the CPU ms of each host process meanwhile."""
    done = os.path.join(host.workdir, "took")
    write_script(os.path.join(host.workdir, "shell"),
                 f"s=$(date +%s%N)\n{command}\ne=$(date +%s%N)\necho $((e - s)) > {done}\n"
                 "exec sleep 1000\n")
    if os.path.exists(done):
        os.remove(done)
    term = host.start()
    try:
        wait_for(term, lambda: bool(host.hosts(term)["host"]))
        before = {name: cpu_ns(pids) for name, pids in host.hosts(term).items()}
        wait_for(term, lambda: os.path.exists(done) and os.path.getsize(done) > 0)
        term.settle(time.monotonic())
        spent = {name: (cpu_ns(pids) - before[name]) / 1e6
                 for name, pids in host.hosts(term).items()}
        with open(done) as f:
            return int(f.read()) / 1e9, spent
    finally:
        host.stop(term)


def memory(kortools, workdir, env, rows, cols):
    write_script(os.path.join(workdir, "shell"), "echo ready\nexec cat\n")
    env = dict(env, COMSPEC=os.path.join(workdir, "shell"))
    term = Terminal([kortools], workdir, env)
    try:
        resize(term, rows, cols)
        term.settle(term.started)
        menu = rss_kb(term.pid)
        os.write(term.fd, b"\x1bs")
        wait_for(term, lambda: b"ready" in term.output)
        for _ in range(rows * 2):
            os.write(term.fd, b"x" * (cols - 1) + b"\r")
        term.settle(time.monotonic())
        return menu, rss_kb(term.pid)
    finally:
        term.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kortools", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    kortools = os.path.abspath(args.kortools)  # started from the working directory
    workdir = tempfile.mkdtemp(prefix="kortools-hosting-")
    os.makedirs(workdir, exist_ok=True)
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
           "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": workdir}
    text = os.path.join(workdir, "text")
    random_text(text)
    try:
        print("| host | echo ms | seq s | seq CPU ms | text s | text CPU ms | tmux client CPU ms (seq, text) |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for kind in ("kortools", "tmux"):
            host = Host(kind, kortools, workdir, env)
            echoes = [echo_ms(host) for _ in range(args.runs)]
            seqs = [flood(host, "seq 1 1500000") for _ in range(args.runs)]
            texts = [flood(host, f"cat {text}") for _ in range(args.runs)]
            med = statistics.median
            client = ""
            if kind == "tmux":
                client = (f"{med(s[1]['client'] for s in seqs):.0f}, "
                          f"{med(t[1]['client'] for t in texts):.0f}")
            print(f"| {kind} | {med(echoes):.2f} | {med(s[0] for s in seqs):.2f} | "
                  f"{med(s[1]['host'] for s in seqs):.0f} | {med(t[0] for t in texts):.2f} | "
                  f"{med(t[1]['host'] for t in texts):.0f} | {client} |")
        for rows, cols in ((25, 80), (60, 200)):
            menu, hosted = memory(kortools, workdir, env, rows, cols)
            print(f"KorTools RSS at {cols} x {rows}: {menu} kB at the menu, "
                  f"{hosted} kB with cat hosted ({hosted - menu:+d} kB)")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
