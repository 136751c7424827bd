"""The AT-SPI accessibility bus of a test desktop, which screen readers, on-screen keyboards and
Qt's bridge meet on.

start(x11) starts at-spi-bus-launcher in an X11Session (it starts the accessibility bus and its
registry) and returns once that launcher owns org.a11y.Bus on the session bus and answers for
it; it is stopped with the session. reader(x11) then gives this process libatspi
(gir1.2-atspi-2.0) on that bus, and applications(Atspi, pid) what a process registered there.

Until then nothing may call org.a11y.Bus: the session bus would start a launcher of its own for
the call, with the bus's environment rather than the session's, so without the session's
settings; that one reports the desktop's accessibility off, and Qt's bridge stays off.
"""

import os
import subprocess

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
STARTUP_TIMEOUT = 30.0
CALL_TIMEOUT = 10.0


def start(x11):
    launcher = x11.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                         stderr=x11.log("at-spi.log"))

    def session_bus(*call):
        return subprocess.run(["dbus-send", "--session", "--print-reply", *call], env=x11.env,
                              capture_output=True, text=True, timeout=CALL_TIMEOUT)

    def owned():
        if launcher.poll() is not None:
            raise RuntimeError(f"at-spi-bus-launcher ended ({launcher.returncode}): "
                               + x11.tail("at-spi.log"))
        # Asking the bus who owns the name starts nothing.
        reply = session_bus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
        return "boolean true" in reply.stdout

    def answers():
        return session_bus("--dest=org.a11y.Bus", "/org/a11y/bus",
                           "org.a11y.Bus.GetAddress").returncode == 0

    x11.wait_until(owned, "at-spi-bus-launcher owns org.a11y.Bus", timeout=STARTUP_TIMEOUT)
    x11.wait_until(answers, "the AT-SPI bus answers", timeout=STARTUP_TIMEOUT)


def reader(x11):
    """libatspi's module for this process, reading the session's AT-SPI registry; once per
    process, after start(), as libatspi keeps the buses it first connected to."""
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = x11.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ["DISPLAY"] = x11.display
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def applications(atspi, pid):
    """The applications on the registry that the process pid registered, in the registry's
    order."""
    desktop = atspi.get_desktop(0)
    found = (desktop.get_child_at_index(index) for index in range(desktop.get_child_count()))
    return [app for app in found if app and app.get_process_id() == pid]
