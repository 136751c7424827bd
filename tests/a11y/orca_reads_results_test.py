"""What the screen reader Orca says on the main page, driven from the keyboard as a pupil would.

Usage: orca_reads_results_test.py PATH_TO_PROJECT1
One X server, AT-SPI bus and Orca for the module; each test starts a fresh Project1 with the
focus in the first box of Form1, once Orca has read that box, except the start-up test, which
presses its key while the program is still starting.
"""

import subprocess
import sys
import tempfile
import time
import unittest

from harness.cpu_load import every_processor_busy
from harness.orca_session import OrcaSession
from harness.x11_session import X11Session

PROGRAM = None
SESSION = None
ORCA = None

# Form1's problems (2 times each of these) and what the pupil types for all eight right.
MULTIPLICANDS = [5, 3, 7, 9, 2, 4, 6, 8]
RIGHT_ANSWERS = ["10", "6", "14", "18", "4", "8", "12", "16"]


def problem(row):
    return f"Пример {row}: 2 умножить на {MULTIPLICANDS[row - 1]}. "


# Form1's tab order after the first box, each stop as Orca should name it, and the answer row
# of the answer boxes.
TAB_STOPS = (
    [(problem(row) + "Первый множитель", None) for row in range(2, 9)]
    + [(problem(row) + "Второй множитель", None) for row in range(1, 9)]
    + [(problem(row) + "Ответ", row) for row in (1, 2, 3, 4, 5, 6, 8, 7)]
    + [("Проверить ответы", None), ("Оценка", None), ("Очистить ответы", None)]
)
FIRST_BOX = problem(1) + "Первый множитель"
EVERY_NAME = [FIRST_BOX] + [name for name, _ in TAB_STOPS]
CHECK_STOP = [name for name, _ in TAB_STOPS].index("Проверить ответы")

# A pupil who hears nothing presses the key again after a second or so; a screen reader
# working through a backlog takes seconds longer.
FIRST_TAB_SPOKEN_WITHIN = 3.0
# A pupil's first key comes about a second after the main window appears.
PUPILS_FIRST_KEY_AFTER = 1.0

FAILURE = "Оценка 3. Эх...Нужно подучить, не расстраивайся!"
SUCCESS = "Оценка 11. Поздравляю! Отличный результат!"
MESSAGES = ["Эх...Нужно подучить, не расстраивайся!", "Поздравляю! Отличный результат!"]
# The page Alt+7 opens, Form6, and its first box as Orca names it; every menu item's name.
FORM6_FIRST_BOX = "Пример 1: 7 умножить на 4. Первый множитель"
MENU_ITEMS = [f"* на {n}" for n in range(2, 10)] + ["Выход"]
ALT_7_PRESSES = 5
# Qt's standard menu of a box, as Orca should read its items (Qt's Russian translation), and
# the same items in Qt's own English; with the box's one digit selected, the first four can be
# chosen.
EDIT_MENU = ["Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить",
             "Удалить", "Выделить всё"]
EDIT_MENU_ENABLED = ["Отменить действие", "Вырезать", "Копировать", "Удалить"]
ENGLISH_EDIT_MENU = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]


def setUpModule():
    global SESSION, ORCA
    SESSION = X11Session().__enter__()
    try:
        ORCA = OrcaSession(SESSION).__enter__()
    except BaseException:
        SESSION.close()
        raise


def tearDownModule():
    SESSION.close()


def times_said(text, said):
    return sum(utterance.count(text) for utterance in said)


class OrcaKeepsUpFromTheStart(unittest.TestCase):
    def test_the_first_tab_a_second_after_form1_maps_is_spoken_at_once(self):
        x = SESSION
        # The start-up trace tells when the hidden pages are built, whose filling the screen
        # reader must not be working through when the pupil's first key comes.
        program = x.start([PROGRAM], env=dict(ORCA.program_env(), DRILL_STARTUP_TRACE="1"),
                          stdout=subprocess.DEVNULL, stderr=x.log("start-up-trace.log"))
        try:
            x.wait_until(lambda: x.mapped_window("Form1"), "Form1 is mapped", timeout=20)
            mapped = time.monotonic()
            x.wait_until(lambda: "all pages built" in x.read_log("start-up-trace.log"),
                         "the hidden pages are built", timeout=20)
            time.sleep(max(0.0, mapped + PUPILS_FIRST_KEY_AFTER - time.monotonic()))
            mark = ORCA.mark()
            x.run(["xdotool", "key", "Tab"])
            name = TAB_STOPS[0][0]
            try:
                x.wait_until(lambda: times_said(name, ORCA.said_since(mark)),
                             f"Orca reads {name!r}", timeout=FIRST_TAB_SPOKEN_WITHIN)
                late = None
            except TimeoutError as error:
                late = f"{error}; Orca said {ORCA.said_since(mark)}"
            self.assertIsNone(late)
        finally:
            x.stop(program)


