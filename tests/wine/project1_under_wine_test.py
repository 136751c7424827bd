"""The Windows program Project1.exe under wine, on a private Xvfb with openbox, driven with real
input from xdotool.

Usage: project1_under_wine_test.py PATH_TO_PROJECT1_EXE PATH_TO_WINDOW_RECT_PROBE_EXE

There is no accessibility bridge for a Windows program under wine, so what a box holds is read
through the clipboard, which wine shares with the X server: the box's text is selected, copied
with Ctrl+C and read with xclip. Frames are drawn by openbox, not by Windows, so the test checks
the rectangles the program asked Windows for (read inside wine by window_rect_probe.exe) and
only reports the ones openbox drew.

Every run makes a fresh wine prefix in a temporary folder through the project's wine wrapper
(harness.wine_prefix; with a home folder of its own, so nothing of the user's is touched) and
keeps one wineserver for the whole run.
"""

import dataclasses
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness.design import OUTER_RECTANGLES
from harness.screen_pixels import contrast, screen_pixels, text_contrast
from harness.wine_prefix import GRAPHICS_LIBRARIES, WinePrefix, loaded_libraries
from harness.x11_session import X11Session
from harness.project1_driver import (EXPECTED, PAGES, Project1Driver, answer_box_centre,
                                     button_centre, BOTTOM_ROW, EDIT_HEIGHT, client_offset)

PROGRAM = None
PROBE = None
SESSION = None
WINE = None

# The program's own entry in the task bar and the window switcher: a window titled from the
# program file's name, owning all eight pages.
ENTRY_TITLE = "Project1"
# Row 1's factor and multiplicand on Form1; its tab order runs down the eight factors first.
FORM1_ROW1 = ("2", "5")

# Wine's own bookkeeping, which changes whenever wine runs anything at all: its system folder,
# the temporary folders, and its own registry keys.
WINE_OWN_FILES = re.compile(r"^(windows|users/[^/]+/(Temp|AppData/Local/Temp))(/|$)")
WINE_OWN_KEYS = re.compile(r"^\[HKEY_(CURRENT_USER|LOCAL_MACHINE)\\Software\\Wine(\\|\])",
                           re.IGNORECASE)
STARTUP_TIMEOUT = 60.0
MODIFIERS = ["Alt_L", "Alt_R", "Control_L", "Control_R", "Shift_L", "Shift_R", "Super_L"]


@dataclasses.dataclass
class ProbeResult:
    """What window_rect_probe.exe printed, by kind of line."""
    rectangles: dict
    foreground: str
    iconic: list
    task_bar: list


