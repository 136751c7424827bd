"""Project1 on a real GNOME Shell on Wayland (headless, with its Xwayland), started as a GNOME
session starts a program: no platform chosen for Qt.

It must run through XWayland and behave there as designed (and natively on Wayland where the
user asks for it or no X server answers): every window at its designed outer
rectangle (moved only as far as the top bar needs), one switcher entry for the whole program,
«Назад» and the menu raising and focusing by pointer, minimising Form1 taking the open pages
along and restoring them at their places with Form1 in front, and «Выход» ending it with 0.

Usage: gnome_shell_test.py PATH_TO_PROJECT1
"""

import os
import sys
import time
from subprocess import TimeoutExpired

from harness import checks
from harness.design import OUTER_RECTANGLES
from harness.gnome_session import CompositorUnavailable, GnomeSession
from harness.project1_driver import MENU_ITEM_CENTRES, PAGES, button_centre

TIMEOUT = 15.0
SETTLE_TIMEOUT = 2.0


def moved_into(rectangle, area):
    """The rectangle moved just far enough to lie inside the area, keeping its size."""
    left, top, width, height = rectangle
    area_left, area_top, area_width, area_height = area
    left = max(area_left, min(left, area_left + area_width - width))
    top = max(area_top, min(top, area_top + area_height - height))
    return [left, top, width, height]


class Desktop:
    """The program's windows as GNOME Shell has them, and a pupil's pointer and keys."""

    def __init__(self, gnome, program):
        self.gnome = gnome
        self.program = program

    def alive(self):
        if self.program.poll() is not None:
            checks.fail(f"Project1 ended by itself with {self.program.returncode}")
        return True

    def wait(self, predicate, what):
        try:
            return self.gnome.wait_until(lambda: self.alive() and predicate(), what, TIMEOUT)
        except TimeoutError as error:
            checks.fail(f"{error}; the windows, bottom to top: {self.describe()}")

    def windows(self):
        return {w["title"]: w for w in self.gnome.windows() if w["title"] in PAGES}

    def describe(self):
        return "; ".join(f"{w['title']} {w['frame']}{' minimised' if w['minimized'] else ''}"
                         f"{' focused' if w['focused'] else ''}"
                         for w in self.gnome.windows())

    def in_front(self, title):
        """The window is focused and above every other window of the program that is shown."""
        shown = [w for w in self.gnome.windows() if w["title"] in PAGES and not w["minimized"]]
        return bool(shown) and shown[-1]["title"] == title and shown[-1]["focused"]

    def click_in(self, title, point):
        left, top = self.windows()[title]["client"][:2]
        self.gnome.click(left + point[0], top + point[1])

    def choose_from_menu(self, page):
        self.click_in("Form1", MENU_ITEM_CENTRES[PAGES.index(page)])


def check_places(desktop, work_area, what, titles=PAGES):
    """Where the windows come to rest: a window mapped again is a new window to GNOME 48, which
    has it without its frame for a few milliseconds (never painted so) until the process that
    draws the frames has made one."""
    def wrong_places():
        return {title: w["frame"] for title, w in desktop.windows().items()
                if title in titles
                and w["frame"] != moved_into(OUTER_RECTANGLES[title], work_area)}
    try:
        desktop.gnome.wait_until(lambda: not wrong_places(), what, SETTLE_TIMEOUT)
    except TimeoutError:
        checks.fail(f"{what}: outer rectangles not as designed within the work area "
                    f"{work_area}: {wrong_places()}")


def main():
    program_path = sys.argv[1]
    try:
        session = GnomeSession()
        gnome = session.__enter__()
    except CompositorUnavailable as error:
        checks.fail(f"GNOME Shell could not be started here, so nothing was tested: {error}")
    try:
        run(gnome, program_path)
    finally:
        session.close()
    print("Project1 on GNOME Shell runs through XWayland and keeps its design")


