#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Black-box benchmark of the board on the network.

Runs the program (the test child of zorvat-d: the real start-up, the port picked for it, the
user's moves on stdin) with its web server on a loopback port and a pseudo-terminal as COM1,
writes the device bytes itself, and prints medians and p99 of:
- device byte (or key press) -> content changed in headless Chromium: START banner on the
  board page, split on the board page, final time on the overlay and the results page;
- the overlay's running time against the program's own running time text, read at known
  instants, and against the start's anchor;
- a load of concurrent feed clients (loopback only, bounded in count and time): delivery delay
  of each board message, the program's CPU during attempts, its memory as clients join;
- the program's CPU with the server on and no clients, and Chromium's CPU showing the board
  page and the overlay while the clock runs.
"""

import argparse
import base64
import ctypes
import json
import math
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import struct
import tempfile
import threading
import time
import tty
import urllib.request
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

RESET, START = "aa", "ab"
# Firmware 4.58, two tracks: greeting, then the two tracks' times (channel codes 2 and 5).
GREETING = bytes.fromhex("00250100aa")
FINALS = bytes.fromhex("ba02012345ba05015678")
MOST_CLIENTS = 2000


def die_with_parent():
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def wall_ms():
    return time.time() * 1000


def percentile(values, p):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]


def figures(name, values, unit="ms"):
    if not values:
        return "%-52s no samples" % name
    return "%-52s median %8.2f  p99 %8.2f  max %8.2f %s  (n=%d)" % (
        name, percentile(values, 50), percentile(values, 99), max(values), unit, len(values))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def tree_pids(root):
    """root and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except OSError:
                pass
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(children.get(pid, []))
    return out


def tree_cpu_seconds(root):
    total = 0.0
    for pid in tree_pids(root):
        try:
            total += cpu_seconds(pid)
        except OSError:
            pass
    return total


def percent_of_core(cpu, root, seconds):
    before = cpu(root)
    time.sleep(seconds)
    return 100 * (cpu(root) - before) / seconds


def until(what, check, timeout_s=10):
    deadline = time.monotonic() + timeout_s
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError("%s did not happen within %.0f s" % (what, timeout_s))
        time.sleep(0.005)


class Program:
    def __init__(self, child, root):
        ports = root / "ports"
        ports.mkdir()
        self.master, slave = os.openpty()
        tty.setraw(slave)
        slave_path = os.ttyname(slave)
        os.close(slave)
        os.symlink(slave_path, ports / "com1")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        folder = root / "program"
        folder.mkdir()
        binary = folder / "zorvat-d"
        shutil.copy2(child, binary)
        # Thousandths, so that the running time's last digit cuts off at most a millisecond.
        (folder / "kq.ini").write_text("[LED]\nFormat=1\n\n[Cas]\nTyp=458\n\n"
                                       "[Web]\nZapnuto=1\nPort=%d\nJenMistni=1\n" % self.port)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZORVAT_PORTS=str(ports),
                   ZORVAT_DATA=str(root / "data"), ZORVAT_TEST_PORT="COM1", HOME=str(root))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.proc = subprocess.Popen([str(binary)], cwd=folder, env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, preexec_fn=die_with_parent)
        self.line("READY")
        self.base = "http://127.0.0.1:%d" % self.port
        until("the web server's answer", self.state)
        self.write(GREETING)
        time.sleep(0.5)

    def write(self, data):
        """Writes device bytes; returns the wall-clock moment just before."""
        stamp = wall_ms()
        os.write(self.master, data)
        return stamp

    def line(self, prefix):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the program ended")
            if line.startswith(prefix):
                return line[len(prefix):].strip()

    def ask(self, request, answer="OK"):
        stamp = wall_ms()
        self.proc.stdin.write(request + "\n")
        self.proc.stdin.flush()
        return stamp, self.line(answer)

    def state(self):
        try:
            with urllib.request.urlopen(self.base + "/stav.json", timeout=2) as reply:
                return json.load(reply)
        except OSError:
            return None

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        os.close(self.master)


