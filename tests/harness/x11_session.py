"""A private X server with a real window manager, for tests that only a window manager can answer.

Each session starts, in this order:
  - Xvfb on a display it picks itself (-displayfd), so sessions running in parallel never collide;
  - a private D-Bus session bus, so that no Qt program autolaunches a bus that outlives the test;
  - a window manager with its stock configuration (an empty XDG_CONFIG_HOME hides any personal
    one): openbox unless asked for another of WINDOW_MANAGERS (mutter as GNOME runs it on X11,
    kwin as KDE Plasma does), ready once it has claimed _NET_SUPPORTING_WM_CHECK on the root
    window. A window manager that cannot start raises RuntimeError, with its log.
When the session ends, also on an exception, everything it started is stopped by process id, in
reverse order. Children are also told by the kernel to stop if the test process itself dies.

From Python, with tests/ on the module path (ctest sets PYTHONPATH):

    from harness.x11_session import X11Session
    with X11Session() as x:
        program = x.start(["build/app/Project1"])
        form1 = x.wait_until(lambda: x.mapped_window("Form1"), "Form1 is mapped")
        x.run(["xdotool", "key", "alt+5"])
        assert "_NET_WM_STATE_SKIP_TASKBAR" in x.net_wm_state(x.window("Form4"))

From any other language, as a wrapper that exits with the command's exit code:

    /usr/bin/python3 tests/harness/x11_session.py [--screen WxHxD] [--window-manager NAME] \
        [--bottom-panel PROGRAM HEIGHT] -- command [args...]

A bottom panel is a program (tests/x11/bottom_panel.cpp) that reserves a strip along the bottom
of the screen, as a desktop's task bar does; the command starts once the window manager has
taken that strip out of the work area.

The command sees DISPLAY and DBUS_SESSION_BUS_ADDRESS of the session, and no QT_QPA_PLATFORM.
"""

import argparse
import os
import re
import subprocess
import shutil
import sys

from harness import checks
from harness.processes import Session, die_with_parent

DEFAULT_SCREEN = "1280x1024x24"
STARTUP_TIMEOUT = 20.0
PANEL_ATTEMPTS = 3
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.03

HERE = os.path.dirname(os.path.abspath(__file__))
# kwin's frame in the sessions: a theme of the harness's own (kwin_frame/main.qml says why).
KWIN_FRAME = os.path.join(HERE, "kwin_frame")
KWIN_FRAME_ID = "multiplication-drill-test-frame"

# The command lines of the window managers a session can run, by name.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
}


