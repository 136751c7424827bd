"""The program as a screen reader finds it under GNOME with Qt's GTK platform theme, which Debian
installs with Qt: one application on the AT-SPI registry for the program's process, Qt's, with
Form1 in it. The theme starts GTK, and GTK's own accessibility bridge would register a second,
empty application for the same process, listed first.

Usage: gtk_theme_accessibility_test.py PATH_TO_PROJECT1
One X server (Xvfb, openbox, session bus) and AT-SPI bus; each case starts a fresh Project1,
exposed to AT-SPI as with a screen reader running, and reads the registry from this process.
"""

import os
import subprocess
import sys
import unittest

from harness import accessibility_bus
from harness.x11_session import X11Session

PROGRAM = None
TIMEOUT = 10.0
# What Qt loads for the theme, and GTK's own library, as the process maps them.
THEME_LIBRARIES = ("libqgtk3.so", "libgtk-3.so")


def described(apps):
    """(name, toolkit, names of its children) of each application."""
    found = []
    for app in apps:
        children = [app.get_child_at_index(n) for n in range(app.get_child_count())]
        found.append((app.get_name(), app.get_toolkit_name(),
                      [child.get_name() for child in children if child]))
    return found


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        return {line.split()[-1].rsplit("/", 1)[-1] for line in maps if "/" in line}


class OneApplicationUnderGtkTheme(unittest.TestCase):
    def test_the_registry_lists_the_program_once_with_form1(self):
        with X11Session() as x:
            # GTK's settings in memory: nothing written, no dconf service started.
            x.env["GSETTINGS_BACKEND"] = "memory"
            accessibility_bus.start(x)
            atspi = accessibility_bus.reader(x)
            # As the pupil's desktop starts it, and with the pupil's own NO_AT_BRIDGE of
            # another value, which GTK's bridge reads as leaving it on.
            for pupil_env in ({}, {"NO_AT_BRIDGE": "0"}):
                with self.subTest(**pupil_env):
                    env = dict(x.env, XDG_CURRENT_DESKTOP="GNOME",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **pupil_env)
                    program = x.start([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                                      stderr=x.log("project1.log"))
                    try:
                        self.assert_one_complete_application(x, atspi, program.pid)
                    finally:
                        x.stop(program)

    def assert_one_complete_application(self, x, atspi, pid):
        def listed():
            return described(accessibility_bus.applications(atspi, pid))

        # Qt's application registers once the event loop runs, after anything registered
        # while Qt started.
        x.wait_until(lambda: any("Form1" in children for _, _, children in listed()),
                     "Form1 is on the AT-SPI registry", timeout=TIMEOUT)
        libraries = mapped_libraries(pid)
        for library in THEME_LIBRARIES:
            self.assertTrue(any(name.startswith(library) for name in libraries),
                            f"{library} is not loaded: Qt's GTK theme is not in use")
        applications = listed()
        self.assertEqual(len(applications), 1, applications)
        name, toolkit, children = applications[0]
        self.assertEqual((name, toolkit), ("Project1", "Qt"), applications)
        self.assertIn("Form1", children)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
