#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Black-box benchmark of zorvat-d publishing to a local MQTT broker.

Runs a mosquitto of its own on a free loopback port and the real program on Xvfb with a
pseudo-terminal as COM1 (set up as bench/flood_bench.py does, kq.ini turning publishing on),
and prints: how long a device byte takes to reach a subscriber as a message on the events
topic; how soon the retained state is current again after the broker was killed for 10 s
during an attempt, and whether the times are exact; the program's CPU and memory while 1 and
while 1,000 subscribers follow the same attempts.

Run it on a session bus of its own:  dbus-run-session -- bench/mqtt_bench.py [options]
"""

import argparse
import json
import os
import queue
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

from flood_bench import Bench, KQ_INI, percentile, rss_kib

START, RESET = b"\xab", b"\xaa"
# The four tracks stop at 12,34, 13,45, 14,56 and 15,67 s: what the results list must then say.
FINALS = bytes.fromhex("BA02012345" "BA05013456" "BA08014567" "BA09015678")
EXPECTED = ["1 12,34", "2 13,45", "3 14,56", "4 15,67"]
PREFIX = "bench"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def figures(values, unit):
    return "median %.2f %s, p99 %.2f %s, max %.2f %s (n=%d)" % (
        percentile(values, 50), unit, percentile(values, 99), unit, max(values), unit,
        len(values))


class Subscribers:
    """bench/mqtt_subscribers: count clients on one thread; the first one's messages queued."""

    def __init__(self, tool, port, topic_filter, count):
        self.proc = subprocess.Popen([str(tool), str(port), topic_filter, str(count)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        # Retained messages may come before the last subscription is acknowledged.
        try:
            while self.lines.get(timeout=60) != "READY":
                pass
        except queue.Empty:
            sys.exit("the subscribers did not get ready")

    def read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))

    def next(self, timeout):
        """(monotonic ns, topic, payload) of the first client's next message, or None."""
        try:
            _, ns, topic, _, payload = self.lines.get(timeout=timeout).split(" ", 4)
        except queue.Empty:
            return None
        return int(ns), topic, payload

    def drain(self):
        while not self.lines.empty():
            self.lines.get()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


class MqttBench(Bench):
    def start_broker(self):
        conf = self.tmp / "mosquitto.conf"
        conf.write_text("persistence false\nlog_dest none\nlistener %d 127.0.0.1\n"
                        "allow_anonymous true\nmax_connections -1\n" % self.broker_port)
        self.broker = self.start(["mosquitto", "-c", str(conf)])
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.broker_port), 0.2).close()
                return time.monotonic_ns()
            except OSError:
                time.sleep(0.005)
        sys.exit("the broker did not start")

    def subscribers(self, topic_filter, count=1):
        return Subscribers(self.args.subscribers_tool, self.broker_port, topic_filter, count)

    def latency(self):
        """Device byte written -> the first message it makes at a subscriber of events."""
        sub = self.subscribers(PREFIX + "/events")
        samples = []
        for i in range(self.args.bytes):
            time.sleep(0.05)
            sub.drain()
            byte = START if i % 2 == 0 else RESET
            written = time.monotonic_ns()
            os.write(self.master, byte)
            got = sub.next(5)
            if got is None:
                sys.exit("no message for byte %d" % i)
            samples.append((got[0] - written) / 1e6)
        sub.close()
        os.write(self.master, RESET)
        return samples

    def outage(self):
        """The broker killed for 10 s during an attempt: ms from its return until a
        subscriber has the attempt's results, and whether they are the device's times."""
        time.sleep(0.3)
        os.write(self.master, RESET + START)
        time.sleep(0.3)
        self.broker.kill()
        self.broker.wait()
        killed = time.monotonic()
        time.sleep(0.5)
        os.write(self.master, FINALS)
        time.sleep(max(0.0, killed + self.args.outage - time.monotonic()))
        back = self.start_broker()
        sub = self.subscribers(PREFIX + "/results")
        texts = None
        while True:
            got = sub.next(10)
            if got is None:
                sys.exit("the results never came back: %s" % texts)
            texts = [r["text"] for r in json.loads(got[2])["results"]]
            if texts[-len(EXPECTED):] == EXPECTED:
                break
        sub.close()
        return (got[0] - back) / 1e6, texts[-len(EXPECTED):] == EXPECTED

    def load(self, count):
        """CPU (% of one core) and RSS growth of the program over attempts while count
        subscribers follow, and how many messages they got."""
        sub = self.subscribers(PREFIX + "/#", count)
        time.sleep(1)
        rss0, ticks0, begin = rss_kib(self.program.pid), cpu_ticks(self.program.pid), time.monotonic()
        for _ in range(self.args.attempts):
            os.write(self.master, RESET + START)
            time.sleep(0.4)
            os.write(self.master, FINALS)
            time.sleep(0.6)
        seconds = time.monotonic() - begin
        cpu = (cpu_ticks(self.program.pid) - ticks0) / os.sysconf("SC_CLK_TCK") / seconds * 100
        rss1 = rss_kib(self.program.pid)
        time.sleep(0.5)
        delivered = 0
        while not sub.lines.empty():
            delivered = int(sub.lines.get().split(" ", 4)[3])
        sub.close()
        return cpu, (rss1 - rss0) / 1024, rss1 / 1024, delivered

    def run(self):
        self.broker_port = free_port()
        self.start_broker()
        ini = KQ_INI + "[MQTT]\nZapnuto=1\nServer=127.0.0.1\nPort=%d\nTema=%s\n" % (
            self.broker_port, PREFIX)
        self.set_up(ini)
        print("program: %s" % self.args.program)
        lat = self.latency()
        print("device byte -> message at a subscriber: %s" % figures(lat, "ms"))
        returns, exact = [], []
        for _ in range(self.args.outages):
            ms, ok = self.outage()
            returns.append(ms)
            exact.append(ok)
        print("broker killed for %.0f s during an attempt: retained results current %s after "
              "its return; times exact in %d of %d" % (self.args.outage, figures(returns, "ms"),
                                                       sum(exact), len(exact)))
        for count in (1, self.args.many, 1, self.args.many):
            runs = [self.load(count) for _ in range(self.args.runs)]
            print("%5d subscribers: program CPU %s; RSS %s, growth %s; messages delivered "
                  "to all of them per run: %s" % (
                      count, figures([r[0] for r in runs], "%"),
                      figures([r[2] for r in runs], "MB"), figures([r[1] for r in runs], "MB"),
                      sorted(r[3] for r in runs)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    build = Path(__file__).resolve().parent.parent / "build"
    parser.add_argument("--program", type=Path, default=build / "app/zorvat-d")
    parser.add_argument("--subscribers-tool", type=Path,
                        default=build / "bench/mqtt_subscribers")
    parser.add_argument("--bytes", type=int, default=400)
    parser.add_argument("--outages", type=int, default=3)
    parser.add_argument("--outage", type=float, default=10)
    parser.add_argument("--many", type=int, default=1000)
    parser.add_argument("--attempts", type=int, default=10)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("run it on a bus of its own: dbus-run-session -- %s" % sys.argv[0])
    bench = MqttBench(args)
    try:
        bench.run()
    finally:
        bench.clean_up()


if __name__ == "__main__":
    main()