class Wine(WinePrefix):
    """A fresh prefix in a temporary folder of this run's own, with one wineserver kept for
    the whole run, and what window_rect_probe.exe reads in it."""

    def __init__(self, session, dpi=96, system_colours=None):
        self.scratch = tempfile.mkdtemp(prefix="drill-wine-")
        super().__init__(session, self.scratch)
        started = time.monotonic()
        made = self.run(["cmd", "/c", "exit"], timeout=120)
        if made.returncode != 0:
            raise RuntimeError(f"no wine prefix: {made.stderr}")
        if dpi != 96:
            # The resolution Windows' display settings set ("Scale": 150 % is 144), written
            # before the server is kept, so that waiting for it to store the key can end.
            added = self.run(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                              "/t", "REG_DWORD", "/d", str(dpi), "/f"])
            if added.returncode != 0:
                raise RuntimeError(f"no resolution of {dpi} DPI: {added.stderr}")
            self.wait_idle()
        if system_colours:
            self.set_system_colours(system_colours)
        print(f"wine prefix made in {time.monotonic() - started:.1f} s", file=sys.stderr)
        self.keep_server()

    def set_system_colours(self, colours):
        """Windows' system colours ({"ButtonFace": "0 0 0", ...}) with its visual styles off,
        as Windows does for a high-contrast scheme; before the server is kept, as above."""
        keys = [(r"HKCU\Control Panel\Colors", name, value) for name, value in colours.items()]
        keys.append((r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager",
                     "ThemeActive", "0"))
        for key, name, value in keys:
            added = self.run(["reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"])
            if added.returncode != 0:
                raise RuntimeError(f"no {name} of {value}: {added.stderr}")
        self.wait_idle()

    def probe(self, titles):
        """What Windows holds for the program's windows: {title: (window, client)} and the
        foreground window's title."""
        found = self.probe_all(titles)
        return found.rectangles, found.foreground

    def iconic(self, titles):
        """Which of the titled windows Windows holds minimised."""
        return self.probe_all(titles).iconic

    def task_bar(self):
        """The titles of the program's windows that Windows' task bar gives a button."""
        return self.probe_all([]).task_bar

    def probe_all(self, titles):
        result = self.run([PROBE, *titles])
        found = ProbeResult(rectangles={}, foreground=None, iconic=[], task_bar=[])
        for line in result.stdout.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "foreground":
                found.foreground = rest.strip()
            elif kind == "iconic":
                found.iconic.append(rest.strip())
            elif kind == "taskbar":
                found.task_bar.append(rest.strip())
            else:
                _, *numbers = rest.split()
                values = [int(n) for n in numbers if n != "client"]
                found.rectangles[kind] = (tuple(values[:4]), tuple(values[4:]))
        return found

    def bands(self, title):
        """The colours of the titled window's client area where its scroll bars would be, the
        bottom strip and the right one, and the button face colour of the page background."""
        for line in self.run([PROBE, "--bands", title]).stdout.splitlines():
            _, found, _, bottom, _, right, _, face = line.split()
            if found == title:
                return {"bottom": bottom, "right": right, "face": face}
        return None

    def close(self):
        super().close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    # What a run could leave behind.

    def program_files(self):
        """Every file of drive C outside wine's bookkeeping, with its contents' digest."""
        return self.files(skip=WINE_OWN_FILES)

    def software_key(self, key):
        """The key as exported, line by line, without wine's own keys."""
        text = self.registry(key)
        if text is None:
            raise RuntimeError(f"reg export {key} failed")
        kept, skipping = [], False
        for line in text.splitlines():
            if line.startswith("["):
                skipping = bool(WINE_OWN_KEYS.match(line))
            if not skipping:
                kept.append(line)
        return kept


def setUpModule():
    global SESSION, WINE
    SESSION = X11Session().__enter__()
    try:
        WINE = Wine(SESSION)
    except BaseException:
        SESSION.close()
        raise


def tearDownModule():
    WINE.close()
    SESSION.close()


def release_modifiers():
    """A modifier left pressed in the X server by an earlier test would make every new wine
    window take Alt+F4 for its own and close."""
    SESSION.run(["xdotool", "keyup", *MODIFIERS], check=False)


def start_program(test):
    """Starts Project1.exe with Form1 active; it is stopped when the test ends, whatever
    happens, so that no test ever sees a window of another's."""
    drill = Project1Driver(SESSION, WINE.command(PROGRAM), timeout=STARTUP_TIMEOUT,
                           start_new_session=True)

    def stop():
        if drill.process is not None:
            WINE.stop(drill.process)
    test.addCleanup(stop)
    drill.start()
    wait_windows_foreground(drill, "Form1")
    return drill


def start_in(test, session, wine):
    """Starts Project1.exe in a session and prefix of the test's own, with Form1 in front;
    stopped when the test ends."""
    session.run(["xdotool", "keyup", *MODIFIERS], check=False)
    drill = Project1Driver(session, wine.command(PROGRAM), timeout=STARTUP_TIMEOUT,
                           start_new_session=True)
    test.addCleanup(lambda: drill.process is not None and wine.stop(drill.process))
    drill.start()
    wait_windows_foreground(drill, "Form1", wine)
    return drill


def wait_windows_foreground(drill, title, wine=None):
    """Waits until Windows itself holds the window as its foreground one: wine takes the
    keyboard focus openbox gives a window a moment later, and keys sent before that still go
    to the window that had it."""
    wine = wine or WINE
    drill.x.wait_until(lambda: drill.alive() and wine.probe([])[1] == title,
                       f"Windows has {title} in the foreground", timeout=STARTUP_TIMEOUT)


