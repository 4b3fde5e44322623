#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages copied out with --export-pages, served as plain files by a web server of their own,
and fed only by a real mosquitto over MQTT-over-WebSocket, which the running program (its device
zorvat-sim on a pseudo-terminal) publishes to; headless Chromium shows them.

Usage: remote_pages_test.py PROGRAM_CHILD ZORVAT_SIM ZORVAT_D
"""

import functools
import http.server
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse
from pathlib import Path

from page_harness import (Browser, Program, die_with_test, free_port,
                          running_time_gap_ms, until)

PROGRAM, SIM, ZORVAT_D = (os.path.abspath(a) for a in sys.argv[1:4])
TOPIC = "zkouska/stul 1"
# Short enough for the board's largest team size, so that it has to shrink to fit.
TEAM = "SDH <b>Horní</b> & Dolní"
MOVING = "<img src=x onerror=\"window.injected=2\">Vítejte<script>window.injected=1</script>"
# Firmware 4.58, two tracks; tracks 1 and 2 are channel codes 2 and 5.
FINALS = ["BA 02 01 23 45", "BA 05 01 56 78"]
FRAMES = {"tabule": (960, 540), "overlay": (1920, 1080), "vysledky": (412, 800),
          "index": (600, 400)}


class Broker:
    """mosquitto on loopback ports nobody used: plain MQTT for the program, WebSocket for the
    pages."""

    def __init__(self, folder):
        self.port, self.ws_port = free_port(), free_port()
        conf = folder / "mosquitto.conf"
        conf.write_text("persistence false\nlog_dest stderr\nlog_type error\n"
                        "allow_anonymous true\n"
                        "listener %d 127.0.0.1\n"
                        "listener %d 127.0.0.1\nprotocol websockets\n" % (self.port, self.ws_port))
        self.process = subprocess.Popen(["/usr/sbin/mosquitto", "-c", str(conf)],
                                        preexec_fn=die_with_test)
        until("the broker listens", self.listening)

    def listening(self):
        try:
            socket.create_connection(("127.0.0.1", self.ws_port), timeout=1).close()
            return True
        except OSError:
            return False

    def stop(self):
        self.process.kill()
        self.process.wait()


class StaticSite:
    """A plain web server for a folder, as any host of the copied pages would be."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class RemotePages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        root = Path(cls.root.name)
        cls.addClassCleanup(cls.root.cleanup)
        export = root / "export"
        done = subprocess.run([ZORVAT_D, "--export-pages", str(export)], capture_output=True,
                              text=True, timeout=30, env=dict(os.environ,
                                                              QT_QPA_PLATFORM="offscreen"))
        if done.returncode != 0:
            raise AssertionError("--export-pages: %s" % done.stderr)
        cls.broker = Broker(root)
        cls.addClassCleanup(cls.broker.stop)
        cls.program = Program(root, PROGRAM, SIM, "\n[MQTT]\nZapnuto=1\nServer=127.0.0.1\n"
                              "Port=%d\nTema=%s\n" % (cls.broker.port, TOPIC))
        cls.addClassCleanup(cls.program.stop)
        # Typed before any page opens: the pages get them from the retained board.
        cls.program.ask("team " + TEAM)
        cls.program.ask("moving " + MOVING)
        cls.site = StaticSite(export)
        cls.addClassCleanup(cls.site.stop)
        cls.query = "?" + urllib.parse.urlencode(
            {"mqtt": "ws://127.0.0.1:%d" % cls.broker.ws_port, "topic": TOPIC})
        cls.browser = Browser({name: ("%s/%s.html%s" % (cls.site.base, name, cls.query), w, h)
                               for name, (w, h) in FRAMES.items()}, root)
        cls.addClassCleanup(cls.browser.quit)

    def shows(self, page, element_id, wanted):
        until("%s #%s shows %r" % (page, element_id, wanted),
              lambda: self.browser.text(page, element_id) == wanted)

    def marker_shown(self, page):
        return self.browser.run(page, "return !document.getElementById('offline').hidden")

    def test_pages_follow_the_broker(self):
        p, b = self.program, self.browser
        with self.subTest("the index links to the copies and carries the broker on"):
            links = b.run("index", """return [...document.querySelectorAll('a.page')]
                .map(a => a.href)""")
            self.assertEqual(links, ["%s/%s.html%s" % (self.site.base, page, self.query)
                                     for page in ("tabule", "overlay", "vysledky")])
            self.assertEqual(b.run("index", """return [...document.querySelectorAll('li')]
                .filter(e => !e.hidden).length"""), 3)

        with self.subTest("typed texts come retained through the broker, shown as text"):
            self.shows("tabule", "team", TEAM)
            self.shows("overlay", "team", TEAM)
            self.shows("tabule", "stripText", MOVING)
            for page in ("tabule", "overlay", "vysledky"):
                self.assertEqual(b.run(page, """
                    return [window.injected || 0,
                            document.querySelectorAll('b, img, body script:not([src])').length]"""),
                                 [0, 0], page)
            for page in ("tabule", "vysledky"):
                self.assertFalse(self.marker_shown(page), page)

        with self.subTest("the team name is laid out in the board's font and fits"):
            until("the board's font", lambda: b.run("tabule", "return document.fonts.check("
                                                    "BoardLayout.fontOf(10))"))
            until("the team name fits", lambda: b.run("tabule", """
                const t = document.getElementById('team');
                return t.scrollWidth <= t.clientWidth"""))

        with self.subTest("the running time is drawn from the start's anchor"):
            p.device("AA", "AB")
            until("the START banner", lambda: b.text("tabule", "banner") == "START")
            until("the running time", lambda: b.text("overlay", "time"))
            # Both read at known wall-clock instants on the same machine: the page's time may
            # differ from the program's by what passed between the readings, plus a frame each,
            # the cut digit and the latency of the fastest message through the broker (its
            # clock estimate), tens of milliseconds on a busy machine.
            for _ in range(5):
                gap, shown = running_time_gap_ms(p, b)
                self.assertLessEqual(gap, 100, shown)

        with self.subTest("a split shows on the board as the program wrote it"):
            p.ask("space")
            row = until("the split in the program", lambda: p.state()["board"]["rows"][0]["time"])
            self.shows("tabule", "time0", row)
            caption = p.state()["board"]["rows"][0]["caption"]
            self.shows("tabule", "caption0", caption)

        with self.subTest("the results list, newest first"):
            before = p.results()
            p.device(*FINALS)
            listed = until("two new results", lambda: (r := p.results()) and
                           len(r) == len(before) + 2 and r)
            self.shows("vysledky", "results", "".join(
                "%d.%s" % (n, text) for n, text in reversed(list(enumerate(listed, 1)))))
            self.shows("overlay", "finals", "".join(listed[len(before):]))

        with self.subTest("the program gone, the pages say so"):
            p.stop()
            for page in ("tabule", "vysledky"):
                until("%s shows the disconnect marker" % page,
                      lambda: self.marker_shown(page))
            self.shows("vysledky", "offline", "Odpojeno, připojuji znovu…")
            # What was shown stays.
            self.assertEqual(b.text("tabule", "team"), TEAM)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