class FeedClient:
    """One feed connection of the load, kept lean so that 500 of them on one thread measure the
    server rather than the client: each chunk is stamped when it is read, frames are taken
    apart afterwards."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET /feed HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n" % (port, key)).encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the feed closed during the handshake")
            reply += chunk
        head, self.pending = reply.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("the feed refused a client: %r" % head[:80])
        self.sock.setblocking(False)
        self.chunks = [(wall_ms(), self.pending)]
        self.closed = False

    def receive(self):
        try:
            chunk = self.sock.recv(65536)
        except BlockingIOError:
            return
        stamp = wall_ms()
        if not chunk:
            self.closed = True
            self.sock.close()
            return
        self.chunks.append((stamp, chunk))
        # The server's pings are answered, or it would take the client for gone.
        if chunk[0] == 0x89 and len(chunk) >= 2 and chunk[1] < 126:
            payload = chunk[2:2 + chunk[1]]
            self.sock.send(bytes([0x8A, 0x80 | len(payload)]) + b"\0\0\0\0" + payload)

    def delays(self):
        """(serverMs, arrival minus serverMs) of each board message."""
        out, data, stamps = [], b"", []
        for stamp, chunk in self.chunks:
            data += chunk
            stamps.append((len(data), stamp))
        at = 0
        while at + 2 <= len(data):
            opcode, n = data[at] & 0x0F, data[at + 1] & 0x7F
            head = 2
            if n == 126:
                n, head = struct.unpack(">H", data[at + 2:at + 4])[0], 4
            elif n == 127:
                n, head = struct.unpack(">Q", data[at + 2:at + 10])[0], 10
            end = at + head + n
            if end > len(data):
                break
            if opcode == 1:
                message = json.loads(data[at + head:end])
                if message.get("type") == "board":
                    arrived = next(stamp for length, stamp in stamps if length >= end)
                    out.append((message["serverMs"], arrived - message["serverMs"]))
            at = end
        return out


# Put into each page: the wall-clock moment an element's text last changed, taken when the
# change is made, before it is painted.
WATCH = """
window.changedAt = {};
for (const id of arguments[0]) {
    const e = document.getElementById(id);
    new MutationObserver(() => { window.changedAt[id] = performance.timeOrigin + performance.now(); })
        .observe(e, {childList: true, characterData: true, subtree: true, attributes: true});
}"""


class Browser:
    def __init__(self, folder, frames):
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--hide-scrollbars"):
            options.add_argument(argument)
        options.binary_location = "/usr/bin/chromium"
        self.service = Service("/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 3400, "height": 1200, "deviceScaleFactor": 1, "mobile": False})
        host = folder / ("pages-%d.html" % len(frames))
        host.write_text("<!DOCTYPE html><body style='margin:0'>" + "".join(
            '<iframe name="%s" src="%s" width="%d" height="%d" style="border:0"></iframe>'
            % (name, url, w, h) for name, url, w, h in frames))
        self.driver.get(host.as_uri())

    def run(self, frame, script, *args):
        self.driver.switch_to.default_content()
        self.driver.switch_to.frame(frame)
        return self.driver.execute_script(script, *args)

    def chromium_pid(self):
        return self.service.process.pid

    def quit(self):
        self.driver.quit()


class Bench:
    def __init__(self, args):
        self.args = args
        self.tmp = Path(tempfile.mkdtemp(prefix="zorvat-pages-bench-"))
        self.lines = []

    def say(self, line):
        print(line, flush=True)
        self.lines.append(line)

    def changed_after(self, frame, element, since):
        at = until("%s #%s changing" % (frame, element), lambda: (
            t := self.browser.run(frame, "return window.changedAt[arguments[0]]", element))
            and t > since and t)
        return at - since

    def page_latencies(self):
        p, b = self.program, self.browser
        b.run("tabule", WATCH, ["banner", "time0"])
        b.run("overlay", WATCH, ["finals"])
        b.run("vysledky", WATCH, ["results"])
        banner, split, final, listed = [], [], [], []
        for _ in range(self.args.rounds):
            p.write(bytes.fromhex(RESET))
            until("the board's reset", lambda: not p.state()["board"]["rows"][0]["time"])
            time.sleep(0.1)
            sent = p.write(bytes.fromhex(START))
            banner.append(self.changed_after("tabule", "banner", sent))
            time.sleep(0.15)
            sent, _ = p.ask("space")
            split.append(self.changed_after("tabule", "time0", sent))
            time.sleep(0.15)
            sent = p.write(FINALS)
            final.append(self.changed_after("overlay", "finals", sent))
            listed.append(self.changed_after("vysledky", "results", sent))
            time.sleep(0.1)
        self.say(figures("START banner on /tabule (device byte ->)", banner))
        self.say(figures("split on /tabule (key press ->)", split))
        self.say(figures("final time on /overlay (device bytes ->)", final))
        self.say(figures("result on /vysledky (device bytes ->)", listed))

    def clock_agreement(self):
        p, b = self.program, self.browser
        p.write(bytes.fromhex(RESET))
        time.sleep(0.1)
        p.write(bytes.fromhex(START))
        until("the clock running", lambda: p.state()["board"]["clock"]["running"])
        anchor = p.state()["board"]["clock"]["startWallMs"]
        # Each text the overlay draws, with the instant it was put in.
        b.run("overlay", """
            window.drawn = [];
            const e = document.getElementById('time');
            new MutationObserver(() => window.drawn.push(
                [e.textContent, performance.timeOrigin + performance.now()]))
                .observe(e, {childList: true, characterData: true, subtree: true});""")
        to_program = []
        for _ in range(self.args.rounds * 5):
            _, clock = p.ask("clock", "CLOCK")
            program_at, program_text = clock.split(" ")
            text, at = b.run("overlay", """
                return [document.getElementById('time').textContent,
                        performance.timeOrigin + performance.now()]""")
            to_program.append(abs(parse_ms(text) - (parse_ms(program_text) + at - int(program_at))))
            time.sleep(0.02)
        drawn = b.run("overlay", "return window.drawn")
        to_anchor = [abs(parse_ms(text) - (at - anchor)) for text, at in drawn]
        self.say(figures("|overlay time drawn - (instant - start anchor)|", to_anchor))
        self.say(figures("|overlay time - program's main window|, read", to_program))

    def chromium_cpu(self):
        seconds = self.args.seconds
        for page in ("tabule", "overlay"):
            browser = Browser(self.tmp, [(page, self.program.base + "/" + page, 1920, 1080)])
            time.sleep(2)
            share = percent_of_core(tree_cpu_seconds, browser.chromium_pid(), seconds)
            self.say("Chromium showing /%-8s while the clock runs:     %6.1f %% of one core"
                     " (all its processes, %.0f s)" % (page, share, seconds))
            browser.quit()

    def attempts_cpu(self):
        """Plays the rounds' attempts; the program's CPU meanwhile, in % of one core."""
        p = self.program
        before = cpu_seconds(p.proc.pid)
        t0 = time.monotonic()
        for _ in range(self.args.rounds):
            p.write(bytes.fromhex(RESET))
            time.sleep(0.2)
            p.write(bytes.fromhex(START))
            time.sleep(0.3)
            p.ask("space")
            time.sleep(0.3)
            p.write(FINALS)
            time.sleep(0.3)
        return 100 * (cpu_seconds(p.proc.pid) - before) / (time.monotonic() - t0)

    def load(self):
        p = self.program
        count = min(self.args.clients, MOST_CLIENTS)
        self.say("program CPU during attempts with no clients:       %6.1f %% of one core"
                 % self.attempts_cpu())
        rss = [(0, rss_kib(p.proc.pid))]
        clients = []
        for i in range(count):
            clients.append(FeedClient(p.port))
            if (i + 1) % 100 == 0:
                time.sleep(0.5)
                rss.append((i + 1, rss_kib(p.proc.pid)))
        poller = select.epoll()
        for c in clients:
            poller.register(c.sock, select.EPOLLIN)
        by_fd = {c.sock.fileno(): c for c in clients}
        stop = threading.Event()

        def receive():
            while not stop.is_set():
                for fd, _ in poller.poll(0.1):
                    by_fd[fd].receive()

        reader = threading.Thread(target=receive, daemon=True)
        reader.start()
        time.sleep(1)
        attempts_from = wall_ms()
        busy = self.attempts_cpu()
        stop.set()
        reader.join()
        # Messages made while clients were still joining wait for the reader, which starts
        # once all are in: only the attempts' messages count.
        by_message = {}
        for c in clients:
            for made, delay in c.delays():
                if made >= attempts_from:
                    by_message.setdefault(made, []).append(delay)
        delays = [d for ds in by_message.values() for d in ds]
        alive = sum(1 for c in clients if not c.closed)
        for c in clients:
            c.sock.close()
        self.say("%d feed clients connected, %d still connected at the end" % (count, alive))
        self.say(figures("board message delivery to %d clients" % count, delays))
        self.say(figures("  ... to the first client of each message", [min(d) for d in by_message.values()]))
        self.say(figures("  ... to the last client of each message", [max(d) for d in by_message.values()]))
        self.say("program CPU during attempts with %d clients:       %6.1f %% of one core"
                 % (count, busy))
        self.say("program memory (VmRSS) by clients: " +
                 ", ".join("%d: %.1f MiB" % (n, kib / 1024) for n, kib in rss))
        self.say("memory growth per client: %.1f KiB" %
                 ((rss[-1][1] - rss[0][1]) / max(1, rss[-1][0])))

    def run(self):
        self.program = Program(self.args.child, self.tmp)
        try:
            share = percent_of_core(cpu_seconds, self.program.proc.pid, self.args.seconds)
            self.say("program CPU, server on, no clients, idle:          %6.2f %% of one core"
                     " (%.0f s)" % (share, self.args.seconds))
            base = self.program.base
            self.program.ask("moving Vítejte na soutěži, přejeme hodně štěstí")
            self.browser = Browser(self.tmp, [("tabule", base + "/tabule", 960, 540),
                                              ("overlay", base + "/overlay", 1920, 1080),
                                              ("vysledky", base + "/vysledky", 412, 800)])
            time.sleep(2)
            try:
                self.page_latencies()
                self.clock_agreement()
            finally:
                self.browser.quit()
            self.chromium_cpu()
            self.program.write(bytes.fromhex(RESET))
            self.load()
        finally:
            self.program.stop()
            shutil.rmtree(self.tmp, ignore_errors=True)


def parse_ms(text):
    whole, fraction = text.strip().split(",")
    return int(whole) * 1000 + int(fraction.ljust(3, "0"))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=Path("build"))
    parser.add_argument("--rounds", type=int, default=30, help="attempts per figure")
    parser.add_argument("--clients", type=int, default=500,
                        help="feed clients of the load (at most %d)" % MOST_CLIENTS)
    parser.add_argument("--seconds", type=float, default=10, help="length of a CPU reading")
    args = parser.parse_args()
    args.child = args.build / "tests/zorvat_program_child"
    if not args.child.exists():
        sys.exit("no %s: build the target zorvat_program_child first" % args.child)
    Bench(args).run()


if __name__ == "__main__":
    main()
