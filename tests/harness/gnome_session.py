"""A real GNOME Shell desktop on Wayland, headless, with its Xwayland, for the tests that only
GNOME can answer.

Each session starts, in this order, every process in one process group of its own:
  - a stand-in system bus (gnome-shell aborts in its login-manager code without one) and a
    private session bus, both seeing the session's own HOME and XDG_RUNTIME_DIR;
  - gnome-shell --headless --wayland on a virtual monitor, in unsafe mode (its hidden
    --unsafe-mode, on GNOME 43 and 48 alike), so that org.gnome.Shell.Eval answers; the
    settings are read from a key file in the session's HOME (GSETTINGS_BACKEND=keyfile), since
    nothing else is there to keep them;
  - it is ready once Eval answers, Xwayland's display is known (the shell's own DISPLAY and
    XAUTHORITY), the overview GNOME opens at start-up has been closed and Xwayland has the
    shell's virtual pointer and keyboard.
When the session ends, also on an exception, the process group is stopped.

    from harness.gnome_session import GnomeSession
    with GnomeSession() as gnome:
        program = gnome.start(["build/app/Project1"])
        gnome.wait_until(lambda: gnome.window("Form1"), "Form1 is shown")
        gnome.click(300, 200)

The program sees the environment a GNOME session gives it (program_environment): WAYLAND_DISPLAY,
DISPLAY and XAUTHORITY of mutter's Xwayland, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME,
the session bus, and no QT_QPA_PLATFORM.

Input goes through Clutter's virtual devices inside the shell, as a person's would: a press and
its release are separate calls with a person's pause between them (sent in one call they gave
wrong results).
"""

import json
import os
import subprocess
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from harness import checks  # noqa: E402
from harness.processes import Session, die_with_parent, stop  # noqa: E402

DEFAULT_MONITOR = "1280x1024"
STARTUP_TIMEOUT = 40.0
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05
# A person holds a key or a button down for a moment; so does every press here.
PERSONS_PAUSE = 0.15

# The shell's main module, kept where Eval reaches it as global.drillMain. GNOME 43's shell is
# made of legacy scripts, which imports.ui reaches; GNOME 48's are ES modules, which only a
# dynamic import loads (and 48's Eval waits for the promise).
MAIN_MODULE_SCRIPTS = (
    "global.drillMain = imports.ui.main; true",
    "import('resource:///org/gnome/shell/ui/main.js')"
    ".then(main => { global.drillMain = main; return true; })",
)

# Clutter's key symbols, as the virtual keyboard takes them.
KEYS = {"super": 0xffeb, "alt": 0xffe9, "space": 0x20, "h": 0x68, "left": 0xff51,
        "return": 0xff0d}

# Every window in stacking order, bottom first, with what the tests read of it.
WINDOWS_SCRIPT = """
global.display.sort_windows_by_stacking(global.get_window_actors().map(a => a.meta_window))
    .filter(w => w.get_window_type() === imports.gi.Meta.WindowType.NORMAL)
    .map(w => {
        const frame = w.get_frame_rect();
        const client = w.frame_rect_to_client_rect(frame);
        return {title: w.get_title(),
                client_type: w.get_client_type() === imports.gi.Meta.WindowClientType.X11
                    ? "x11" : "wayland",
                frame: [frame.x, frame.y, frame.width, frame.height],
                client: [client.x, client.y, client.width, client.height],
                minimized: w.minimized, focused: w.has_focus(), skip_taskbar: w.skip_taskbar};
    })
"""

INPUT_DEVICES = """
const Clutter = imports.gi.Clutter;
const GLib = imports.gi.GLib;
if (!global.drillInput) {
    const seat = Clutter.get_default_backend().get_default_seat();
    global.drillInput = {
        pointer: seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE),
        keyboard: seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE)};
}
"""


# Run in a process of its own, so that this one opens no X display.
XWAYLAND_DEVICES_SCRIPT = """
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk
Gdk.init([])
seat = Gdk.Display.get_default().get_default_seat()
for device in seat.get_slaves(Gdk.SeatCapabilities.ALL):
    print(device.get_name())
"""


class CompositorUnavailable(RuntimeError):
    """GNOME Shell could not be started on this machine; the message says why."""


