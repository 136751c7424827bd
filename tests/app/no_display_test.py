"""Project1 started where no display can be opened says so in one line and fails cleanly.

Usage: no_display_test.py PATH_TO_PROJECT1
"""

import os
import subprocess
import sys
import unittest

PROGRAM = None


def unused_display():
    """A display number no X server on this machine is using or has locked."""
    for number in range(700, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no unused display number")


class NoDisplay(unittest.TestCase):
    def run_without_display(self, overrides):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        env.update(overrides)
        return subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)

    def test_one_line_and_exit_code_one(self):
        missing = unused_display()
        cases = [
            ("display not set", {}, "DISPLAY"),
            ("display with no server", {"DISPLAY": missing}, missing),
            # Qt's own choice of platform is not involved.
            ("xcb platform asked for explicitly", {"DISPLAY": missing, "QT_QPA_PLATFORM": "xcb"},
             missing),
        ]
        for name, overrides, named in cases:
            with self.subTest(name):
                result = self.run_without_display(overrides)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("не удалось открыть дисплей", lines[0])
                self.assertIn("cannot open display", lines[0])
                self.assertIn(named, lines[0])
                self.assertNotIn("Aborted", result.stderr)
                self.assertNotIn("core", result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
