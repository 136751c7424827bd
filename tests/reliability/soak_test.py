"""Five minutes and more of random real input on the real Project1 under Xvfb + openbox: typing,
Tab, clicks on Check, Clear, Back, the menu, close boxes and boxes, across all eight windows,
ending with "Выход". The program must survive it, end with code 0, and hold no more resident
memory at the end than a few MB above where it settled after start-up.

Usage: soak_test.py PATH_TO_PROJECT1
Environment: DRILL_SOAK_SEED (default: random, printed), DRILL_SOAK_SECONDS (default 300).
"""

import os
import random
import re
import subprocess
import sys
import tempfile
import time
import unittest

from harness.project1_driver import (PAGES, MENU_ITEM_CENTRES, Project1Driver,
                                     answer_box_centre, button_centre)
from harness.x11_session import DEFAULT_SCREEN, X11Session

PROGRAM = None
SECONDS = float(os.environ.get("DRILL_SOAK_SECONDS", "300"))
MAX_ACTIONS = 50000
# The settled memory may move this much; a leak per action would be far more.
# Random clicks on title bars may maximise a window for a while. Its frame buffer then grows to
# the screen's size, and after the window is put back the C library keeps that much heap for
# reuse rather than handing it back: one screen-sized frame is allowed on top of the slack.
MEMORY_SLACK_KIB = 4096
SCREEN_WIDTH, SCREEN_HEIGHT = (int(n) for n in DEFAULT_SCREEN.split("x")[:2])
SCREEN_FRAME_KIB = SCREEN_WIDTH * SCREEN_HEIGHT * 4 // 1024
# Keys that only ever reach the program; none of them is an openbox binding.
KEYS = ["Tab", "shift+Tab", "Return", "space", "BackSpace", "Delete", "Left", "Right", "Up",
        "Down", "Home", "End", "Escape", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z",
        "shift+Home", "KP_Enter", "alt+2", "alt+5", "alt+9"]
TEXTS = ["10", "6", "14", "42", "7", "81", "0", "-1", " 5", "05", "999999", "abc", "Ж", "щё",
         "12 12", "+3"]


def memory(pid):
    """VmRSS and its parts from /proc/PID/status, in KiB."""
    with open(f"/proc/{pid}/status") as status:
        fields = dict(re.findall(r"^(VmRSS|RssAnon|RssFile|RssShmem):\s+(\d+)", status.read(),
                                 re.MULTILINE))
    return {name: int(value) for name, value in fields.items()}


def settled_rss(pid, alive):
    """Samples VmRSS until two readings a second apart agree within 64 KiB."""
    previous = memory(pid)["VmRSS"]
    for _ in range(20):
        time.sleep(1.0)
        alive()
        current = memory(pid)["VmRSS"]
        if abs(current - previous) <= 64:
            return current
        previous = current
    return previous


class Soak:
    def __init__(self, drill, rng):
        self.drill = drill
        self.x = drill.x
        self.rng = rng
        self.counts = {}

    def mapped_pages(self):
        """Pages the window manager has on screen now, in one call: hidden pages are withdrawn
        and so not in its client list."""
        for _ in range(5):
            # A window withdrawn while wmctrl reads it makes wmctrl fail; ask again.
            listing = subprocess.run(["wmctrl", "-l"], env=self.x.env, capture_output=True,
                                     text=True, timeout=10)
            if listing.returncode == 0:
                break
            print(f"mapped_pages: wmctrl -l failed ({listing.returncode}: "
                  f"{listing.stderr.strip()}); asking again", flush=True)
        managed = {}
        for line in listing.stdout.splitlines():
            fields = line.split(None, 3)
            if len(fields) == 4 and fields[3] in PAGES:
                managed[fields[3]] = int(fields[0], 16)
        return sorted(managed.items())

    def one_action(self):
        kind = self.rng.choices(
            ["type", "key", "button", "box", "menu key", "menu click", "close box", "activate",
             "right click"],
            weights=[20, 25, 20, 12, 5, 5, 4, 6, 1])[0]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        drill = self.drill
        if kind == "type":
            drill.type(self.rng.choice(TEXTS))
        elif kind == "key":
            drill.key(self.rng.choice(KEYS))
        elif kind in ("button", "box", "activate", "right click"):
            page, window = self.rng.choice(self.mapped_pages())
            if kind == "button":
                centre = button_centre(page, self.rng.choice(["check", "clear", "back"]))
                if centre:
                    drill.click(window, centre)
            elif kind == "box":
                drill.click(window, answer_box_centre(page, self.rng.randint(1, 8)))
            elif kind == "right click":
                x, y = answer_box_centre(page, self.rng.randint(1, 8))
                self.x.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
                            "click", "3"])
            else:
                drill.activate(window)
        elif kind == "menu key":
            drill.activate(drill.form1)
            drill.key(f"alt+{self.rng.randint(2, 9)}")
        elif kind == "menu click":
            drill.activate(drill.form1)
            drill.click(drill.form1, self.rng.choice(MENU_ITEM_CENTRES))
        elif kind == "close box":
            pages = [(p, w) for p, w in self.mapped_pages() if p != "Form1"]
            if pages:
                left, top, width, _ = self.x.outer_geometry(self.rng.choice(pages)[1])
                self.x.run(["xdotool", "mousemove", str(left + width - 11), str(top + 10),
                            "click", "1"])
                # Past the window manager's double-click time, so that the next click on a
                # title bar left under the pointer is not taken as a double click (maximise).
                time.sleep(0.3)
        time.sleep(0.005)