class GnomeSession(Session):
    def __init__(self, monitor=DEFAULT_MONITOR):
        self.monitor = monitor
        self.xauthority = None
        self.env = None
        self.display = None
        self.wayland_display = "wayland-drill"
        self._group = None
        self._bus = None
        self._shell = None
        super().__init__()

    scratch_prefix = "gnome-session-"
    unavailable = CompositorUnavailable

    def _begin(self):
        try:
            self._prepare_home()
            self._start_buses()
            self._start_shell()
        except OSError as error:  # a program of the desktop is not installed, say
            raise CompositorUnavailable(str(error)) from error

    def close(self):
        super().close()
        self._group = None

    def _stop_one(self, process):
        # What the shell and the buses started on their own (the accessibility bus, portals)
        # is in the session's process group, which the first process started leads; it is
        # stopped last, with the rest of its group.
        stop(process, whole_group=process.pid == self._group)

    # Processes.

    def start(self, args, env=None, **popen_args):
        """Starts a program in the session, by default with a GNOME session's environment; it is
        stopped when the session ends."""
        popen_args.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env or self.program_environment(args),
                                   process_group=self._group or 0,
                                   preexec_fn=die_with_parent, **popen_args)
        if self._group is None:
            self._group = process.pid
        return self._started(process)

    def program_environment(self, command=None):
        """What a program started from GNOME's launcher sees, with no platform chosen for Qt.
        With the command, the launcher's startup id too, which lets the program's first window
        take the focus as one started from the dash does."""
        env = dict(self.env)
        env.update(WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland",
                   XDG_CURRENT_DESKTOP="GNOME")
        if command:
            startup_id = self.eval(
                "global.create_app_launch_context(global.get_current_time(), -1)"
                ".get_startup_notify_id(imports.gi.Gio.AppInfo.create_from_commandline("
                f"{json.dumps(command[0])}, null, 0), [])")
            env.update(DESKTOP_STARTUP_ID=startup_id, XDG_ACTIVATION_TOKEN=startup_id)
        env.pop("GSETTINGS_BACKEND", None)
        if self.display:
            env.update(DISPLAY=self.display, XAUTHORITY=self.xauthority)
        return env

    @staticmethod
    def wait_until(predicate, what, timeout=DEFAULT_TIMEOUT):
        return checks.wait_until(predicate, what, timeout, POLL_INTERVAL)

    # The shell.

    def eval(self, script):
        """Runs JavaScript in the shell and returns its value, read back from JSON."""
        reply = self._bus.call_sync("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell",
                                    "Eval", GLib.Variant("(s)", (script,)), None,
                                    Gio.DBusCallFlags.NONE, int(DEFAULT_TIMEOUT * 1000), None)
        succeeded, result = reply.unpack()
        if not succeeded:
            raise RuntimeError(f"the shell could not run {script.strip()[:80]!r}: {result}")
        return json.loads(result) if result else None

    def windows(self):
        """The normal windows, bottom to top, each a dict (title, client_type, frame, client,
        minimized, focused, skip_taskbar); rectangles are [left, top, width, height]."""
        return self.eval(WINDOWS_SCRIPT)

    def window(self, title):
        """The one window with this title, or None."""
        found = [w for w in self.windows() if w["title"] == title]
        return found[0] if len(found) == 1 else None

    def switcher_entries(self):
        """The titles Alt+Tab lists, in its order."""
        return self.eval("global.display.get_tab_list(imports.gi.Meta.TabList.NORMAL, null)"
                         ".map(w => w.get_title())")

    def work_area(self):
        """(left, top, width, height) of the free area of the monitor: the top bar is not in it."""
        return tuple(self.eval(
            "const r = global.workspace_manager.get_active_workspace()"
            ".get_work_area_for_monitor(0); [r.x, r.y, r.width, r.height]"))

    def activate(self, title):
        """Brings the window forward as a click on it in the overview does."""
        self.eval(f"global.display.get_tab_list(imports.gi.Meta.TabList.NORMAL, null)"
                  f".find(w => w.get_title() === {json.dumps(title)})"
                  f".activate(global.get_current_time()); true")

    # Input.

    def _input(self, command):
        self.eval(INPUT_DEVICES + command + "; true")

    def move_pointer(self, x, y):
        self._input(f"global.drillInput.pointer.notify_absolute_motion("
                    f"GLib.get_monotonic_time(), {x}, {y})")

    def _button(self, state):
        self._input(f"global.drillInput.pointer.notify_button(GLib.get_monotonic_time(), "
                    f"Clutter.BUTTON_PRIMARY, Clutter.ButtonState.{state})")

    def click(self, x, y):
        """A left click at a point of the screen."""
        self.move_pointer(x, y)
        time.sleep(PERSONS_PAUSE)
        self._button("PRESSED")
        time.sleep(PERSONS_PAUSE)
        self._button("RELEASED")

    def _key(self, name, state):
        self._input(f"global.drillInput.keyboard.notify_keyval(GLib.get_monotonic_time(), "
                    f"{KEYS[name]}, Clutter.KeyState.{state})")

    def key(self, *names):
        """Presses the keys in turn and lets them go in reverse order, e.g. key("super", "h")."""
        for name in names:
            self._key(name, "PRESSED")
            time.sleep(PERSONS_PAUSE)
        for name in reversed(names):
            self._key(name, "RELEASED")
            time.sleep(PERSONS_PAUSE / 3)

    # Logs.

    # Start-up.

    def _prepare_home(self):
        home = os.path.join(self.scratch, "home")
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(home)
        os.mkdir(runtime, 0o700)
        settings = os.path.join(home, ".config/glib-2.0/settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/shell]\n"
                          "welcome-dialog-last-shown-version='999'\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                            "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS",
                            "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME",
                            "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="keyfile",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.env = env

    def _start_buses(self):
        socket = os.path.join(self.scratch, "system_bus_socket")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.start_bus(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
             f"--address=unix:path={socket}"], "system-bus.log")
        address = self.start_bus(["dbus-daemon", "--session"], "session-bus.log")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self._bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def _shell_environment(self, name):
        return self.eval(f"imports.gi.GLib.getenv({json.dumps(name)})")

    @staticmethod
    def _prepare_x11_socket_folder():
        # Mutter makes the folder itself where it is missing (a fresh /tmp), with the umask's
        # 1755, and then refuses it: "Directory /tmp/.X11-unix is not writable".
        folder = "/tmp/.X11-unix"
        if not os.path.isdir(folder):
            os.makedirs(folder, exist_ok=True)
            os.chmod(folder, 0o1777)

    def _load_main_module(self):
        for script in MAIN_MODULE_SCRIPTS:
            try:
                if self.eval(script) is True:
                    return
            except RuntimeError:
                continue
        raise CompositorUnavailable("the shell's main module could not be reached through Eval")

    def main(self, expression):
        """The value of a JavaScript expression on the shell's main module, named Main."""
        return self.eval(f"(Main => ({expression}))(global.drillMain)")

    def _start_shell(self):
        self._prepare_x11_socket_folder()
        self._shell = self.start(
            ["gnome-shell", "--headless", "--wayland", "--wayland-display", self.wayland_display,
             "--virtual-monitor", self.monitor, "--unsafe-mode"], env=self.env,
            stderr=subprocess.STDOUT, stdout=self.log("gnome-shell.log"))

        def shell_answers():
            if self._shell.poll() is not None:
                raise CompositorUnavailable(
                    f"gnome-shell exited with {self._shell.returncode}: "
                    + self.read_log("gnome-shell.log")[-3000:])
            try:
                return self.eval("global.context.unsafe_mode") is True
            except GLib.Error:
                return False

        try:
            self.wait_until(shell_answers, "GNOME Shell answers Eval in unsafe mode",
                            timeout=STARTUP_TIMEOUT)
            # Xwayland's display is the next free one, never to be assumed; the shell hands
            # its DISPLAY and XAUTHORITY to the programs it starts.
            self.display = self.wait_until(lambda: self._shell_environment("DISPLAY"),
                                           "mutter names its Xwayland display",
                                           timeout=STARTUP_TIMEOUT)
            self.xauthority = self.wait_until(
                lambda: self._existing(self._shell_environment("XAUTHORITY")),
                "mutter has written Xwayland's auth file", timeout=STARTUP_TIMEOUT)
        except TimeoutError as error:
            raise CompositorUnavailable(
                f"{error}; gnome-shell's log: " + self.read_log("gnome-shell.log")[-3000:])
        self._load_main_module()
        # GNOME opens the overview as its start-up ends; a session's first window would show
        # behind it.
        self.wait_until(lambda: self.main("Main.layoutManager._startingUp") is False,
                        "GNOME Shell has finished starting up", timeout=STARTUP_TIMEOUT)
        self.main("Main.overview.hide(), true")
        self.wait_until(lambda: self.main("Main.overview.visible") is False,
                        "the overview has closed")
        self._make_input_devices()

    @staticmethod
    def _existing(path):
        return path if path and os.path.exists(path) else None

    def _make_input_devices(self):
        # A headless shell has no pointer or keyboard until the virtual ones are made, and
        # Xwayland adds its own devices only then. Made by a test's first click, that change
        # raced the click: the motion reached the program and the press did not. So they are
        # made here, the pointer put in the middle of the monitor, and Xwayland waited for.
        width, height = (int(n) for n in self.monitor.split("x"))
        self.move_pointer(width // 2, height // 2)
        self.wait_until(lambda: {"xwayland-pointer", "xwayland-keyboard"}
                        <= set(self._xwayland_devices()),
                        "Xwayland has the shell's pointer and keyboard")

    def _xwayland_devices(self):
        """The kinds of input device Xwayland has, as GDK lists them: xwayland-pointer and
        so on, without the seat's number."""
        listed = subprocess.run(
            ["/usr/bin/python3", "-c", XWAYLAND_DEVICES_SCRIPT],
            env=dict(self.program_environment(), GDK_BACKEND="x11"),
            capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        return [name.split(":")[0] for name in listed.stdout.split("\n") if name]
