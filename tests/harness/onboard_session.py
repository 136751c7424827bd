"""The on-screen keyboard onboard on a private test desktop, set up as a school would set it up
for an interactive whiteboard: shown by itself when an editable box takes the focus, and docked
along the bottom of the screen, where it takes its strip out of the work area.

Inside an X11Session (Xvfb, session bus, openbox) it starts, in this order:
  - the desktop's settings in a key file in the session's own configuration folder (GSettings'
    keyfile backend: it needs no dconf service, and nothing outside the session is read or
    written), with the two settings of onboard a school sets, and the desktop's accessibility
    on, which onboard's showing itself needs and Qt's bridge follows;
  - the AT-SPI bus (accessibility_bus.py);
  - onboard as installed, through onboard_launcher.py, which reports where its keys are.
Everything is stopped with the session. If onboard is missing or ends, what it printed is
raised as the reason.

    with X11Session() as x, OnboardSession(x) as keyboard:
        ...
        keys = keyboard.wait_shown_still()
        keyboard.tap("7")
"""

import json
import os
import shutil
import subprocess
import time

from harness import accessibility_bus

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "onboard_launcher.py")
STARTUP_TIMEOUT = 30.0
KEYBOARD_TIMEOUT = 10.0
# Onboard slides for about 0.3 s when it shows itself; its keys are taken as still once their
# rectangles on the screen have not changed for longer than that.
STILL_FOR = 0.5
POLL_INTERVAL = 0.02

# What a school sets, as `gsettings set SCHEMA KEY VALUE`.
SCHOOL_SETTINGS = [
    ("org.onboard.auto-show", "enabled", "true"),
    ("org.onboard.window", "docking-enabled", "true"),
]
DESKTOP_ACCESSIBILITY = ("org.gnome.desktop.interface", "toolkit-accessibility", "true")


class OnboardSession:
    def __init__(self, x11):
        self.x = x11
        self.keys_path = None
        self.process = None

    def __enter__(self):
        if not shutil.which("onboard"):
            raise RuntimeError("onboard is not installed (Debian package onboard)")
        self.x.env["GSETTINGS_BACKEND"] = "keyfile"
        for setting in SCHOOL_SETTINGS + [DESKTOP_ACCESSIBILITY]:
            self.x.run(["gsettings", "set", *setting])
        accessibility_bus.start(self.x)
        self.keys_path = os.path.join(self.x.scratch, "onboard-keys.json")
        self.process = self.x.start(["/usr/bin/python3", LAUNCHER, self.keys_path],
                                    stdout=subprocess.DEVNULL, stderr=self.x.log("onboard.log"))
        self.x.wait_until(lambda: self.alive() and os.path.exists(self.keys_path),
                          "onboard reports its keys", timeout=STARTUP_TIMEOUT)
        return self

    def __exit__(self, *exc):
        return False  # the X11Session stops what was started in it

    def alive(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"onboard ended ({self.process.returncode}): "
                               + self.x.tail("onboard.log"))
        return True

    def keys(self):
        """Each key shown, by its label, as (left, top, width, height) on the screen; empty
        while the keyboard is hidden."""
        with open(self.keys_path, encoding="utf-8") as report:
            return {label: tuple(rect) for label, rect in json.load(report)["keys"].items()}

    def window(self):
        """Onboard's window, or None while it is not mapped."""
        return self.x.mapped_window("Onboard")

    def wait_hidden(self, what):
        self.x.wait_until(lambda: self.alive() and not self.keys() and not self.window(), what,
                          timeout=KEYBOARD_TIMEOUT)

    def wait_shown_still(self, what="onboard is shown and still"):
        """Waits until the keyboard is shown and has stopped sliding; gives its keys."""
        seen = {"keys": None, "since": None}

        def still():
            keys = self.alive() and self.window() and self.keys()
            now = time.monotonic()
            if keys != seen["keys"]:
                seen.update(keys=keys, since=now)
                return None
            return keys if keys and now - seen["since"] >= STILL_FOR else None

        return self.x.wait_until(still, what, timeout=KEYBOARD_TIMEOUT)

    def tap(self, label):
        """Clicks the middle of a key of the keyboard as it stands, which must be still."""
        keys = self.wait_shown_still(f"onboard is still before the tap on {label!r}")
        if label not in keys:
            raise LookupError(f"onboard shows no key {label!r}; it shows {sorted(keys)}")
        left, top, width, height = keys[label]
        self.x.run(["xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                    "click", "1"])
