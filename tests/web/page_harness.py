# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests of the pages share: the program child on zorvat-sim's pseudo-terminal
with its web server on, one headless Chromium showing pages side by side, and polling with a
deadline."""

import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WAIT_S = 10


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


def running_time_gap_ms(program, browser):
    """How far the overlay's running time is from the program's, both read at known wall-clock
    instants: what passed between the readings is allowed for. Also the two texts, to show."""
    clock = program.ask("clock", "CLOCK").split(" ")
    program_at, program_ms = int(clock[0]), seconds_text_ms(clock[1])
    page_text, page_at = browser.run("overlay", """
        return [document.getElementById('time').textContent, Date.now()]""")
    gap = abs(seconds_text_ms(page_text) - (program_ms + page_at - program_at))
    return gap, "page %s, program %s" % (page_text, clock[1])


class Program:
    """The program child with the simulated device and the web server on, kept for the run;
    settings adds sections to its kq.ini."""

    def __init__(self, root, program, sim, settings=""):
        self.sim = self.program = None
        try:
            self.start(root, program, sim, settings)
        except BaseException:
            self.stop()
            raise

    def start(self, root, program, sim, settings):
        ports = root / "ports"
        ports.mkdir()
        self.port = free_port()
        folder = root / "program"
        folder.mkdir()
        # The program reads kq.ini beside its executable: a copy of it gets one of its own.
        binary = folder / "zorvat-d"
        shutil.copy2(program, binary)
        (folder / "kq.ini").write_text("[Cas]\nTyp=458\n\n[Web]\nZapnuto=1\nPort=%d\nJenMistni=1\n"
                                       % self.port + settings)
        self.sim = subprocess.Popen(
            [sim, "--firmware", "458", "--mode", "52", "--link", str(ports / "com1")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, preexec_fn=die_with_test)
        if not self.sim.stdout.readline().startswith("PTY "):
            raise AssertionError("the simulator made no port")
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZORVAT_PORTS=str(ports),
                        ZORVAT_DATA=str(root / "data"), ZORVAT_TEST_PORT="COM1", HOME=str(root))
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.binary = binary
        self.base = "http://127.0.0.1:%d" % self.port
        self.start_program()

    def start_program(self):
        self.program = subprocess.Popen([str(self.binary)], cwd=self.binary.parent, env=self.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        preexec_fn=die_with_test)
        self.line("READY")
        until("the web server answers", self.state)

    def end_program(self):
        self.program.kill()
        self.program.wait()
        self.program.stdin.close()
        self.program.stdout.close()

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
    """One headless Chromium showing pages side by side, each in a frame of its own (all
    visible, so none is throttled as a background tab would be). frames: name -> (url, width,
    height)."""

    def __init__(self, frames, folder):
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
        html = "".join(
            '<iframe name="%s" src="%s" width="%d" height="%d" style="border:0"></iframe>'
            % (name, url, w, h) for name, (url, w, h) in frames.items())
        # A local file: a page of no origin (data:) may not reach a loopback address.
        host = folder / "pages.html"
        host.write_text("<!DOCTYPE html><body style='margin:0'>" + html)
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