class OrcaReadsThePage(unittest.TestCase):
    def setUp(self):
        self.x = SESSION
        self.output = tempfile.TemporaryFile("w+")
        self.start_program()

    def tearDown(self):
        self.x.stop(self.program)
        self.output.close()

    def start_program(self):
        mark = ORCA.mark()
        self.program = self.x.start([PROGRAM], env=ORCA.program_env(), stdout=self.output,
                                    stderr=subprocess.STDOUT)
        ORCA.wait_said(lambda said: times_said(FIRST_BOX, said),
                       "Orca reads the focused first box of Form1", mark, timeout=20)

    def press(self, key):
        mark = ORCA.mark()
        self.x.run(["xdotool", "key", "--clearmodifiers", key])
        return mark

    def tab_to(self, name):
        """Tab, and what Orca says for it once it has read the next box's name."""
        mark = self.press("Tab")
        return ORCA.wait_said(lambda said: times_said(name, said), f"Orca reads {name!r}", mark)

    def tab_to_check(self, answers=None):
        for name, answer_row in TAB_STOPS[:CHECK_STOP + 1]:
            self.tab_to(name)
            if answers and answer_row:
                self.x.run(["xdotool", "type", "--delay", "30", answers[answer_row - 1]])

    def check_outcome(self, key, outcome):
        mark = self.press(key)
        said = ORCA.wait_said(lambda said: times_said(outcome, said),
                              f"Orca says {outcome!r}", mark)
        # Qt's bridge complains on the program's output about events it cannot send on.
        self.output.seek(0)
        self.assertNotIn("qt.accessibility", self.output.read())
        return said

    def test_alt_7_reads_the_first_box_of_its_page_and_no_menu_item(self):
        # With every processor busy the screen reader's bridge answers late, above all while
        # a page is shown for the first time; that is when the menu bar used to take the
        # keyboard. Each press is on a Form1 just started and settled.
        with every_processor_busy(self.x):
            for press in range(ALT_7_PRESSES):
                if press:
                    self.x.stop(self.program)
                    self.start_program()
                with self.subTest(press=press):
                    ORCA.wait_quiet(ORCA.mark())
                    mark = self.press("alt+7")
                    said = ORCA.wait_said(lambda said: times_said(FORM6_FIRST_BOX, said),
                                          f"Orca reads {FORM6_FIRST_BOX!r}", mark)
                    for item in MENU_ITEMS:
                        self.assertEqual(times_said(item, said), 0, f"{item!r} in {said}")

    def test_the_edit_menu_opened_with_the_menu_key_is_read_in_russian(self):
        self.x.run(["xdotool", "type", "5"])
        ORCA.wait_quiet(self.press("shift+Home"))
        mark = self.press("Menu")
        said = ORCA.wait_quiet(mark)
        # Down walks the items that can be chosen, whether or not the others are stopped at.
        items = EDIT_MENU + ENGLISH_EDIT_MENU
        for _ in EDIT_MENU:
            down = self.press("Down")
            said += ORCA.wait_said(lambda heard: any(times_said(item, heard) for item in items),
                                   "Orca reads an item of the menu", down)
        for item in EDIT_MENU_ENABLED:
            self.assertGreater(times_said(item, said), 0, f"{item!r} not in {said}")
        for english in ENGLISH_EDIT_MENU:
            self.assertEqual(times_said(english, said), 0, f"{english!r} in {said}")
        ORCA.wait_quiet(self.press("Escape"))

    def test_tabbing_reads_each_box_name_once(self):
        for name, _ in TAB_STOPS:
            said = self.tab_to(name)
            with self.subTest(stop=name):
                for other in EVERY_NAME:
                    self.assertEqual(times_said(other, said), 1 if other == name else 0,
                                     f"{other!r} in {said}")

    def test_the_title_ticker_is_never_spoken(self):
        mark = ORCA.mark()
        time.sleep(3.5)  # at least three ticks of the title, once a second
        quiet = ORCA.said_since(mark)
        self.tab_to(TAB_STOPS[0][0])  # Orca was listening all along: it reads the next box
        self.assertEqual(quiet, [])

    def test_check_with_the_answers_empty_says_score_3_and_encouragement_once(self):
        self.tab_to_check()
        said = self.check_outcome("space", FAILURE)
        self.assertEqual(times_said(FAILURE, said), 1, said)
        self.assertEqual(times_said(MESSAGES[1], said), 0, said)
        # The focus stayed on the button: Tab goes on to the score box after it.
        said = self.tab_to("Оценка")
        self.assertEqual(times_said(FAILURE, said), 0, said)

        self.tab_to("Очистить ответы")
        mark = self.press("space")
        said = ORCA.wait_quiet(mark)
        for text in ["Оценка"] + MESSAGES:
            self.assertEqual(times_said(text, said), 0, f"Clear: {said}")

    def test_check_with_all_eight_right_says_score_11_and_praise_once_each_time(self):
        self.tab_to_check(RIGHT_ANSWERS)
        for key in ("space", "Return"):
            said = self.check_outcome(key, SUCCESS)
            with self.subTest(key=key):
                self.assertEqual(times_said(SUCCESS, said), 1, said)
                self.assertEqual(times_said(MESSAGES[0], said), 0, said)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
