"""Form1's menu bar and the keyboard on a real X server, as the pupil meets it: Alt alone
highlights the first item, also right after a page was chosen; Alt+digit, Escape and a click
elsewhere leave no menu bar holding the keys; coming back to Form1 the keys go to its box.

Usage: menu_keyboard_test.py PATH_TO_PROJECT1
Each sequence runs REPEATS times in a row on one fresh Project1 in a shared Xvfb + openbox
session, while busy processes keep every processor loaded for the whole module: a slow
program is where the menu bar's timing used to show.
"""

import itertools
import subprocess
import sys
import tempfile
import unittest

from harness.cpu_load import every_processor_busy
from harness.project1_driver import (MENU_BAR_HEIGHT, MENU_ITEM_CENTRES, PAGES, Project1Driver,
                                     button_centre)
from harness.x11_session import X11Session

PROGRAM = None
SESSION = None
LOAD = None
REPEATS = 5
# A point of Form1's client area, below its buttons, that no control takes the focus at and
# that Form6 in front leaves uncovered.
EMPTY_SPOT = (60, MENU_BAR_HEIGHT + 400)
# A point of Form6 that Form1, brought forward, leaves uncovered.
FORM6_BESIDE_FORM1 = (820, 100)
# Right then Return from the first item, «* на 2», chooses «* на 3»: the page Form2.
AFTER_FIRST_ITEM = "Form2"


def setUpModule():
    global SESSION, LOAD
    SESSION = X11Session().__enter__()
    LOAD = every_processor_busy(SESSION)
    LOAD.__enter__()


def tearDownModule():
    LOAD.__exit__(None, None, None)
    SESSION.close()