def open_page(drill, page, wine=None):
    """Brings a page forward through the main window's Alt+digit mnemonic."""
    drill.bring_forward(drill.form1, "Form1 is active")
    wait_windows_foreground(drill, "Form1", wine)
    drill.key(f"alt+{PAGES.index(page) + 2}")
    window = drill.x.wait_until(lambda: drill.alive() and drill.x.mapped_window(page),
                                f"{page} is mapped", timeout=STARTUP_TIMEOUT)
    drill.wait_active(window, f"{page} is active")
    wait_windows_foreground(drill, page, wine)
    return window


def quit_through_menu(drill, wine=None):
    """Chooses "Выход" from the keyboard and gives the exit code."""
    drill.bring_forward(drill.form1, "Form1 is active")
    wait_windows_foreground(drill, "Form1", wine)
    return drill.quit_through_menu(timeout=30)


class Project1UnderWine(unittest.TestCase):
    def setUp(self):
        release_modifiers()
        self.x = SESSION
        self.drill = start_program(self)
        self.form1 = self.drill.form1

    # Helpers.

    def program_windows(self):
        """The program's windows the window manager knows, by title."""
        titles = {}
        for window in self.x.client_list():
            name = self.x.text_property(window, "WM_NAME")
            if name and name[0] in PAGES:
                titles[name[0]] = window
        return titles

    def program_entry(self):
        """The window that stands for the program in the task bar."""
        entries = [w for w in self.x.client_list()
                   if self.x.text_property(w, "WM_NAME") == [ENTRY_TITLE]]
        self.assertEqual(len(entries), 1, f"windows titled {ENTRY_TITLE}: {entries}")
        return entries[0]

    def copy_text(self, window, point):
        """What the box at this point of the window holds, through the clipboard."""
        self.drill.click(window, point)
        self.drill.key("ctrl+a")
        return self.copy_focused_text()

    def copy_focused_text(self):
        """What the focused box has selected, through the clipboard. A marker goes there first,
        so that nothing an earlier copy left behind is taken for this one."""
        marker = f"nothing copied {time.monotonic()}"
        subprocess.run(["xclip", "-selection", "clipboard", "-loops", "1"], input=marker,
                       env=self.x.env, text=True, timeout=10, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.drill.key("ctrl+c")
        return self.clipboard_other_than(marker)

    def clipboard_other_than(self, marker):
        def read():
            try:
                result = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                        env=self.x.env, capture_output=True, text=True,
                                        timeout=10, check=False)
            except subprocess.TimeoutExpired:
                return None  # an owner that does not answer; the copy will take it over
            return result.stdout if result.returncode == 0 and result.stdout != marker else None
        return self.x.wait_until(read, "the clipboard holds the copied text")

    def box_text(self, window, point):
        """The box's text, empty included: a bar is typed at its end first, and the copy is
        read without it."""
        self.drill.click(window, point)
        self.drill.key("End")
        self.drill.type("|")
        copied = self.copy_text(window, point)
        self.assertTrue(copied.endswith("|"), copied)
        self.drill.key("End")
        self.drill.key("BackSpace")
        return copied[:-1]

    def score_box_centre(self, page):
        top, _clear, _back, _check = BOTTOM_ROW[page]
        left, width = self.score_span(page)
        return left + width // 2, top + client_offset(page) + EDIT_HEIGHT // 2

    @staticmethod
    def score_span(page):
        # The score box stands right of "Проверить" in every page's bottom row.
        return {"Form1": (424, 41), "Form2": (432, 33), "Form3": (448, 33), "Form4": (432, 41),
                "Form5": (448, 49), "Form6": (424, 33), "Form7": (456, 33),
                "Form8": (440, 33)}[page]

    def close_with_window_manager(self, window):
        """The close box's route: the window manager asks the window to close."""
        self.x.run(["wmctrl", "-i", "-c", hex(window)])

    # Tests.

    def test_at_start_only_form1_is_shown_with_the_focus_in_row_1_factor(self):
        self.assertEqual(list(self.program_windows()), ["Form1"])
        self.assertEqual(self.x.text_property(self.form1, "WM_NAME"), ["Form1"])
        # The focus box's own text, selected on entry, then eight Tab stops down the factor
        # column to row 1's multiplicand.
        self.assertEqual(self.copy_focused_text(), FORM1_ROW1[0])
        for _ in range(8):
            self.drill.key("Tab")
        self.assertEqual(self.copy_focused_text(), FORM1_ROW1[1])

    def test_the_program_entry_alone_is_on_the_task_bar_titled_from_the_program_file(self):
        for page in PAGES[1:]:
            with self.subTest(page):
                window = open_page(self.drill, page)
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.x.net_wm_state(window))
        entry = self.program_entry()
        windows = dict(self.program_windows(), **{ENTRY_TITLE: entry})
        self.assertEqual(sorted(windows), sorted([*PAGES, ENTRY_TITLE]))
        on_task_bar = [title for title, window in windows.items()
                       if "_NET_WM_STATE_SKIP_TASKBAR" not in self.x.net_wm_state(window)]
        self.assertEqual(on_task_bar, [ENTRY_TITLE])
        # Windows' own rule for task-bar buttons, applied inside wine.
        self.assertEqual(WINE.task_bar(), [ENTRY_TITLE])
        self.assertIn("_NET_WM_ICON(CARDINAL)", self.x.property(entry, "_NET_WM_ICON"))
        # On Windows the entry has no size at all; openbox frames wine's one-pixel stand-in.
        asked, _foreground = WINE.probe([ENTRY_TITLE])
        outer, _client = asked[ENTRY_TITLE]
        self.assertEqual(outer[2:], (0, 0))
        print(f"{ENTRY_TITLE}: asked of Windows {outer}, drawn by openbox "
              f"{self.x.outer_geometry(entry)}", file=sys.stderr)

    def test_activating_the_program_entry_activates_the_window_active_last(self):
        entry = self.program_entry()
        for page in ("Form1", "Form6"):
            with self.subTest(page):
                if page != "Form1":
                    open_page(self.drill, page)
                self.x.run(["wmctrl", "-i", "-a", hex(entry)])
                wait_windows_foreground(self.drill, page)

    def test_check_scores_eleven_for_all_right_ten_for_one_wrong_and_clear_empties(self):
        page = "Form2"
        window = open_page(self.drill, page)
        self.drill.answer_page(page, window, range(1, 9))
        self.drill.click(window, button_centre(page, "check"))
        self.assertEqual(self.copy_text(window, self.score_box_centre(page)), "11")

        self.drill.click(window, answer_box_centre(page, 4))
        self.drill.key("ctrl+a")
        self.drill.type("1")
        self.drill.click(window, button_centre(page, "check"))
        self.assertEqual(self.copy_text(window, self.score_box_centre(page)), "10")

        self.drill.click(window, button_centre(page, "clear"))
        self.assertEqual(self.box_text(window, self.score_box_centre(page)), "")
        self.assertEqual(self.box_text(window, answer_box_centre(page, 1)), "")

    def test_back_brings_form1_in_front_of_the_page(self):
        page = "Form6"
        window = open_page(self.drill, page)
        self.drill.click(window, button_centre(page, "back"))
        self.x.wait_until(
            lambda: [w for w in self.x.stacking_order() if w in (self.form1, window)]
            == [window, self.form1], "Form1 is stacked above the page")
        # Windows makes Form1 the foreground window; wine 8 does not pass that on to openbox,
        # whose active window stays the page, so Windows' own account is the judge here.
        wait_windows_foreground(self.drill, "Form1")
        self.assertTrue(self.x.is_mapped(window), "the page stays open behind Form1")

    def test_a_closed_page_keeps_its_answers_for_the_menu(self):
        page = "Form4"
        window = open_page(self.drill, page)
        self.drill.answer_page(page, window, (1, 2))
        self.close_with_window_manager(window)
        self.x.wait_until(lambda: not self.x.is_mapped(window), f"{page} is hidden")
        self.assertTrue(self.drill.alive())
        window = open_page(self.drill, page)
        self.assertEqual(self.copy_text(window, answer_box_centre(page, 1)), EXPECTED[page][0])
        self.assertEqual(self.copy_text(window, answer_box_centre(page, 2)), EXPECTED[page][1])

    def test_alt_with_a_letter_or_digit_types_nothing_into_a_page_box(self):
        page = "Form8"
        window = open_page(self.drill, page)
        for keys in (["alt+q"], ["alt+9"], ["alt+q", "alt+9"]):
            with self.subTest(" then ".join(keys)):
                self.drill.click(window, answer_box_centre(page, 1))
                for key in keys:
                    self.drill.key(key)
                self.drill.wait_active(window, f"{page} is still active")
                self.assertEqual(self.box_text(window, answer_box_centre(page, 1)), "")

    def test_minimising_the_program_takes_the_open_pages_and_restoring_brings_them_back(self):
        # A page minimised alone is not set up here: openbox iconifies a window together with
        # the window it is transient for, which under wine is its owner, the program entry.
        entry = self.program_entry()
        pages = [open_page(self.drill, title) for title in ("Form3", "Form5")]
        # Form1's minimise box, and the task-bar button of a program in front.
        for route, window in (("Form1's minimise box", self.form1), ("the task bar", entry)):
            with self.subTest(route):
                self.drill.bring_forward(self.form1, "Form1 is active")
                wait_windows_foreground(self.drill, "Form1")
                self.x.run(["xdotool", "windowminimize", str(window)])
                self.x.wait_until(lambda: self.x.is_iconic(entry), "the program is minimised")
                # An owned window minimised on its own would lie as a small bar on the
                # desktop, so the windows leaving with the program are hidden.
                for gone in [self.form1, *pages]:
                    self.x.wait_until(lambda: not self.x.is_mapped(gone), f"{gone:#x} is gone")
                self.x.run(["wmctrl", "-i", "-a", hex(entry)])
                for back in [self.form1, *pages]:
                    self.x.wait_until(lambda: self.x.is_mapped(back), f"{back:#x} is back")
                wait_windows_foreground(self.drill, "Form1")

    def test_exit_from_the_menu_ends_with_code_0_with_pages_open(self):
        window = open_page(self.drill, "Form3")
        self.drill.answer_page("Form3", window, (1,))
        self.assertEqual(quit_through_menu(self.drill), 0)

    def test_closing_form1_or_the_program_entry_ends_with_code_0(self):
        for route in ("Form1", ENTRY_TITLE):
            with self.subTest(route):
                if route != "Form1":
                    self.drill = start_program(self)
                open_page(self.drill, "Form5")
                window = self.program_entry() if route == ENTRY_TITLE else self.drill.form1
                self.close_with_window_manager(window)
                self.assertEqual(self.drill.process.wait(30), 0)

    def test_windows_are_where_the_program_asked_windows_to_put_them(self):
        # Qt gives a window its geometry when it is first shown.
        for page in PAGES[1:]:
            open_page(self.drill, page)
        asked, _foreground = WINE.probe(PAGES)
        self.assertEqual(sorted(asked), PAGES)
        for page in PAGES:
            with self.subTest(page):
                outer, client = asked[page]
                self.assertEqual(outer, OUTER_RECTANGLES[page])
                # The client area lies inside, under the title bar.
                self.assertGreater(client[0], outer[0])
                self.assertGreater(client[1], outer[1])
                self.assertLess(client[0] + client[2], outer[0] + outer[2])
                self.assertLess(client[1] + client[3], outer[1] + outer[3])
        # What openbox drew around the windows, for the record: wine's X window is the client
        # area, and openbox frames it with its own theme.
        for title, window in sorted(self.program_windows().items()):
            print(f"{title}: asked of Windows {asked[title][0]}, client {asked[title][1]}, "
                  f"drawn by openbox {self.x.outer_geometry(window)}", file=sys.stderr)


