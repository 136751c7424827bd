"""Drives the real Project1 in an X11Session with real input from xdotool: where its controls
are on screen, opening pages, pressing buttons, and ending the program through "Выход".

    from harness.x11_session import X11Session
    from harness.project1_driver import Project1Driver
    with X11Session() as x:
        drill = Project1Driver(x, ["build/app/Project1"])
        drill.start()
        drill.scripted_session()
        assert drill.quit_through_menu() == 0
"""

import time

PAGES = [f"Form{n}" for n in range(1, 9)]

# Client-area coordinates from the page layout: the top of row 1, the answer column
# (left, width) and the bottom row (top, Clear, Back, Check as (left, width)).
ROW1_TOP = {"Form1": 48, "Form2": 64, "Form3": 64, "Form4": 56,
            "Form5": 56, "Form6": 64, "Form7": 56, "Form8": 64}
ANSWER_COLUMN = {"Form1": (312, 73), "Form2": (408, 41), "Form3": (432, 41), "Form4": (416, 49),
                 "Form5": (408, 41), "Form6": (376, 41), "Form7": (392, 41), "Form8": (408, 41)}
BOTTOM_ROW = {
    "Form1": (304, (0, 97), None, (304, 107)),
    "Form2": (320, (0, 97), (112, 75), (320, 105)),
    "Form3": (320, (0, 97), (120, 75), (320, 105)),
    "Form4": (312, (0, 97), (112, 75), (304, 105)),
    "Form5": (320, (0, 97), (112, 75), (328, 105)),
    "Form6": (320, (0, 97), (120, 75), (304, 105)),
    "Form7": (328, (0, 97), (112, 75), (336, 105)),
    "Form8": (336, (0, 97), (112, 75), (312, 113)),
}
ROW_PITCH = 32
EDIT_HEIGHT = 21
BUTTON_HEIGHT = 25
# Form1's client area starts below its menu bar: 19 pixels as measured with the stand-in
# font. Buttons are 25 and boxes 21 pixels high, so a few pixels either way still hit.
MENU_BAR_HEIGHT = 19
# Centres of the menu bar items "* на 2" to "* на 9", as measured; "Выход" is further right.
MENU_ITEM_CENTRES = [(24 + 43 * k, 9) for k in range(8)]

EXPECTED = {
    "Form1": ["10", "6", "14", "18", "4", "8", "12", "16"],
    "Form2": ["15", "9", "6", "24", "18", "27", "12", "21"],
    "Form3": ["28", "12", "8", "32", "24", "36", "20", "16"],
    "Form4": ["15", "25", "45", "10", "35", "40", "30", "20"],
    "Form5": ["36", "12", "42", "54", "24", "30", "18", "48"],
    "Form6": ["28", "63", "14", "49", "42", "56", "35", "21"],
    "Form7": ["72", "48", "32", "16", "56", "24", "64", "40"],
    "Form8": ["45", "27", "54", "18", "72", "36", "63", "81"],
}


def client_offset(page):
    """Where the client area starts below the window's top: under Form1's menu bar."""
    return MENU_BAR_HEIGHT if page == "Form1" else 0


def answer_box_centre(page, row):
    left, width = ANSWER_COLUMN[page]
    top = ROW1_TOP[page] + ROW_PITCH * (row - 1) + client_offset(page)
    return left + width // 2, top + EDIT_HEIGHT // 2


def button_centre(page, button):
    """The centre of "check", "clear" or "back" in the page's window, or None."""
    top, clear, back, check = BOTTOM_ROW[page]
    span = {"check": check, "clear": clear, "back": back}[button]
    if span is None:
        return None
    return span[0] + span[1] // 2, top + client_offset(page) + BUTTON_HEIGHT // 2