class SoakUnderWindowManager(unittest.TestCase):
    def test_random_real_input_for_five_minutes(self):
        seed = int(os.environ.get("DRILL_SOAK_SEED", random.randrange(1 << 32)))
        print(f"\nsoak seed {seed} (DRILL_SOAK_SEED={seed} repeats this run), {SECONDS:.0f} s, "
              f"at most {MAX_ACTIONS} actions", flush=True)
        with tempfile.TemporaryFile("w+") as stderr, X11Session() as x:
            drill = Project1Driver(x, [PROGRAM])
            drill.process = x.start([PROGRAM], stderr=stderr)
            drill.form1 = x.wait_until(lambda: drill.alive() and x.mapped_window("Form1"),
                                       "Form1 is mapped")
            drill.wait_active(drill.form1, "Form1 is active")
            pid = drill.process.pid
            started = memory(pid)["VmRSS"]

            # Every window shown and every picture decoded once, as the soak will make them.
            for page in PAGES:
                window = drill.open_page(page)
                drill.answer_page(page, window, (1,))
                drill.click(window, button_centre(page, "check"))
            baseline = settled_rss(pid, drill.alive)
            print(f"VmRSS after start-up {started} KiB, settled with every page shown "
                  f"{baseline} KiB ({memory(pid)})", flush=True)

            soak = Soak(drill, random.Random(seed))
            begun = time.monotonic()
            actions = 0
            peak = baseline
            while time.monotonic() - begun < SECONDS and actions < MAX_ACTIONS:
                soak.one_action()
                actions += 1
                if actions % 100 == 0:
                    drill.alive()
                    peak = max(peak, memory(pid)["VmRSS"])
                if actions % 2000 == 0:
                    print(f"  {actions} actions, {time.monotonic() - begun:.0f} s, "
                          f"VmRSS {memory(pid)['VmRSS']} KiB", flush=True)
            elapsed = time.monotonic() - begun
            drill.alive()

            # Random clicks on title bars may have maximised a window, and a bigger window
            # has a bigger shared-memory buffer; put every window back as it was measured.
            for page in PAGES:
                window = drill.open_page(page)
                x.run(["wmctrl", "-i", "-r", str(window), "-b",
                       "remove,maximized_vert,maximized_horz"])
            final = settled_rss(pid, drill.alive)
            breakdown = memory(pid)
            exit_code = drill.quit_through_menu()
            stderr.seek(0)
            messages = stderr.read()

        print(f"{actions} actions in {elapsed:.0f} s: " +
              ", ".join(f"{k} {v}" for k, v in sorted(soak.counts.items())))
        print(f"VmRSS settled {baseline} KiB, peak {peak} KiB, at the end {final} KiB "
              f"({final - baseline:+d} KiB; {breakdown}); exit code {exit_code}")
        print(f"stderr: {len(messages.splitlines())} lines" +
              (":\n" + messages[-2000:] if messages else ""))
        self.assertGreaterEqual(elapsed, min(SECONDS, 300.0) - 1.0)
        self.assertEqual(exit_code, 0)
        self.assertLessEqual(final - baseline, MEMORY_SLACK_KIB + SCREEN_FRAME_KIB)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