class StartedMinimised(unittest.TestCase):
    def test_a_program_started_minimised_shows_form1_first_when_restored(self):
        release_modifiers()
        # "start /min" asks for a minimised first window, as a shortcut set to run minimised.
        process = WINE.start(["start", "/wait", "/min", "/unix", PROGRAM])
        self.addCleanup(lambda: WINE.stop(process))
        try:
            entry = SESSION.wait_until(
                lambda: next((w for w in SESSION.windows(ENTRY_TITLE) if SESSION.is_iconic(w)),
                             None),
                "the program comes up as its minimised entry", timeout=STARTUP_TIMEOUT)
        except TimeoutError:
            # What there was instead, for the record.
            found = {hex(w): SESSION.property(w, "WM_STATE").split()
                     for w in SESSION.windows(ENTRY_TITLE) + SESSION.windows("Form1")}
            self.fail(f"no minimised entry; X windows {found}, Windows holds "
                      f"{WINE.probe_all([ENTRY_TITLE, 'Form1'])}")
        self.assertEqual(WINE.iconic([ENTRY_TITLE]), [ENTRY_TITLE])
        self.assertIsNone(SESSION.mapped_window("Form1"), "Form1 waits for the restore")
        self.assertEqual(WINE.task_bar(), [ENTRY_TITLE])

        SESSION.run(["wmctrl", "-i", "-a", hex(entry)])
        form1 = SESSION.wait_until(lambda: SESSION.mapped_window("Form1"), "Form1 is shown",
                                   timeout=STARTUP_TIMEOUT)
        drill = Project1Driver(SESSION, [], timeout=STARTUP_TIMEOUT)
        drill.process, drill.form1 = process, form1
        wait_windows_foreground(drill, "Form1")
        self.assertEqual(quit_through_menu(drill), 0)


