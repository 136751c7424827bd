"""The screen reader Orca on a private test desktop, and what it says.

Inside an X11Session (Xvfb, session bus, openbox) it starts, in this order:
  - the AT-SPI bus (accessibility_bus.py);
  - Orca (orca_launcher.py), with its preferences in the session's scratch folder and its
    speech written to a log, ready once it logs that it is starting its event loop (its own
    words, not the spoken "Screen reader on.", which follows the locale).
Everything is stopped with the session. Programs started with program_env() expose themselves
to AT-SPI (Qt's QT_LINUX_ACCESSIBILITY_ALWAYS_ON), as they would with a screen reader running.

What Orca says is read from its log as a list of utterances; a test marks the list before a
key press and looks at what was said after the mark.

    with X11Session() as x, OrcaSession(x) as orca:
        x.start([program], env=orca.program_env())
        mark = orca.mark()
        x.run(["xdotool", "key", "Tab"])
        orca.wait_said(lambda said: "Оценка" in " ".join(said), "the score box is read", mark)
"""

import os
import re
import subprocess
import sys
import time

from harness import accessibility_bus

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
STARTUP_TIMEOUT = 30.0
SPEECH_TIMEOUT = 10.0
POLL_INTERVAL = 0.05
# Logged once Orca has registered for the desktop's events, just before its event loop starts.
READY = "ORCA: Starting ATSPI registry."

# "12:00:00.123456 - SPEECH OUTPUT: 'text'{'established': False}"; a key's echo has a space
# before the voice.
_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?\s*$")


class OrcaSession:
    def __init__(self, x11, log_level="all"):
        """log_level as orca_launcher.py takes it: "all", or "info" for Orca's ordinary pace."""
        self.x = x11
        self.log_path = None
        self.log_level = log_level

    def __enter__(self):
        scratch = self.x.scratch
        env = self.x.env
        env["XDG_DATA_HOME"] = os.path.join(scratch, "data")
        # Desktop settings in memory: nothing is written, and no dconf service is started.
        env["GSETTINGS_BACKEND"] = "memory"
        accessibility_bus.start(self.x)
        self._start_orca(scratch)
        return self

    def __exit__(self, *exc):
        return False  # the X11Session stops what was started in it

    def program_env(self):
        return dict(self.x.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    # What was said.

    def said(self):
        """Every utterance so far, oldest first; key echoes ("tab ", "space ") included."""
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
        return [m.group(1) for m in map(_UTTERANCE.search, lines) if m]

    def mark(self):
        return len(self.said())

    def said_since(self, mark):
        return self.said()[mark:]

    def wait_said(self, predicate, what, since, timeout=SPEECH_TIMEOUT):
        """Waits until the utterances after the mark satisfy predicate, then until Orca has
        been quiet for a moment (an utterance often comes in several parts); returns them."""
        try:
            self.x.wait_until(lambda: predicate(self.said_since(since)), what, timeout)
        except TimeoutError as error:
            raise TimeoutError(f"{error}; Orca said {self.said_since(since)}") from None
        return self.wait_quiet(since)

    def wait_quiet(self, since, quiet=0.5, timeout=SPEECH_TIMEOUT):
        count, calm_from = -1, None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            said = self.said_since(since)
            now = time.monotonic()
            if len(said) != count:
                count, calm_from = len(said), now
            elif now - calm_from >= quiet:
                return said
            time.sleep(POLL_INTERVAL)
        raise TimeoutError(f"Orca did not fall quiet within {timeout} s")

    # Start-up.

    def _start_orca(self, scratch):
        preferences = os.path.join(scratch, "orca")
        os.mkdir(preferences)
        self.log_path = os.path.join(scratch, "orca.log")
        open(self.log_path, "w").close()
        orca = self.x.start(["/usr/bin/python3", LAUNCHER, preferences, self.log_path,
                             self.log_level],
                            stdout=subprocess.DEVNULL, stderr=self.x.log("orca.out"))

        def started():
            if orca.poll() is not None:
                raise RuntimeError(f"Orca exited ({orca.returncode}): " + self.x.tail("orca.out"))
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return READY in log.read()

        self.x.wait_until(started, "Orca is listening", timeout=STARTUP_TIMEOUT)


if __name__ == "__main__":
    sys.exit("a helper for the accessibility tests; see its docstring")