class Project1Driver:
    """The program started by `command` in the session; popen_args (stdout=..., say) go to
    the session's start."""

    def __init__(self, session, command, env=None, timeout=20.0, **popen_args):
        self.x = session
        self.command = command
        self.popen_args = dict(popen_args, **({"env": env} if env else {}))
        self.timeout = timeout
        self.process = None
        self.form1 = None

    def start(self, until_active=True):
        """Starts the program and waits until Form1 is mapped and, unless told otherwise,
        active."""
        self.process = self.x.start(self.command, **self.popen_args)
        self.form1 = self.x.wait_until(lambda: self.alive() and self.x.mapped_window("Form1"),
                                       "Form1 is mapped", timeout=self.timeout)
        if until_active:
            self.wait_active(self.form1, "Form1 is active")
        return self.process

    def alive(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"Project1 ended early with {self.process.returncode}")
        return True

    def wait_active(self, window, what):
        self.x.wait_until(lambda: self.alive() and self.x.active_window() == window, what,
                          timeout=self.timeout)

    def wait_keyboard(self, window, what):
        """Waits until the window has the X input focus, where keys go; openbox gives it when
        it maps a window, before the window is active."""
        self.x.wait_until(lambda: self.alive() and self.x.run(["xdotool", "getwindowfocus"])
                          .strip() == str(window), what, timeout=self.timeout)

    def key(self, *keys):
        self.x.run(["xdotool", "key", "--clearmodifiers", *keys])

    def type(self, text):
        self.x.run(["xdotool", "type", "--clearmodifiers", "--delay", "1", "--", text])

    def box_text(self):
        """The focused box's text, read by selecting it with End and Shift+Home, copying it with
        Ctrl+Insert (keys every layout has) and reading the clipboard; the program handles the
        copy before it answers the clipboard request, so the text read is the box's text after
        every key sent before it. The box is left with all of its text selected."""
        self.key("End", "shift+Home", "ctrl+Insert")

        # Before the program's first copy the clipboard may have no owner at all: then the
        # server answers at once, before the program has handled the keys, and is asked again.
        def copied():
            try:
                return [self.x.run(["xclip", "-o", "-selection", "clipboard"])]
            except RuntimeError as error:
                print(f"box_text: asking again, the clipboard has no owner yet ({error})",
                      flush=True)
                return None

        return self.x.wait_until(copied, "the box's text is copied", timeout=self.timeout)[0]

    def click(self, window, point):
        self.x.run(["xdotool", "mousemove", "--window", str(window), str(point[0]), str(point[1]),
                    "click", "1"])

    def activate(self, window):
        """Asks the window manager to activate the window, without waiting: while a popup of
        the program holds the keyboard, the request is not granted (see bring_forward)."""
        self.x.run(["xdotool", "windowactivate", str(window)], check=False)

    def bring_forward(self, window, what):
        """Activates the window; an open popup (a context menu, say) is closed with Escape
        first, since it keeps the keyboard and the window manager cannot activate past it."""
        deadline = time.monotonic() + self.timeout
        while True:
            self.activate(window)
            try:
                self.x.wait_until(lambda: self.alive() and self.x.active_window() == window,
                                  what, timeout=1.0)
                return
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise
                active = self.x.active_window()
                active = hex(active) if active else None
                print(f"bring_forward: not yet {what} (active window {active}); "
                      "closing a popup with Escape and asking again", flush=True)
                self.key("Escape")

    def open_page(self, page):
        """Brings a page forward through the main window's Alt+digit mnemonic."""
        self.bring_forward(self.form1, "Form1 is active")
        self.key(f"alt+{PAGES.index(page) + 2}")
        window = self.x.wait_until(lambda: self.alive() and self.x.mapped_window(page),
                                   f"{page} is mapped", timeout=self.timeout)
        self.wait_active(window, f"{page} is active")
        return window

    def answer_page(self, page, window, rows):
        for row in rows:
            self.click(window, answer_box_centre(page, row))
            self.type(EXPECTED[page][row - 1])

    def scripted_session(self):
        """What a pupil does in one sitting: answers, Check and Clear on the main page, then
        every other page opened, answered, checked and left by Back or by its close box."""
        self.answer_page("Form1", self.form1, range(1, 9))
        for button in ("check", "clear", "check"):
            self.click(self.form1, button_centre("Form1", button))
        for page in PAGES[1:]:
            window = self.open_page(page)
            self.answer_page(page, window, (1, 2))
            self.click(window, button_centre(page, "check"))
            if PAGES.index(page) % 2 == 0:
                self.key("alt+F4")
                self.x.wait_until(lambda: self.alive() and not self.x.is_mapped(window),
                                  f"{page} is hidden", timeout=self.timeout)
            else:
                self.click(window, button_centre(page, "back"))
                self.wait_active(self.form1, "Form1 is active again")

    def quit_through_menu(self, timeout=None):
        """Chooses "Выход" from the keyboard (it has no mnemonic: Alt enters the menu bar on
        its first item, Left wraps round to the last) and gives the exit code. The one way
        every test ends the program through its menu."""
        self.bring_forward(self.form1, "Form1 is active")
        self.wait_keyboard(self.form1, "Form1 has the keyboard")
        self.key("alt")
        self.key("Left")
        self.key("Return")
        return self.process.wait(timeout or self.timeout)
