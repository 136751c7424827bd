"""The AT-SPI accessibility bus of a test desktop, which screen readers, on-screen keyboards and
Qt's bridge meet on.

start(x11) starts at-spi-bus-launcher in an X11Session (it starts the accessibility bus and its
registry) and returns once it answers for org.a11y.Bus on the session bus; it is stopped with
the session.
"""

import subprocess

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
STARTUP_TIMEOUT = 30.0
CALL_TIMEOUT = 10.0


def start(x11):
    x11.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
              stderr=x11.log("at-spi.log"))

    def answers():
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            env=x11.env, capture_output=True, timeout=CALL_TIMEOUT).returncode == 0

    x11.wait_until(answers, "the AT-SPI bus answers", timeout=STARTUP_TIMEOUT)