class NoGraphicsCard(unittest.TestCase):
    def test_a_start_loads_neither_direct3d_nor_opengl(self):
        # The program draws with Qt's raster engine alone: asking for the graphics card loads
        # Direct3D and, under wine, the OpenGL driver behind it.
        release_modifiers()
        log = os.path.join(WINE.scratch, "loaddll.log")
        with open(log, "w", encoding="utf-8") as trace:
            process = WINE.start([PROGRAM], env=dict(SESSION.env, WINEDEBUG="+loaddll"),
                                 stderr=trace)
        self.addCleanup(WINE.stop, process)
        drill = Project1Driver(SESSION, [], timeout=STARTUP_TIMEOUT)
        drill.process = process
        drill.form1 = SESSION.wait_until(lambda: drill.alive() and SESSION.mapped_window("Form1"),
                                         "Form1 is mapped", timeout=STARTUP_TIMEOUT)
        wait_windows_foreground(drill, "Form1")
        self.assertEqual(quit_through_menu(drill), 0)
        with open(log, encoding="utf-8", errors="replace") as trace:
            loaded = loaded_libraries(trace.read())
        self.assertIn("user32.dll", loaded, "the trace lists what was loaded")
        self.assertEqual(sorted(loaded & GRAPHICS_LIBRARIES), [])