def unused_display():
    """A display number no X server on this machine is using or has locked."""
    for number in range(700, 1000):
        if not any(os.path.exists(path) for path in (f"/tmp/.X11-unix/X{number}",
                                                     f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no unused display number")


def check_platform_choices(gnome, program_path):
    """Where the user chose a platform, or no X server can be reached, the program runs
    natively on Wayland."""
    base = gnome.program_environment([program_path])
    without_display = {k: v for k, v in base.items() if k not in ("DISPLAY", "XAUTHORITY")}
    cases = [
        ("QT_QPA_PLATFORM=wayland", dict(base, QT_QPA_PLATFORM="wayland"), "wayland"),
        ("QT_QPA_PLATFORM=xcb", dict(base, QT_QPA_PLATFORM="xcb"), "x11"),
        ("no DISPLAY", without_display, "wayland"),
        ("a DISPLAY no server answers", dict(without_display, DISPLAY=unused_display()),
         "wayland"),
    ]
    for name, env, expected in cases:
        program = gnome.start([program_path], env=env, stderr=gnome.log("choice.log"))
        desktop = Desktop(gnome, program)
        form1 = desktop.wait(lambda: desktop.windows().get("Form1"), f"Form1 is shown ({name})")
        if form1["client_type"] != expected:
            checks.fail(f"with {name} Project1 ran on {form1['client_type']}, not {expected}")
        print(f"{name}: runs on {expected}")
        gnome.stop(program)
        gnome.wait_until(lambda: "Form1" not in desktop.windows(), f"Form1 has gone ({name})")


def run(gnome, program_path):
    check_platform_choices(gnome, program_path)
    started = time.monotonic()
    program = gnome.start([program_path], stderr=gnome.log("project1.log"))
    desktop = Desktop(gnome, program)
    form1 = desktop.wait(lambda: desktop.windows().get("Form1"), "Form1 is shown")
    print(f"Form1 shown {time.monotonic() - started:.2f} s after the start")
    if form1["client_type"] != "x11":
        checks.fail(f"Project1 chose Wayland under GNOME with an X server (DISPLAY "
                    f"{gnome.display}); it should run through XWayland")
    work_area = gnome.work_area()
    print(f"work area {work_area}")
    desktop.wait(lambda: desktop.in_front("Form1"), "Form1 is focused")
    check_places(desktop, work_area, "Form1 first shown", ["Form1"])

    # Each page is opened from the menu, which Form1 shows only while it is in front (the pages
    # cover its menu bar), and left by «Назад».
    for page in PAGES[1:]:
        desktop.choose_from_menu(page)
        desktop.wait(lambda: desktop.in_front(page), f"{page}, chosen from the menu, is in front")
        check_places(desktop, work_area, f"{page} first shown", [page])
        desktop.click_in(page, button_centre(page, "back"))
        desktop.wait(lambda: desktop.in_front("Form1"),
                     f"«Назад» clicked on {page} brings Form1 in front")
    check_places(desktop, work_area, "every page open")

    entries = gnome.switcher_entries()
    if entries != ["Form1"]:
        checks.fail(f"Alt+Tab should list the program once, as Form1; it lists {entries}")

    desktop.choose_from_menu("Form5")
    desktop.wait(lambda: desktop.in_front("Form5"),
                 "Form5, open behind, chosen from the menu comes in front")
    desktop.click_in("Form5", button_centre("Form5", "back"))
    desktop.wait(lambda: desktop.in_front("Form1"), "«Назад» brings Form1 in front again")

    # GNOME withdraws the pages rather than minimise them (they have no task-bar entry), so
    # they are gone from the list until they are mapped again, each taking the focus in turn.
    open_windows = set(desktop.windows())
    gnome.key("super", "h")
    desktop.wait(lambda: desktop.windows()["Form1"]["minimized"], "Super+H minimises Form1")
    desktop.wait(lambda: all(w["minimized"] for w in desktop.windows().values()),
                 "minimising Form1 takes the open pages along")
    gnome.activate("Form1")

    def all_back():
        windows = desktop.windows()
        return set(windows) == open_windows and not any(w["minimized"] for w in windows.values())
    desktop.wait(lambda: all_back() and desktop.in_front("Form1"),
                 "restoring Form1 brings the pages back with Form1 in front")
    check_places(desktop, work_area, "after minimising and restoring")

    # «Выход» from the keyboard: Alt enters the menu bar on its first item, Left wraps round to
    # the last.
    for key in ("alt", "left", "return"):
        gnome.key(key)
    try:
        code = program.wait(TIMEOUT)
    except TimeoutExpired:
        checks.fail("«Выход» did not end Project1")
    if code != 0:
        checks.fail(f"«Выход» ended Project1 with {code}, not 0")


if __name__ == "__main__":
    main()