class MenuKeyboard(unittest.TestCase):
    def setUp(self):
        self.x = SESSION
        self.output = tempfile.TemporaryFile("w+")
        self.drill = Project1Driver(self.x, [PROGRAM], stdout=self.output,
                                    stderr=subprocess.STDOUT)
        self.program = self.drill.start()
        self.form1 = self.drill.form1
        self.typed = itertools.count(10)  # every text typed differs from the last one read

    def tearDown(self):
        self.x.stop(self.program)
        self.output.close()

    # Helpers.

    def repeat(self, sequence):
        for run in range(REPEATS):
            with self.subTest(run=run):
                text = self.mark_the_box()
                sequence(text)
            self.close_pages()

    def repeat_with_a_minimised_page(self, sequence):
        """As repeat, each time with another page opened and minimised first: choosing it
        again from the menu leaves it minimised and Form1 in front, so the Alt pressed at
        once after the choice, in the same burst of keys, reaches Form1 within a few
        milliseconds. Its pages come after AFTER_FIRST_ITEM, which the sequence opens."""
        pages = iter(PAGES[PAGES.index(AFTER_FIRST_ITEM) + 1:])

        def minimised_then(text):
            page = next(pages)
            window = self.drill.open_page(page)
            self.x.run(["xdotool", "windowminimize", str(window)])
            self.x.wait_until(lambda: self.x.is_iconic(window), f"{page} is minimised")
            self.back_to_form1()
            sequence(page)
            self.assertTrue(self.x.is_iconic(window), f"{page} is still minimised")

        self.repeat(minimised_then)

    def mark_the_box(self):
        """Gives Form1's focused box a text of its own, and gives it."""
        text = str(next(self.typed))
        self.drill.key("End", "shift+Home")
        self.drill.type(text)
        self.assertEqual(self.drill.box_text(), text, "the box has the keys before the menu")
        return text

    def assert_keys_reach_the_box(self, text):
        """The box that had the focus, holding text, takes the keys: not the menu bar."""
        more = str(next(self.typed))
        self.drill.key("End")
        self.drill.type(more)
        self.assertEqual(self.drill.box_text(), text + more)

    def mapped_pages(self):
        return {title for title in PAGES[1:] if self.x.mapped_window(title)}

    def assert_alt_highlights_the_first_item(self, *keys_before):
        """Alt alone, sent at once after keys_before, highlights «* на 2»."""
        before = self.mapped_pages()
        self.drill.key(*keys_before, "alt")
        self.drill.key("Right", "Return")
        opened = self.x.wait_until(lambda: self.mapped_pages() - before,
                                   "Right, Return after Alt opens a page")
        self.assertEqual(opened, {AFTER_FIRST_ITEM}, "the page of the item after the first")

    def close_pages(self):
        for title in self.mapped_pages():
            window = self.x.window(title)
            self.x.run(["wmctrl", "-i", "-c", hex(window)])
            self.x.wait_until(lambda: not self.x.is_mapped(window), f"{title} is hidden")
        self.back_to_form1()

    def back_to_form1(self):
        self.drill.bring_forward(self.form1, "Form1 is active")
        self.drill.wait_keyboard(self.form1, "Form1 has the keyboard")

    def open_by_mouse(self, page):
        self.drill.click(self.form1, MENU_ITEM_CENTRES[PAGES.index(page)])
        window = self.x.wait_until(lambda: self.x.mapped_window(page), f"{page} is mapped")
        self.drill.wait_active(window, f"{page} is active")
        return window

    def back_by_button(self, page, window):
        self.drill.click(window, button_centre(page, "back"))
        self.drill.wait_active(self.form1, "Form1 is active again")

    def leave_the_menu_open_for_form6(self):
        """Form1's menu bar in keyboard mode, then Form6 brought forward by a click."""
        page = "Form6"
        window = self.drill.open_page(page)
        self.back_to_form1()
        self.drill.key("alt")
        self.drill.click(window, FORM6_BESIDE_FORM1)
        self.drill.wait_active(window, f"{page} is active")
        return window

    # The sequences.

    def test_alt_alone_on_a_settled_form1_highlights_the_first_item(self):
        self.repeat(lambda text: self.assert_alt_highlights_the_first_item())

    def test_alt_alone_right_after_alt_digit_highlights_the_first_item(self):
        def sequence(page):
            self.assert_alt_highlights_the_first_item(f"alt+{PAGES.index(page) + 2}")

        self.repeat_with_a_minimised_page(sequence)

    def test_alt_alone_right_after_a_mouse_choice_highlights_the_first_item(self):
        def sequence(page):
            item = MENU_ITEM_CENTRES[PAGES.index(page)]
            self.x.run(["xdotool", "mousemove", "--window", str(self.form1), str(item[0]),
                        str(item[1]), "click", "1"])
            self.assert_alt_highlights_the_first_item()

        self.repeat_with_a_minimised_page(sequence)

    def test_alt_digit_then_back_leaves_the_keys_with_the_box(self):
        def sequence(text):
            self.back_by_button("Form6", self.drill.open_page("Form6"))
            self.assert_keys_reach_the_box(text)

        self.repeat(sequence)

    def test_escape_after_alt_gives_the_keys_back_to_the_box(self):
        def sequence(text):
            self.drill.key("alt")
            self.drill.key("Escape")
            self.assert_keys_reach_the_box(text)

        self.repeat(sequence)

    def test_a_click_elsewhere_after_alt_gives_the_keys_back_to_the_box(self):
        def sequence(text):
            self.drill.key("alt")
            self.drill.click(self.form1, EMPTY_SPOT)
            self.assert_keys_reach_the_box(text)

        self.repeat(sequence)

    def test_back_to_a_form1_left_in_the_menu_gives_the_keys_to_the_box(self):
        def sequence(text):
            self.back_by_button("Form6", self.leave_the_menu_open_for_form6())
            self.assert_keys_reach_the_box(text)

        self.repeat(sequence)

    def test_a_click_on_a_form1_left_in_the_menu_gives_the_keys_to_the_box(self):
        def sequence(text):
            self.leave_the_menu_open_for_form6()
            self.drill.click(self.form1, EMPTY_SPOT)
            self.drill.wait_active(self.form1, "Form1 is active again")
            self.assert_keys_reach_the_box(text)

        self.repeat(sequence)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
