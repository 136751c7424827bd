"""Answers entered by touch: the on-screen keyboard onboard, docked and showing itself as a
school sets it up for a whiteboard, with the real program on the same test desktop. A mouse
click stands in for a tap (Xvfb has no touch device).

Usage: onscreen_keyboard_test.py PATH_TO_PROJECT1
One X server, AT-SPI bus and onboard for the module; each test starts a fresh Project1. The
boxes' texts and focus are read through AT-SPI, as onboard itself reads them; where onboard's
keys are comes from onboard's own layout (harness/onboard_launcher.py).
"""

import subprocess
import sys
import unittest

from harness import accessibility_bus
from harness.onboard_session import OnboardSession
from harness.project1_driver import EXPECTED, Project1Driver, answer_box_centre, button_centre
from harness.x11_session import X11Session

PROGRAM = None
SESSION = None
KEYBOARD = None
Atspi = None

MULTIPLICANDS = [5, 3, 7, 9, 2, 4, 6, 8]
TIMEOUT = 10.0


def answer_name(row):
    return f"Пример {row}: 2 умножить на {MULTIPLICANDS[row - 1]}. Ответ"


def setUpModule():
    global SESSION, KEYBOARD, Atspi
    SESSION = X11Session().__enter__()
    try:
        KEYBOARD = OnboardSession(SESSION).__enter__()
        # This process reads the program through AT-SPI on the session's buses.
        Atspi = accessibility_bus.reader(SESSION)
    except BaseException:
        SESSION.close()
        raise


def tearDownModule():
    SESSION.close()


def find_accessible(root, name, role):
    """Depth first, the accessible with this name and role under root, or None."""
    if root.get_name() == name and root.get_role() == role:
        return root
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        found = child and find_accessible(child, name, role)
        if found:
            return found
    return None


class ProgramOverAtspi:
    """The program's boxes as AT-SPI shows them, found once by their accessible names."""

    def __init__(self, process):
        self.process = process
        self.app = SESSION.wait_until(self._application, "Project1 is on the AT-SPI bus",
                                      timeout=TIMEOUT)
        self.boxes = {}

    def _application(self):
        apps = accessibility_bus.applications(Atspi, self.process.pid)
        return apps[0] if apps else None

    def box(self, name):
        if name not in self.boxes:
            self.boxes[name] = SESSION.wait_until(
                lambda: find_accessible(self.app, name, Atspi.Role.TEXT),
                f"the box {name!r} is on the AT-SPI bus", timeout=TIMEOUT)
        return self.boxes[name]

    def text(self, name):
        return Atspi.Text.get_text(self.box(name), 0, -1)

    def focused(self, name):
        return self.box(name).get_state_set().contains(Atspi.StateType.FOCUSED)


class AnswersByTouch(unittest.TestCase):
    def setUp(self):
        self.x = SESSION
        # The desktop's accessibility is on, so Qt's bridge turns itself on, with no variable.
        self.drill = Project1Driver(self.x, [PROGRAM], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.drill.start()
        self.form1 = self.drill.form1
        self.program = ProgramOverAtspi(self.drill.process)

    def tearDown(self):
        # A program that ends with the keyboard shown leaves it so, as no box takes the focus
        # after it; with the focus on a button first, the next test starts with it hidden.
        self.hide_keyboard()
        self.x.stop(self.drill.process)

    def hide_keyboard(self):
        self.drill.click(self.form1, button_centre("Form1", "clear"))
        KEYBOARD.wait_hidden("onboard hides when a button has the focus")

    def assert_program_keeps_the_focus(self, what):
        self.assertEqual(self.x.active_window(), self.form1, f"active window {what}")
        self.assertEqual(self.x.run(["xdotool", "getwindowfocus"]).strip(), str(self.form1),
                         f"input focus {what}")

    def test_a_tapped_answer_box_shows_the_keyboard_below_form1(self):
        # The program starts with the focus in a box, so the keyboard shows itself at once.
        KEYBOARD.wait_shown_still("onboard shows itself for the box focused at start-up")
        self.hide_keyboard()

        self.drill.click(self.form1, answer_box_centre("Form1", 3))
        keys = KEYBOARD.wait_shown_still("onboard shows itself for the tapped answer box")
        self.assertTrue(self.program.focused(answer_name(3)))

        width, height = (int(n) for n in self.x.screen.split("x")[:2])
        keyboard = self.x.outer_geometry(KEYBOARD.window())
        # Docked: across the bottom, its strip out of the work area.
        self.assertEqual((keyboard[0], keyboard[2]), (0, width), keyboard)
        self.assertEqual(keyboard[1] + keyboard[3], height, keyboard)
        self.assertEqual(self.x.work_area(), (0, 0, width, keyboard[1]))
        # Form1 lies wholly inside what is left, above the keyboard and each of its keys.
        left, top, form_width, form_height = self.x.outer_geometry(self.form1)
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(left + form_width, width)
        self.assertLessEqual(top + form_height, keyboard[1])
        self.assertLessEqual(top + form_height, min(key[1] for key in keys.values()))
        self.assert_program_keeps_the_focus("after the tap on the box")

    def test_all_eight_answers_through_the_keyboard_give_11(self):
        for row, answer in enumerate(EXPECTED["Form1"], start=1):
            name = answer_name(row)
            self.drill.click(self.form1, answer_box_centre("Form1", row))
            self.x.wait_until(lambda: self.program.focused(name), f"{name!r} has the focus",
                              timeout=TIMEOUT)
            typed = ""
            for digit in answer:
                KEYBOARD.tap(digit)
                typed += digit
                self.x.wait_until(lambda: self.program.text(name) == typed,
                                  f"{typed!r} is in {name!r}", timeout=TIMEOUT)
                self.assert_program_keeps_the_focus(f"after the tap on {digit!r}")
        self.drill.click(self.form1, button_centre("Form1", "check"))
        self.x.wait_until(lambda: self.program.text("Оценка") == "11", "the score is 11",
                          timeout=TIMEOUT)
        self.assert_program_keeps_the_focus("after «Проверить»")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