# Where the pages fit the screen, none has a scroll bar, before or after a Check: 1280 × 1024 at
# 96 DPI, and the same room at 144 DPI (150 %), where the program's pixels are one and a half
# of the screen's. At 150 % a 1280 × 1024 screen is 853 × 683 of the program's pixels, smaller
# than some pages' windows but not all their contents; 1024 × 768 at 150 % (683 × 512) is
# narrower than every page's contents, so there every window is made smaller and scrolls.
SCREENS = [
    ("1280 × 1024 at 96 DPI", "1280x1024x24", 96, False),
    ("1920 × 1536 at 144 DPI", "1920x1536x24", 144, False),
    ("1024 × 768 at 144 DPI", "1024x768x24", 144, True),
]


class ScrollBars(unittest.TestCase):
    def test_a_page_shows_scroll_bars_only_where_its_window_had_to_be_made_smaller(self):
        for name, screen, dpi, too_small in SCREENS:
            with self.subTest(name):
                if (screen, dpi) == (SESSION.screen, 96):
                    self.check_every_page(SESSION, WINE, dpi, too_small)
                    continue
                with X11Session(screen=screen) as session:
                    wine = Wine(session, dpi=dpi)
                    try:
                        self.check_every_page(session, wine, dpi, too_small)
                    finally:
                        wine.close()

    def check_every_page(self, session, wine, dpi, too_small):
        drill = start_in(self, session, wine)
        scale = dpi / 96
        for page in PAGES:
            window = drill.form1 if page == "Form1" else open_page(drill, page, wine)
            check = tuple(round(c * scale) for c in button_centre(page, "check"))
            for moment in ("before a Check", "after a Check"):
                if moment == "after a Check":
                    drill.click(window, check)
                self.assert_scroll_bars(session, wine, page, too_small, f"{page} {moment}")
        self.assertEqual(quit_through_menu(drill, wine), 0)

    def assert_scroll_bars(self, session, wine, page, expected, what):
        """Waits for the page's strips to show its background alone, or a scroll bar in one of
        them, as expected; the page may still be being drawn."""
        def seen():
            bands = wine.bands(page)
            if bands is None:
                return None
            plain = bands["bottom"] == bands["face"] and bands["right"] == bands["face"]
            return bands if plain != expected else None
        try:
            session.wait_until(seen, what, timeout=10)
        except TimeoutError:
            self.fail(f"{what}: {'no' if expected else 'a'} scroll bar; the strips hold "
                      f"{wine.bands(page)}")


