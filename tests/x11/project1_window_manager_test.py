"""Project1 under a real window manager: what is mapped, active, stacked, minimised and where.

Usage: project1_window_manager_test.py WINDOW_MANAGER PATH_TO_PROJECT1 PATH_TO_BOTTOM_PANEL
WINDOW_MANAGER is openbox, mutter (as GNOME runs it on X11) or kwin (as KDE Plasma does).
Each test starts a fresh Project1 in a shared Xvfb session with that window manager: one of
1280 × 1024, which holds every window as designed, and one of 1024 × 768 for the tests of a
small screen.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness.design import OUTER_RECTANGLES as OUTER_GEOMETRY
from harness.kwin_script import kwin_windows
from harness.project1_driver import PAGES, Project1Driver, button_centre
from harness.x11_session import X11Session

WINDOW_MANAGER = None
PROGRAM = None
BOTTOM_PANEL = None
SESSION = None


def setUpModule():
    global SESSION
    SESSION = X11Session(window_manager=WINDOW_MANAGER).__enter__()


def tearDownModule():
    SESSION.close()


class Project1Test(unittest.TestCase):
    """Starts a fresh Project1 in the session `x` for each test, and drives it."""

    x = None

    def setUp(self):
        self.output = tempfile.TemporaryFile("w+")
        self.start_program(PROGRAM)

    def tearDown(self):
        self.x.stop(self.program)
        self.output.close()

    # Helpers.

    def start_program(self, program, until_active=True):
        """A fresh Project1 as self.drill, its output kept, with Form1 mapped (and active)."""
        self.drill = Project1Driver(self.x, [program], stdout=self.output,
                                    stderr=subprocess.STDOUT)
        self.program = self.drill.start(until_active)
        self.form1 = self.drill.form1
        return self.form1

    def wait_active(self, window, what=None):
        self.drill.wait_active(window, what or f"window {window:#x} is active")

    def wait_mapped(self, title):
        return self.x.wait_until(lambda: self.x.mapped_window(title), f"{title} is mapped")

    def wait_unmapped(self, window, title):
        self.x.wait_until(lambda: not self.x.is_mapped(window), f"{title} is unmapped")

    def offers_minimising(self, window):
        return "_NET_WM_ACTION_MINIMIZE" in self.x.property(window, "_NET_WM_ALLOWED_ACTIONS")

    def is_put_away(self, window):
        """Minimised, or withdrawn where the window manager will not minimise the window."""
        return self.x.is_iconic(window) or not self.x.is_mapped(window)

    def move_and_resize(self, window, left, top, width, height):
        """As a pupil would with the mouse: through the window manager, the client's new
        rectangle; returns the outer rectangle the window manager gave it."""
        before = self.x.outer_geometry(window)
        self.x.run(["wmctrl", "-i", "-r", hex(window), "-e", f"0,{left},{top},{width},{height}"])

        # The window manager may carry out the move and the resize in two steps, each seen on
        # its own: both have to be done, as every case here changes both.
        def moved():
            now = self.x.outer_geometry(window)
            return now if now[:2] != before[:2] and now[2:] != before[2:] else None

        return self.x.wait_until(moved, f"window {window:#x} is moved and resized")

    def assert_ends_quietly_with_code_zero(self):
        self.assertEqual(self.program.wait(10), 0)
        self.output.seek(0)
        self.assertEqual(self.output.read(), "", "the program writes nothing")
        for title in PAGES:
            self.assertEqual(self.x.windows(title), [], f"{title} is gone")


class Project1UnderWindowManager(Project1Test):
    def setUp(self):
        self.x = SESSION
        super().setUp()

    def test_at_start_only_form1_is_mapped_and_active(self):
        self.assertEqual(self.x.active_window(), self.form1)
        for title in PAGES[1:]:
            with self.subTest(title):
                self.assertTrue(all(not self.x.is_mapped(w) for w in self.x.windows(title)))
        self.assertEqual(self.x.text_property(self.form1, "_NET_WM_NAME"), ["Form1"])

    def test_alt_digit_opens_and_activates_its_page(self):
        for title in PAGES:
            with self.subTest(title):
                page = self.drill.open_page(title)
                self.assertEqual(self.x.text_property(page, "_NET_WM_NAME"), [title])
        for title in PAGES:
            self.assertIsNotNone(self.x.mapped_window(title), f"{title} stays open")

    def test_back_brings_form1_to_front_with_the_page_behind_it(self):
        for title in PAGES[1:]:
            with self.subTest(title):
                page = self.drill.open_page(title)
                self.drill.click(page, button_centre(title, "back"))
                self.wait_active(self.form1, "Form1 is active after Назад")
                self.assertTrue(self.x.is_mapped(page))
                stacking = self.x.stacking_order()
                self.assertEqual(stacking[-1], self.form1)
                self.assertEqual(stacking[-2], page, "the page is right behind Form1")

    def test_close_box_unmaps_a_page_and_the_menu_maps_it_again(self):
        page = self.drill.open_page("Form4")
        self.x.run(["wmctrl", "-i", "-c", hex(page)])
        self.wait_unmapped(page, "Form4")
        self.assertIsNone(self.program.poll(), "closing a page does not end the program")
        # Qt gives the page a new native window each time it is shown after a close.
        reopened = self.drill.open_page("Form4")
        self.assertEqual(self.x.outer_geometry(reopened), OUTER_GEOMETRY["Form4"])
        self.assertTrue(self.x.is_mapped(self.form1))

    def test_alt_f4_on_a_page_hides_it_only(self):
        page = self.drill.open_page("Form6")
        self.drill.key("alt+F4")
        self.wait_unmapped(page, "Form6")
        self.assertIsNone(self.program.poll())
        self.assertTrue(self.x.is_mapped(self.form1))

    def test_minimising_form1_takes_the_open_pages_with_it(self):
        titles = ("Form3", "Form5", "Form8")
        pages = [self.drill.open_page(title) for title in titles]
        self.x.run(["xdotool", "windowminimize", str(self.form1)])
        self.x.wait_until(lambda: self.x.is_iconic(self.form1), "Form1 is minimised")
        for title, window in zip(titles, pages):
            self.x.wait_until(lambda: self.is_put_away(window), f"{title} goes with Form1")
        self.x.run(["wmctrl", "-i", "-a", hex(self.form1)])
        # Withdrawn pages come back as new mappings of the same windows.
        for title, window in zip(titles, pages):
            self.x.wait_until(lambda: self.x.is_mapped(window) and not self.x.is_iconic(window),
                              f"{title} is restored")
        self.wait_active(self.form1, "Form1 is active after restoring")
        # Where a page was shown again, the window manager focuses it as it maps it; the last
        # page mapped must not keep the focus from Form1.
        self.drill.wait_keyboard(self.form1, "Form1 has the keyboard after restoring")
        stacking = self.x.stacking_order()
        self.assertEqual(stacking[-1], self.form1)
        self.assertEqual(stacking[-4:-1], pages, "the pages keep their stacking order")
        for title, window in zip(titles, pages):
            with self.subTest(title):
                # openbox animates a restore, so a page may still be on its way for a moment
                # after Form1 has the keyboard: what counts is where it comes to rest.
                try:
                    self.x.wait_until(
                        lambda: self.x.outer_geometry(window) == OUTER_GEOMETRY[title],
                        f"{title} is back at its place", timeout=2.0)
                except TimeoutError:
                    pass  # the assertion below says where it is instead
                self.assertEqual(self.x.outer_geometry(window), OUTER_GEOMETRY[title],
                                 "back at its place")

    def test_a_page_minimised_alone_stays_minimised(self):
        alone = self.drill.open_page("Form2")
        other = self.drill.open_page("Form8")
        if not self.offers_minimising(alone):
            # mutter offers no minimise action for a window kept out of the task bar: there
            # is nothing the pupil could minimise it alone with.
            self.x.run(["xdotool", "windowminimize", str(alone)])
            self.wait_active(other, "Form8 stays active")
            self.assertTrue(self.x.is_mapped(alone) and not self.x.is_iconic(alone))
            self.skipTest(f"{WINDOW_MANAGER} will not minimise a page alone")
        self.x.run(["xdotool", "windowminimize", str(alone)])
        self.x.wait_until(lambda: self.x.is_iconic(alone), "Form2 is minimised")
        self.assertTrue(self.x.is_mapped(self.form1), "Form1 stays")
        self.assertTrue(self.x.is_mapped(other), "Form8 stays")

        self.x.run(["xdotool", "windowminimize", str(self.form1)])
        self.x.wait_until(lambda: self.is_put_away(other), "Form8 is minimised with Form1")
        self.x.run(["wmctrl", "-i", "-a", hex(self.form1)])
        self.x.wait_until(lambda: self.x.is_mapped(other) and not self.x.is_iconic(other),
                          "Form8 is restored with Form1")
        self.assertTrue(self.x.is_iconic(alone), "Form2 stays minimised")

        # Its menu item neither restores nor maps it.
        self.wait_active(self.form1)
        self.drill.key("alt+3")
        self.wait_active(self.form1, "Form1 stays active")
        self.assertTrue(self.x.is_iconic(alone))

    def test_pages_stay_out_of_the_task_bar_and_carry_the_icon(self):
        skip = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
        pages = {title: self.drill.open_page(title) for title in PAGES[1:]}
        # Closing withdraws the window, which clears its state: it must come back on re-show.
        self.x.run(["wmctrl", "-i", "-c", hex(pages["Form3"])])
        self.wait_unmapped(pages["Form3"], "Form3")
        pages["Form3"] = self.drill.open_page("Form3")
        in_task_bar = [w for w in self.x.client_list()
                       if "_NET_WM_STATE_SKIP_TASKBAR" not in self.x.net_wm_state(w)]
        self.assertEqual(in_task_bar, [self.form1], "Form1 is the one task-bar entry")
        icon = self.x.property(self.form1, "_NET_WM_ICON")
        self.assertIn("Icon (32 x 32)", icon)
        for title, window in pages.items():
            with self.subTest(title):
                self.assertLessEqual(skip, self.x.net_wm_state(window))
                self.assertEqual(self.x.property(window, "_NET_WM_ICON"), icon)

    def test_kwin_lists_form1_alone_in_its_switcher_and_task_bar(self):
        if WINDOW_MANAGER != "kwin":
            self.skipTest("kwin's own view of its windows is asked of kwin only")
        for title in PAGES[1:]:
            self.drill.open_page(title)
        seen = {window["caption"]: window for window in kwin_windows(self.x)}
        self.assertEqual(sorted(seen), sorted(PAGES))
        for title, window in seen.items():
            with self.subTest(title):
                listed = title == "Form1"
                self.assertEqual(window["skipSwitcher"], not listed)
                self.assertEqual(window["skipTaskbar"], not listed)
                self.assertEqual(tuple(window["frame"]), OUTER_GEOMETRY[title])

    def test_every_window_names_the_application(self):
        for title in PAGES[1:]:
            self.drill.open_page(title)
        for title in PAGES:
            with self.subTest(title):
                window = self.x.window(title)
                self.assertEqual(self.x.text_property(window, "WM_CLASS"),
                                 ["Project1", "Project1"])
                self.assertEqual(self.x.text_property(window, "WM_NAME"), [title])
        self.assertEqual(self.x.text_property(self.form1, "_NET_WM_ICON_NAME"), ["Project1"])

    def test_the_application_title_follows_the_program_file_name(self):
        self.x.stop(self.program)
        with tempfile.TemporaryDirectory() as folder:
            renamed = os.path.join(folder, "TABLICA.v2.run")
            shutil.copy(PROGRAM, renamed)
            form1 = self.start_program(renamed)
            page = self.drill.open_page("Form2")
            for window in (form1, page):
                self.assertEqual(self.x.text_property(window, "WM_CLASS"), ["Tablica", "Tablica"])
            self.assertEqual(self.x.text_property(form1, "_NET_WM_ICON_NAME"), ["Tablica"])
            self.assertEqual(self.x.text_property(form1, "_NET_WM_NAME"), ["Form1"])
            self.assertEqual(self.x.text_property(page, "_NET_WM_NAME"), ["Form2"])

    def test_outer_geometry_matches_the_layout(self):
        for title in PAGES[1:]:
            self.drill.open_page(title)
        for title, expected in OUTER_GEOMETRY.items():
            with self.subTest(title):
                self.assertEqual(self.x.outer_geometry(self.x.window(title)), expected)

    def start_again_without_waiting(self):
        """A fresh Project1, returned as soon as its main window is mapped and has the
        keyboard: the hidden pages may not all exist yet."""
        self.x.stop(self.program)
        self.output.seek(0)
        self.output.truncate()
        form1 = self.start_program(PROGRAM, until_active=False)
        self.drill.wait_keyboard(form1, "Form1 has the keyboard")
        return form1

    def test_alt_9_at_once_after_form1_maps_opens_form8(self):
        form1 = self.start_again_without_waiting()
        self.drill.key("alt+9")
        form8 = self.wait_mapped("Form8")
        self.wait_active(form8, "Form8 is active")
        self.assertEqual(self.x.outer_geometry(form8), OUTER_GEOMETRY["Form8"])
        self.assertTrue(self.x.is_mapped(form1))

    def test_closing_form1_at_once_after_it_maps_ends_the_program_with_code_zero(self):
        form1 = self.start_again_without_waiting()
        self.x.run(["wmctrl", "-i", "-c", hex(form1)])
        self.assert_ends_quietly_with_code_zero()

    def test_exit_item_ends_the_program_with_code_zero(self):
        self.drill.open_page("Form5")
        self.assertEqual(self.drill.quit_through_menu(), 0)
        self.assert_ends_quietly_with_code_zero()

    def test_closing_form1_ends_the_program_with_code_zero(self):
        self.drill.open_page("Form7")
        self.drill.open_page("Form2")
        self.x.run(["wmctrl", "-i", "-c", hex(self.form1)])
        self.assert_ends_quietly_with_code_zero()


class Project1OnASmallScreen(Project1Test):
    """A 1024 × 768 screen, smaller than every page's designed rectangle."""

    WORK_AREA = (0, 0, 1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.x = X11Session("1024x768x24", window_manager=WINDOW_MANAGER).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def inside_the_work_area(self, outer):
        left, top, width, height = self.WORK_AREA
        return (outer[0] >= left and outer[1] >= top and outer[0] + outer[2] <= left + width
                and outer[1] + outer[3] <= top + height)

    def test_every_window_is_inside_the_screen_with_its_designed_size(self):
        self.assertIn(self.x.work_area(), (self.WORK_AREA, None), "nothing reserves a strip")
        for title in PAGES[1:]:
            self.drill.open_page(title)
        for title, designed in OUTER_GEOMETRY.items():
            with self.subTest(title):
                outer = self.x.outer_geometry(self.x.window(title))
                self.assertTrue(self.inside_the_work_area(outer), outer)
                self.assertEqual(outer[2:], designed[2:])

    def test_the_menu_brings_a_page_back_where_the_pupil_left_it(self):
        page = self.drill.open_page("Form6")
        if WINDOW_MANAGER == "openbox":
            left = self.move_and_resize(page, 700, 400, 500, 300)
            self.assertFalse(self.inside_the_work_area(left),
                             "the pupil left it half off the screen")
        else:
            # mutter and kwin keep a window, as it is moved or mapped, wholly on the screen.
            left = self.move_and_resize(page, 60, 40, 500, 300)
        self.x.run(["wmctrl", "-i", "-c", hex(page)])
        self.wait_unmapped(page, "Form6")
        reopened = self.drill.open_page("Form6")
        self.assertEqual(self.x.outer_geometry(reopened), left)


class Project1WhenAPanelAppearsAfterStartUp(Project1Test):
    """A 1280 × 720 laptop screen whose task bar comes up after the program has started."""

    def setUp(self):
        self.x = X11Session("1280x720x24", window_manager=WINDOW_MANAGER).__enter__()
        super().setUp()

    def tearDown(self):
        super().tearDown()
        self.x.close()

    def test_a_page_opened_afterwards_keeps_clear_of_the_panel(self):
        self.assertEqual(self.x.outer_geometry(self.form1), OUTER_GEOMETRY["Form1"])
        self.x.start_bottom_panel(BOTTOM_PANEL, 40)
        page = self.drill.open_page("Form8")
        left, top, width, height = OUTER_GEOMETRY["Form8"]
        self.assertEqual(self.x.outer_geometry(page), (left, 680 - height, width, height))


if __name__ == "__main__":
    WINDOW_MANAGER = sys.argv.pop(1)
    PROGRAM = sys.argv.pop(1)
    BOTTOM_PANEL = sys.argv.pop(1)
    unittest.main()
