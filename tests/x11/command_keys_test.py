"""Keys pressed with Alt or the logo key on a real X server, under the keyboard layouts a pupil
may have active: US, Russian (ЙЦУКЕН) and German (with AltGr). They never type or edit in an
edit box, the main window's Alt+digit still opens its page, and everything else still types.

Usage: command_keys_test.py PATH_TO_PROJECT1
Each test sets the layout on the shared Xvfb + openbox session and starts a fresh Project1.
A box's text is read through the clipboard (Project1Driver.box_text).
"""

import subprocess
import sys
import tempfile
import unittest

from harness.project1_driver import Project1Driver
from harness.x11_session import X11Session

PROGRAM = None
SESSION = None

# Tab presses from the row 1 factor box of Form1 to each kind of box, along its tab order:
# factor boxes 1-8, multiplicand boxes 1-8, answer boxes 1-6, 8, 7, Check, score box. In the
# order of the chain.
TABS_TO = {"factor box": 0, "multiplicand box 3": 10, "answer box 5": 20, "score box": 25}

# Keys pressed with Alt or the logo key that type or edit in a bare Qt edit box on X11.
# No menu item answers to any of them.
LATIN_COMMAND_KEYS = ["alt+q", "alt+shift+q", "alt+0", "alt+1", "alt+comma", "alt+shift+1",
                      "alt+BackSpace", "super+q", "super+7"]


def setUpModule():
    global SESSION
    SESSION = X11Session().__enter__()


def tearDownModule():
    SESSION.close()


class CommandKeys:
    """What every layout's tests share; LAYOUT is set by each test class."""

    LAYOUT = None

    def setUp(self):
        self.x = SESSION
        self.x.run(["setxkbmap", "-display", self.x.display, self.LAYOUT])
        self.assertIn(f"layout:     {self.LAYOUT}\n", self.x.run(["setxkbmap", "-query"]))
        self.output = tempfile.TemporaryFile("w+")
        self.drill = Project1Driver(self.x, [PROGRAM], stdout=self.output,
                                    stderr=subprocess.STDOUT)
        self.program = self.drill.start()
        self.form1 = self.drill.form1
        self.tabs_taken = 0  # the focus starts in the row 1 factor box, its text selected

    def tearDown(self):
        self.x.stop(self.program)
        self.output.close()

    # Helpers.

    def box_text(self):
        return self.drill.box_text()

    def tab_to(self, box):
        """Moves the focus on along Form1's tab chain to the box, which must not come before
        the focused one; the box's text is then selected, as after any Tab."""
        tabs = TABS_TO[box] - self.tabs_taken
        if tabs > 0:
            self.drill.key(*["Tab"] * tabs)
        self.tabs_taken = TABS_TO[box]

    def assert_keys_leave_the_box(self, keys, text, window):
        for key in keys:
            with self.subTest(key):
                self.drill.key(key)
                self.assertEqual(self.box_text(), text)
                self.assertEqual(self.x.active_window(), window)

    def assert_only_mapped(self, *titles):
        for n in range(1, 9):
            title = f"Form{n}"
            self.assertEqual(self.x.mapped_window(title) is not None, title in titles, title)


class UnderUsLayout(CommandKeys, unittest.TestCase):
    LAYOUT = "us"

    def test_alt_and_logo_keys_leave_a_page_box_alone(self):
        # The page for 5 as it comes up: the focus in the row 1 factor box, its "5" selected.
        page = self.drill.open_page("Form4")
        self.assert_keys_leave_the_box(["alt+9"] + LATIN_COMMAND_KEYS, "5", page)
        self.assert_only_mapped("Form1", "Form4")
        self.drill.key("7")
        self.assertEqual(self.box_text(), "7", "plain keys still type")

    def test_alt_and_logo_keys_leave_every_kind_of_main_window_box_alone(self):
        for box in TABS_TO:
            with self.subTest(box):
                self.tab_to(box)
                self.drill.key("1", "2")
                self.assert_keys_leave_the_box(LATIN_COMMAND_KEYS, "12", self.form1)
        self.assert_only_mapped("Form1")

    def test_menu_keys_open_their_pages_from_every_kind_of_box(self):
        for box, digit in zip(TABS_TO, (3, 4, 6, 9)):
            with self.subTest(box):
                self.tab_to(box)
                self.drill.key("1", "2")
                page = self.drill.open_page(f"Form{digit - 1}")
                self.drill.bring_forward(self.form1, "Form1 is active again")
                self.assertEqual(self.box_text(), "12", "the menu key typed nothing")
                self.assertTrue(self.x.is_mapped(page))

    def test_keypad_and_paste_still_type(self):
        self.tab_to("answer box 5")
        self.drill.key("KP_1", "KP_2")
        self.assertEqual(self.box_text(), "12")  # and copied, for pasting below
        self.drill.key("Tab")
        self.drill.key("ctrl+v")
        self.assertEqual(self.box_text(), "12")
        self.drill.key("End", "shift+Insert")
        self.assertEqual(self.box_text(), "1212")


class UnderRussianLayout(CommandKeys, unittest.TestCase):
    LAYOUT = "ru"

    def test_alt_digit_on_the_top_row_still_opens_its_page(self):
        for title in ("Form4", "Form8"):
            with self.subTest(title):
                self.drill.open_page(title)

    def test_alt_cyrillic_letters_leave_the_boxes_alone(self):
        keys = ["alt+Cyrillic_ve", "alt+Cyrillic_de", "alt+Cyrillic_shorti", "super+Cyrillic_ve"]
        with self.subTest("Form1"):
            self.assert_keys_leave_the_box(keys, "2", self.form1)
        with self.subTest("Form4"):
            page = self.drill.open_page("Form4")
            self.assert_keys_leave_the_box(keys, "5", page)
            self.drill.key("Cyrillic_ve", "7")
            self.assertEqual(self.box_text(), "в7", "plain keys still type")
        self.assert_only_mapped("Form1", "Form4")

    def test_exit_is_still_reached_from_the_keyboard_in_a_box(self):
        # "Выход" has no Alt key: Alt alone enters the menu bar, Left wraps round to it.
        self.tab_to("score box")
        self.drill.key("Cyrillic_ve")
        self.assertEqual(self.drill.quit_through_menu(timeout=10), 0)


class UnderGermanLayout(CommandKeys, unittest.TestCase):
    LAYOUT = "de"

    def test_altgr_still_types_and_alt_does_not(self):
        self.drill.key("ISO_Level3_Shift+q")
        self.assertEqual(self.box_text(), "@")
        self.drill.key("ISO_Level3_Shift+e")
        self.assertEqual(self.box_text(), "€")
        self.assert_keys_leave_the_box(["alt+q", "alt+e", "super+q"], "€", self.form1)
        self.assert_only_mapped("Form1")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
