"""Runs the on-screen keyboard onboard as installed, and keeps a file that says where its keys
are on the screen, so that a test can tap them.

Usage: onboard_launcher.py KEYS_FILE [onboard's own options...]

Onboard draws its keys itself, from an SVG layout fitted to its window, and shows them to
nothing else: its window has no accessible children, and no other program can tell where a key
lies. This launcher starts onboard's own application object in this process and, every few
milliseconds, asks onboard's layout where each key of the layer shown is (the rectangles onboard
itself draws and hit-tests with), adds the window's origin on the screen, and rewrites KEYS_FILE
as JSON when anything moved: {"keys": {label: [left, top, width, height], ...}} in root
coordinates, with no keys while the keyboard is hidden. Onboard itself runs unchanged.
"""

import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib  # noqa: E402

from Onboard.OnboardGtk import OnboardGtk  # noqa: E402

REPORT_INTERVAL_MS = 20

_onboard = []  # the one application object, once onboard has made it
_last = [None]


def _key_rects():
    if not _onboard or not getattr(_onboard[0], "keyboard_widget", None):
        return {}
    widget = _onboard[0].keyboard_widget
    window = widget.get_window()
    layout = _onboard[0].keyboard.layout
    if window is None or layout is None or not widget.is_visible():
        return {}
    _, left, top = window.get_origin()
    keys = {}
    for key in layout.iter_visible_items():
        if not getattr(key, "is_key", lambda: False)():
            continue
        label = key.get_label()
        rect = key.get_canvas_rect()
        if label and label not in keys:
            keys[label] = [round(left + rect.x), round(top + rect.y), round(rect.w),
                           round(rect.h)]
    return keys


def _report(path):
    report = {"keys": _key_rects()}
    if report != _last[0]:
        _last[0] = report
        scratch = path + ".new"
        with open(scratch, "w", encoding="utf-8") as out:
            json.dump(report, out, ensure_ascii=False)
        os.replace(scratch, path)
    return True


def main():
    path = sys.argv.pop(1)
    original_init = OnboardGtk.init

    def init(self):
        _onboard.append(self)
        original_init(self)

    OnboardGtk.init = init
    GLib.timeout_add(REPORT_INTERVAL_MS, _report, path)
    OnboardGtk()  # runs onboard's main loop until it is stopped


if __name__ == "__main__":
    main()
