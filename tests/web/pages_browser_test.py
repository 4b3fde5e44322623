#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages in a real browser: headless Chromium shows /tabule, /overlay and /vysledky of the
running program, whose device is zorvat-sim on a pseudo-terminal; the checks compare what the
pages show with what the program shows.

Usage: pages_browser_test.py PROGRAM_CHILD ZORVAT_SIM
"""

import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

from page_harness import Browser, Program, running_time_gap_ms, seconds_text_ms, until

PROGRAM, SIM = (os.path.abspath(a) for a in sys.argv[1:3])
TEAM = 'SDH <b>Horní</b> & "Dolní" <script>window.injected=1</script>'
MOVING = "<img src=x onerror=\"window.injected=2\">Vítejte na soutěži"
# Firmware 4.58, two tracks; tracks 1 and 2 are channel codes 2 and 5.
FINALS = ["BA 02 01 23 45", "BA 05 01 56 78"]
FRAMES = {"tabule": (960, 540), "overlay": (1920, 1080), "vysledky": (412, 800)}


class PagesInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        cls.program = Program(Path(cls.root.name), PROGRAM, SIM)
        base = cls.program.base
        cls.browser = Browser({name: ("%s/%s" % (base, name), w, h)
                               for name, (w, h) in FRAMES.items()}, Path(cls.root.name))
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
            for page in FRAMES:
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
                gap, shown = running_time_gap_ms(p, b)
                self.assertLessEqual(gap, 50, shown)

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
                "%d.%s" % (n, text) for n, text in reversed(list(enumerate(listed, 1)))))
            self.shows("overlay", "finals", "".join(listed[len(before):]))
            self.assertIsNone(b.text("overlay", "time"))
            time.sleep(0.3)
            self.assertEqual(b.text("overlay", "finals"), "".join(listed[len(before):]))

        with self.subTest("a deleted result goes from the list at once"):
            p.ask("delete 1")
            remaining = p.results()
            self.assertEqual(len(remaining), len(listed) - 1)
            self.shows("vysledky", "results", "".join(
                "%d.%s" % (n, text) for n, text in reversed(list(enumerate(remaining, 1)))))

        with self.subTest("the reset clears the board's rows and the overlay's final time"):
            p.device("AA")
            self.shows("tabule", "time0", "")
            until("the overlay's final time goes", lambda: b.text("overlay", "finals") is None)

        with self.subTest("a board opened on a team lays it out in the board's font, fitting"):
            # Short enough for the largest team size: it has to shrink to fit the width.
            p.ask("team SDH Horní Dolní Lhota")
            self.shows("tabule", "team", "SDH Horní Dolní Lhota")
            b.run("tabule", "location.reload()")
            self.shows("tabule", "team", "SDH Horní Dolní Lhota")
            until("the board's font", lambda: b.run("tabule", "return document.fonts.check("
                                                    "BoardLayout.fontOf(10))"))
            until("the team name fits", lambda: b.run("tabule", """
                const t = document.getElementById('team');
                return t.scrollWidth <= t.clientWidth"""), timeout_s=3)

        with self.subTest("cut off, the pages say so and come back by themselves"):
            p.end_program()
            self.shows("tabule", "offline", "")
            self.shows("vysledky", "offline", "Odpojeno, připojuji znovu…")
            p.start_program()
            p.ask("team Znovu <i>tady</i>")
            self.shows("tabule", "team", "Znovu <i>tady</i>")
            for page in ("tabule", "vysledky"):
                until("%s's marker goes" % page, lambda: b.text(page, "offline") is None)
            # Killed, the program put its results back from the journal at the restart.
            self.assertEqual(p.results(), remaining)
            self.shows("vysledky", "results", "".join(
                "%d.%s" % (n, text) for n, text in reversed(list(enumerate(remaining, 1)))))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
