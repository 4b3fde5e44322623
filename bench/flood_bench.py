#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Black-box benchmark of zorvat-d under a flood of random device bytes.

Runs the real program on Xvfb with a pseudo-terminal as COM1, picks the port with xdotool,
greets as firmware 4,58 and then writes random bytes at the given rate (960 B/s is what 9600
baud 8N1 carries; 0 writes as fast as the pseudo-terminal takes them). It prints the program's
memory (RSS) and journal growth per MB of flood, and how long the program takes to answer a
D-Bus request while the flood runs, against the same with no flood: the window's event loop
runs the handler, so the answer waits for whatever the window is busy with.

Run it on a session bus of its own:  dbus-run-session -- bench/flood_bench.py [options]
"""

import argparse
import os
import random
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import tty
from pathlib import Path

GREETING = bytes([0x00, 0x45, 0x01, 0x00, 0xAA])
KQ_INI = "[Cas]\nLeft=0\nTop=0\nTyp=458\n"
# The port list's centre in the main window (panel origin plus control centre).
CB_UVOD = (8 + 191 + 28, 2 + 107 + 11)


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def journal_bytes(folder):
    """The database files, and their write-ahead logs apart, once the logs have been copied
    into the databases (SQLite reuses a log, so its size tells little)."""
    for journal in Path(folder).glob("*.sqlite"):
        with sqlite3.connect(journal) as db:
            db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    files = [f for f in Path(folder).rglob("*") if f.is_file()]
    logs = sum(f.stat().st_size for f in files if f.name.endswith(("-wal", "-shm")))
    return sum(f.stat().st_size for f in files) - logs, logs


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


class Bench:
    def __init__(self, args):
        self.args = args
        self.tmp = Path(tempfile.mkdtemp(prefix="zorvat-flood-"))
        self.procs = []

    def start(self, argv, **kwargs):
        proc = subprocess.Popen(argv, **kwargs)
        self.procs.append(proc)
        return proc

    def clean_up(self):
        for proc in reversed(self.procs):
            proc.kill()
            proc.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_xvfb(self):
        r, w = os.pipe()
        self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten",
                    "tcp"], pass_fds=[w], stderr=subprocess.DEVNULL)
        os.close(w)
        text = b""
        while not text.endswith(b"\n"):
            if not select.select([r], [], [], 10)[0]:
                sys.exit("Xvfb did not start")
            text += os.read(r, 64)
        os.close(r)
        return ":" + text.decode().strip()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True).stdout.split()

    def holds_port(self):
        fds = "/proc/%d/fd" % self.program.pid
        for fd in os.listdir(fds):
            try:
                if os.readlink(os.path.join(fds, fd)) == self.slave:
                    return True
            except OSError:
                pass
        return False

    def set_up(self, kq_ini=KQ_INI):
        ports = self.tmp / "ports"
        ports.mkdir()
        self.master, slave = os.openpty()
        self.slave = os.ttyname(slave)
        os.close(slave)
        tty.setraw(self.master)
        (ports / "com1").symlink_to(self.slave)
        self.data = self.tmp / "data"
        self.env = dict(os.environ, DISPLAY=self.start_xvfb(), QT_QPA_PLATFORM="xcb",
                        ZORVAT_PORTS=str(ports), ZORVAT_DATA=str(self.data),
                        SDL_AUDIODRIVER="dummy", HOME=str(self.tmp))
        app = self.tmp / "app"
        app.mkdir()
        shutil.copy2(self.args.program, app / "zorvat-d")
        (app / "kq.ini").write_text(kq_ini)
        self.program = self.start([str(app / "zorvat-d")], cwd=self.tmp, env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        windows = []
        while not windows and time.monotonic() < deadline:
            windows = self.xdotool("search", "--onlyvisible", "--pid", str(self.program.pid),
                                   "--name", "Duzeveru")
            time.sleep(0.1)
        if not windows:
            sys.exit("no main window")
        window = windows[0]
        self.xdotool("mousemove", "--window", window, str(CB_UVOD[0]), str(CB_UVOD[1]), "click",
                     "1")
        time.sleep(0.3)
        self.xdotool("key", "Down", "Return")
        deadline = time.monotonic() + 5
        while not self.holds_port():
            if time.monotonic() > deadline:
                sys.exit("picking COM1 did not open the port")
            time.sleep(0.02)
        os.write(self.master, GREETING)
        time.sleep(2)

    def request_ms(self):
        """One request to the program over the bus, until its answer, in ms."""
        begin = time.monotonic()
        subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                        "--dest=org.zorvat.TfrmCas", "/", "org.zorvat.WindowMessages.Message",
                        "int32:1494", "int32:0", "int32:0"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.monotonic() - begin) * 1000

    def requests(self, seconds):
        times = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            times.append(self.request_ms())
            time.sleep(0.2)
        return times

    def flood(self, seconds, rate, sent):
        rng = random.Random(25)
        end = time.monotonic() + seconds
        if rate == 0:
            while time.monotonic() < end:
                sent[0] += os.write(self.master, rng.randbytes(4096))
            return
        # In slices of 10 ms, as a line delivers them.
        per_slice = rate / 100
        due = 0.0
        next_at = time.monotonic()
        while next_at < end:
            due += per_slice
            count = int(due)
            due -= count
            if count:
                sent[0] += os.write(self.master, rng.randbytes(count))
            next_at += 0.01
            time.sleep(max(0.0, next_at - time.monotonic()))

    def run(self):
        self.set_up()
        idle = self.requests(3)
        rss0, (journal0, logs0) = rss_kib(self.program.pid), journal_bytes(self.data)
        sent = [0]
        writer = threading.Thread(target=self.flood,
                                  args=(self.args.seconds, self.args.rate, sent))
        writer.start()
        during = self.requests(self.args.seconds - 0.5)
        writer.join()
        # What the program still had to catch up with.
        behind_begin = time.monotonic()
        self.request_ms()
        behind_s = time.monotonic() - behind_begin
        time.sleep(1.5)  # the journal writes a second after the first pending byte
        rss1, (journal1, logs1) = rss_kib(self.program.pid), journal_bytes(self.data)
        mb = sent[0] / 1e6
        print("program: %s" % self.args.program)
        print("flood: %d bytes in %.0f s (%s)" % (
            sent[0], self.args.seconds,
            "as fast as the pseudo-terminal takes them" if self.args.rate == 0
            else "%d B/s" % self.args.rate))
        print("memory (RSS): %+.1f MB, %+.0f B per byte received" % (
            (rss1 - rss0) / 1024, (rss1 - rss0) * 1024 / max(1, sent[0])))
        print("journal: %+.2f MB, %+.1f MB per MB of flood; its log %+.2f MB" % (
            (journal1 - journal0) / 1e6, (journal1 - journal0) / 1e6 / max(mb, 1e-9),
            (logs1 - logs0) / 1e6))
        print("request answered, idle: p50 %.1f ms, max %.1f ms (n=%d)" % (
            percentile(idle, 50), max(idle), len(idle)))
        print("request answered, during the flood: p50 %.1f ms, p99 %.1f ms, max %.1f ms (n=%d)"
              % (percentile(during, 50), percentile(during, 99), max(during), len(during)))
        print("first request after the flood: %.2f s" % behind_s)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    build = Path(__file__).resolve().parent.parent / "build"
    parser.add_argument("--program", type=Path, default=build / "app/zorvat-d")
    parser.add_argument("--rate", type=int, default=960, help="bytes a second; 0: at once")
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("run it on a bus of its own: dbus-run-session -- %s" % sys.argv[0])
    bench = Bench(args)
    try:
        bench.run()
    finally:
        bench.clean_up()


if __name__ == "__main__":
    main()