# Windows' high-contrast black scheme: black faces, white text.
HIGH_CONTRAST_BLACK = {"ButtonFace": "0 0 0", "Window": "0 0 0", "Menu": "0 0 0",
                       "MenuBar": "0 0 0", "ButtonText": "255 255 255",
                       "WindowText": "255 255 255", "MenuText": "255 255 255"}
# Where Form1's own coloured texts stand in its client area, below the menu bar: the title
# and, a little inside each sign's box, the "*" and "=" of rows 1 to 8.
FORM1_TITLE = (64, 0, 200, 24)
FORM1_SIGNS = [(left, 48 + 32 * (row - 1), 10, 30) for row in range(1, 9) for left in (104, 224)]


class HighContrastScheme(unittest.TestCase):
    def test_the_title_keeps_its_red_and_the_signs_read_on_the_black_face(self):
        with X11Session() as session:
            wine = Wine(session, system_colours=HIGH_CONTRAST_BLACK)
            try:
                self.check_form1(session, wine)
            finally:
                wine.close()

    def check_form1(self, session, wine):
        drill = start_in(self, session, wine)
        info = session.run(["xwininfo", "-id", str(drill.form1)])
        left, top = (int(re.search(rf"Absolute upper-left {axis}:\s+(-?\d+)", info).group(1))
                     for axis in "XY")
        top += client_offset("Form1")

        def seen(patch):
            x, y, width, height = patch
            return text_contrast(screen_pixels(session.display, left + x, top + y, width, height))

        # The page is drawn once it is in front; its first paint may still be on its way.
        session.wait_until(lambda: seen(FORM1_TITLE)[2] > 1, "Form1's title is drawn",
                           timeout=10)
        box, text, ratio = seen(FORM1_TITLE)
        self.assertEqual(box, (0, 0, 0), "the scheme's black face")
        self.assertLess(contrast(text, (255, 0, 0)), 1.1, f"the title's red is {text}")
        for patch in FORM1_SIGNS:
            box, text, ratio = seen(patch)
            self.assertGreaterEqual(ratio, 3.0, f"the sign at {patch[:2]}: {text} on {box}")
        self.assertEqual(quit_through_menu(drill, wine), 0)


class NothingWritten(unittest.TestCase):
    def test_a_whole_session_leaves_the_prefix_files_and_software_keys_as_they_were(self):
        release_modifiers()
        keys = [r"HKEY_CURRENT_USER\Software", r"HKEY_LOCAL_MACHINE\Software"]
        files_before = WINE.program_files()
        keys_before = {key: WINE.software_key(key) for key in keys}

        drill = start_program(self)
        drill.answer_page("Form1", drill.form1, range(1, 9))
        for button in ("check", "clear", "check"):
            drill.click(drill.form1, button_centre("Form1", button))
        for page in PAGES[1:]:
            window = open_page(drill, page)
            drill.answer_page(page, window, (1, 2))
            drill.click(window, button_centre(page, "check"))
            if PAGES.index(page) % 2 == 0:
                SESSION.run(["wmctrl", "-i", "-c", hex(window)])
                SESSION.wait_until(lambda: not SESSION.is_mapped(window), f"{page} is hidden")
            else:
                drill.click(window, button_centre(page, "back"))
        self.assertEqual(quit_through_menu(drill), 0)

        files_after = WINE.program_files()
        self.assertEqual({p: d for p, d in files_after.items() if files_before.get(p) != d}, {})
        self.assertEqual([p for p in files_before if p not in files_after], [])
        for key in keys:
            with self.subTest(key):
                self.assertEqual(WINE.software_key(key), keys_before[key])


if __name__ == "__main__":
    PROGRAM, PROBE = (os.path.abspath(p) for p in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