class X11Session(Session):
    def __init__(self, screen=DEFAULT_SCREEN, bottom_panel=None, window_manager="openbox"):
        if window_manager not in WINDOW_MANAGERS:
            raise ValueError(f"no window manager named {window_manager!r}")
        self.screen = screen
        self.window_manager = window_manager
        self.bottom_panel = bottom_panel  # (program, height) or None
        self.display = None
        self.env = None
        super().__init__()

    scratch_prefix = "x11-session-"

    def _begin(self):
        self._start_server()
        self._start_bus()
        self._start_window_manager()
        if self.bottom_panel:
            self.start_bottom_panel(*self.bottom_panel)

    @property
    def processes(self):
        """What the session has started and not yet stopped, oldest first."""
        return list(self._processes)

    # Processes.

    def start(self, args, **popen_args):
        """Starts a program in the session; it is stopped when the session ends."""
        popen_args.setdefault("env", self.env)
        return self._started(subprocess.Popen(args, preexec_fn=die_with_parent, **popen_args))

    def run(self, args, check=True):
        """Runs a short command (xprop, xdotool, ...) in the session and returns its stdout."""
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
        return result.stdout

    @staticmethod
    def wait_until(predicate, what, timeout=DEFAULT_TIMEOUT):
        """Polls until predicate() gives a true value and returns it; the window manager
        animates and answers asynchronously, so tests never sleep a fixed time."""
        return checks.wait_until(predicate, what, timeout, POLL_INTERVAL)

    # Windows, found by exact title. Ids are X window ids as integers.

    def windows(self, title):
        """All client windows with this exact title, mapped or not."""
        result = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                                env=self.env, capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        return [int(line) for line in result.stdout.split()]

    def window(self, title):
        """The one mapped window with this title, or the one window if none is mapped."""
        found = self.windows(title)
        mapped = [w for w in found if self.is_mapped(w)]
        candidates = mapped or found
        if len(candidates) != 1:
            raise LookupError(f"expected one window titled {title!r}, found {candidates}")
        return candidates[0]

    def mapped_window(self, title):
        """The mapped window with this title, or None."""
        mapped = [w for w in self.windows(title) if self.is_mapped(w)]
        return mapped[0] if len(mapped) == 1 else None

    def is_mapped(self, window):
        out = self.run(["xwininfo", "-id", str(window)], check=False)
        return "Map State: IsViewable" in out

    def active_window(self):
        match = re.search(r"window id # (0x[0-9a-f]+)", self.root_property("_NET_ACTIVE_WINDOW"))
        return int(match.group(1), 16) if match else None

    def client_list(self):
        """Every window the window manager manages, in the order they were mapped."""
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.root_property("_NET_CLIENT_LIST"))]

    def stacking_order(self):
        """Managed windows from bottom to top."""
        out = self.root_property("_NET_CLIENT_LIST_STACKING")
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]

    def property(self, window, name):
        return self.run(["xprop", "-id", str(window), name], check=False)

    def root_property(self, name):
        return self.run(["xprop", "-root", name], check=False)

    def net_wm_state(self, window):
        return set(re.findall(r"(?<!\w)(?:_KDE)?_NET_WM_STATE_\w+",
                              self.property(window, "_NET_WM_STATE")))

    def is_iconic(self, window):
        return "Iconic" in self.property(window, "WM_STATE")

    def text_property(self, window, name):
        """A string property's value, e.g. WM_CLASS gives ['Project1', 'Project1']."""
        return re.findall(r'"((?:[^"\\]|\\.)*)"', self.property(window, name))

    def work_area(self):
        """(left, top, width, height) of the first desktop's work area, or None before the
        window manager has set one (kwin sets none while nothing reserves a strip)."""
        numbers = re.findall(r"\d+", self.root_property("_NET_WORKAREA").split("=")[-1])
        return tuple(int(n) for n in numbers[:4]) if len(numbers) >= 4 else None

    def frame_extents(self, window):
        numbers = re.findall(r"\d+", self.property(window, "_NET_FRAME_EXTENTS").split("=")[-1])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def outer_geometry(self, window):
        """(left, top, width, height) of the window with the window manager's frame."""
        out = self.run(["xwininfo", "-id", str(window)])

        def field(label):
            return int(re.search(rf"{label}:\s+(-?\d+)", out).group(1))

        left, right, top, bottom = self.wait_until(lambda: self.frame_extents(window),
                                                   "the frame extents are set")
        return (field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
                field("Width") + left + right, field("Height") + top + bottom)

    # A desktop's task bar.

    def start_bottom_panel(self, program, height):
        """Starts a panel program that reserves `height` pixels along the bottom of the screen
        and waits until the window manager has taken them out of the work area."""
        width, screen_height = (int(n) for n in self.screen.split("x")[:2])
        # Openbox sets the work area last when it starts; a dock mapped before that keeps its
        # strut unheeded. kwin publishes none until something reserves a strip.
        if self.window_manager == "openbox":
            self.wait_until(self.work_area, "openbox has set the work area",
                            timeout=STARTUP_TIMEOUT)
        wanted = (0, 0, width, screen_height - int(height))
        # Once, in a full suite run under load, a dock mapped even after that stayed unheeded
        # for good; why was not found. A panel whose strip is not taken out within a few
        # seconds is replaced by a fresh one.
        for attempt in range(PANEL_ATTEMPTS):
            panel = self.start([program, str(height)], stderr=self.log("panel.log"))

            def reserved():
                if panel.poll() is not None:
                    raise RuntimeError("the panel exited: " + self.tail("panel.log"))
                return self.work_area() == wanted

            try:
                self.wait_until(reserved, "the panel's strip is out of the work area",
                                timeout=STARTUP_TIMEOUT / PANEL_ATTEMPTS)
                return
            except TimeoutError:
                if attempt == PANEL_ATTEMPTS - 1:
                    raise
                print(f"the panel's strip was not taken out of the work area "
                      f"{self.work_area()}; starting a fresh panel", file=sys.stderr)
                self.stop(panel)

    # Start-up.

    def _start_server(self):
        read_end, write_end = os.pipe()
        try:
            self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                        "-nolisten", "tcp", "-noreset"],
                       env=os.environ.copy(), pass_fds=(write_end,),
                       stdout=subprocess.DEVNULL, stderr=self.log("xvfb.log"))
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number.isdigit():
            raise RuntimeError("Xvfb did not report a display: " + self.tail("xvfb.log"))
        self.display = ":" + number
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env["DISPLAY"] = self.display
        config = os.path.join(self.scratch, "config")
        os.mkdir(config)
        env["XDG_CONFIG_HOME"] = config
        env["XDG_CACHE_HOME"] = os.path.join(self.scratch, "cache")
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        self.env = env

    def _start_bus(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(["dbus-daemon", "--session"],
                                                              "dbus.log")

    def _give_kwin_its_frame(self):
        data = os.path.join(self.scratch, "data")
        shutil.copytree(KWIN_FRAME, os.path.join(data, "kwin", "decorations", KWIN_FRAME_ID))
        self.env["XDG_DATA_HOME"] = data
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kwinrc"), "w") as settings:
            settings.write("[org.kde.kdecoration2]\nlibrary=org.kde.kwin.aurorae\n"
                           f"theme={KWIN_FRAME_ID}\n")

    def _start_window_manager(self):
        name = self.window_manager
        log = f"{name}.log"
        if name == "kwin":
            self._give_kwin_its_frame()
        try:
            manager = self.start(WINDOW_MANAGERS[name], stdout=self.log(log),
                                 stderr=subprocess.STDOUT)
        except FileNotFoundError as error:
            raise RuntimeError(f"{name} cannot start here: {error}") from error

        def ready():
            if manager.poll() is not None:
                raise RuntimeError(f"{name} exited with {manager.returncode}: " + self.tail(log))
            return "window id #" in self.root_property("_NET_SUPPORTING_WM_CHECK")

        try:
            self.wait_until(ready, f"{name} manages the screen", timeout=STARTUP_TIMEOUT)
        except TimeoutError as error:
            raise RuntimeError(f"{error}: " + self.tail(log)) from error


def main():
    parser = argparse.ArgumentParser(
        description="Runs a command on a private Xvfb with a window manager.")
    parser.add_argument("--screen", default=DEFAULT_SCREEN)
    parser.add_argument("--window-manager", choices=sorted(WINDOW_MANAGERS), default="openbox")
    parser.add_argument("--bottom-panel", nargs=2, metavar=("PROGRAM", "HEIGHT"))
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command given")
    with X11Session(options.screen, options.bottom_panel, options.window_manager) as session:
        process = session.start(command)
        return process.wait()


if __name__ == "__main__":
    sys.exit(main())
