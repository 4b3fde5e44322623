#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages in a real browser: headless Chromium shows /tabule, /overlay and /vysledky of the
running program, whose device is zorvat-sim on a pseudo-terminal; the checks compare what the
pages show with what the program shows.

Usage: pages_browser_test.py PROGRAM_CHILD ZORVAT_SIM
"""

import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PROGRAM, SIM = (os.path.abspath(a) for a in sys.argv[1:3])
WAIT_S = 10
TEAM = 'SDH <b>Horní</b> & "Dolní" <script>window.injected=1</script>'
MOVING = "<img src=x onerror=\"window.injected=2\">Vítejte na soutěži"
# Firmware 4.58, two tracks; tracks 1 and 2 are channel codes 2 and 5.
FINALS = ["BA 02 01 23 45", "BA 05 01 56 78"]


def die_with_test():
    # A test killed outright must not leave the program or the simulator behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def until(what, check, timeout_s=WAIT_S):
    """Polls check() until it gives something true; fails with what and the last value."""
    deadline = time.monotonic() + timeout_s
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("%s: still %r after %.0f s" % (what, value, timeout_s))
        time.sleep(0.02)


def seconds_text_ms(text):
    whole, fraction = text.strip().split(",")
    return int(whole) * 1000 + int(fraction.ljust(3, "0"))


class Program:
    """The program child with the simulated device and the web server on, kept for the run."""

    def __init__(self, root):
        self.sim = self.program = None
        try:
            self.start(root)
        except BaseException:
            self.stop()
            raise

    def start(self, root):
        ports = root / "ports"
        ports.mkdir()
        self.port = free_port()
        folder = root / "program"
        folder.mkdir()
        # The program reads kq.ini beside its executable: a copy of it gets one of its own.
        binary = folder / "zorvat-d"
        shutil.copy2(PROGRAM, binary)
        (folder / "kq.ini").write_text("[Cas]\nTyp=458\n\n[Web]\nZapnuto=1\nPort=%d\nJenMistni=1\n"
                                       % self.port)
        self.sim = subprocess.Popen(
            [SIM, "--firmware", "458", "--mode", "52", "--link", str(ports / "com1")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, preexec_fn=die_with_test)
        if not self.sim.stdout.readline().startswith("PTY "):
            raise AssertionError("the simulator made no port")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZORVAT_PORTS=str(ports),
                   ZORVAT_DATA=str(root / "data"), ZORVAT_TEST_PORT="COM1", HOME=str(root))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.program = subprocess.Popen([str(binary)], cwd=folder, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True,
                                        preexec_fn=die_with_test)
        self.line("READY")
        self.base = "http://127.0.0.1:%d" % self.port
        until("the web server answers", self.state)

    def line(self, prefix):
        while True:
            line = self.program.stdout.readline()
            if not line:
                raise AssertionError("the program ended before '%s'" % prefix)
            if line.startswith(prefix):
                return line[len(prefix):].strip()

    def ask(self, request, answer="OK"):
        self.program.stdin.write(request + "\n")
        self.program.stdin.flush()
        return self.line(answer)

    def results(self):
        text = self.ask("list", "LIST")
        return text.split("|") if text else []

    def device(self, *lines):
        self.sim.stdin.write("".join(line + "\n" for line in lines))
        self.sim.stdin.flush()

    def state(self):
        try:
            with urllib.request.urlopen(self.base + "/stav.json", timeout=2) as reply:
                return json.load(reply)
        except OSError:
            return None

    def stop(self):
        for proc in (self.program, self.sim):
            if proc is None:
                continue
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


class Browser:
    """One headless Chromium showing the three pages side by side, each in a frame of its own
    (all visible, so none is throttled as a background tab would be)."""

    FRAMES = {"tabule": (960, 540), "overlay": (1920, 1080), "vysledky": (412, 800)}

    def __init__(self, base, folder):
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--hide-scrollbars"):
            options.add_argument(argument)
        options.binary_location = "/usr/bin/chromium"
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_page_load_timeout(WAIT_S)
        self.driver.set_script_timeout(WAIT_S)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 3400, "height": 1200, "deviceScaleFactor": 1, "mobile": False})
        frames = "".join(
            '<iframe name="%s" src="%s/%s" width="%d" height="%d" style="border:0"></iframe>'
            % (name, base, name, w, h) for name, (w, h) in self.FRAMES.items())
        # A local file: a page of no origin (data:) may not reach a loopback address.
        host = folder / "pages.html"
        host.write_text("<!DOCTYPE html><body style='margin:0'>" + frames)
        self.driver.get(host.as_uri())

    def run(self, page, script):
        self.driver.switch_to.default_content()
        self.driver.switch_to.frame(page)
        return self.driver.execute_script(script)

    def text(self, page, element_id):
        """The element's text, or None while it is hidden or missing."""
        return self.run(page, """
            const e = document.getElementById(%s);
            return e && !e.closest('[hidden]') ? e.textContent : null;""" % json.dumps(element_id))

    def quit(self):
        self.driver.quit()


class PagesInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        cls.program = Program(Path(cls.root.name))
        cls.browser = Browser(cls.program.base, Path(cls.root.name))
        cls.addClassCleanup(cls.root.cleanup)
        cls.addClassCleanup(cls.program.stop)
        cls.addClassCleanup(cls.browser.quit)

    def shows(self, page, element_id, wanted):
        until("%s #%s shows %r" % (page, element_id, wanted),
              lambda: self.browser.text(page, element_id) == wanted)

    def test_pages(self):
        p, b = self.program, self.browser
        with self.subTest("typed texts are shown as text, never as markup"):
            p.ask("team " + TEAM)
            p.ask("moving " + MOVING)
            for page, element in (("tabule", "team"), ("overlay", "team")):
                self.shows(page, element, TEAM)
            self.shows("tabule", "stripText", MOVING)
            for page in Browser.FRAMES:
                self.assertEqual(b.run(page, """
                    return [window.injected || 0,
                            document.querySelectorAll('b, img, body script:not([src])').length]"""),
                                 [0, 0], page)

        with self.subTest("the start shows the banner and the running clock"):
            p.device("AA", "AB")
            until("the START banner", lambda: b.text("tabule", "banner") == "START")
            first = seconds_text_ms(until("the running time", lambda: b.text("overlay", "time")))
            later = seconds_text_ms(until("the running time advances", lambda: (
                t := b.text("overlay", "time")) and seconds_text_ms(t) >= first + 200 and t))
            self.assertGreater(later, first)
            # Both read at known wall-clock instants: the page's time may differ from the
            # program's by what passed between the readings, plus a frame each and the cut digit.
            for _ in range(5):
                clock = p.ask("clock", "CLOCK").split(" ")
                program_at, program_ms = int(clock[0]), seconds_text_ms(clock[1])
                page_text, page_at = b.run("overlay", """
                    return [document.getElementById('time').textContent, Date.now()]""")
                expected = program_ms + (page_at - program_at)
                self.assertLessEqual(abs(seconds_text_ms(page_text) - expected), 50,
                                     "page %s, program %s" % (page_text, clock[1]))

        with self.subTest("a split shows on the board and the overlay as the program wrote it"):
            p.ask("space")
            row = until("the split in the feed", lambda: p.state()["board"]["rows"][0]["time"])
            self.shows("tabule", "time0", row)
            until("the overlay's split", lambda: row in (b.text("overlay", "splits") or ""))

        with self.subTest("final times stay on the overlay; the list shows newest first"):
            before = p.results()
            p.device(*FINALS)
            listed = until("two new results", lambda: (r := p.results()) and
                           len(r) == len(before) + 2 and r)
            self.shows("vysledky", "results", "".join(
                "%d%s" % (n, text) for n, text in reversed(list(enumerate(listed, 1)))))
            self.shows("overlay", "finals", "".join(listed[len(before):]))
            self.assertIsNone(b.text("overlay", "time"))
            time.sleep(0.3)
            self.assertEqual(b.text("overlay", "finals"), "".join(listed[len(before):]))

        with self.subTest("a deleted result goes from the list at once"):
            p.ask("delete 1")
            remaining = p.results()
            self.assertEqual(len(remaining), len(listed) - 1)
            self.shows("vysledky", "results", "".join(
                "%d%s" % (n, text) for n, text in reversed(list(enumerate(remaining, 1)))))

        with self.subTest("the reset clears the board's rows and the overlay's final time"):
            p.device("AA")
            self.shows("tabule", "time0", "")
            until("the overlay's final time goes", lambda: b.text("overlay", "finals") is None)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
