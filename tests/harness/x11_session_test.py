"""The X11 test harness itself: sessions are private, ready when entered and leave nothing behind.

Usage: x11_session_test.py PATH_TO_BOTTOM_PANEL
"""

import os
import subprocess
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
from harness import x11_session
from harness.x11_session import X11Session

BOTTOM_PANEL = None


def socket_of(display):
    return f"/tmp/.X11-unix/X{display[1:]}"


def socket_identity(display):
    """Tells one socket from another made later under the same name; None when there is none."""
    try:
        status = os.stat(socket_of(display))
    except FileNotFoundError:
        return None
    return status.st_ino, status.st_ctime_ns


def process_alive(pid):
    """True while the process runs; a zombie waiting for its reaper counts as ended."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


class X11SessionTest(unittest.TestCase):
    def test_parallel_sessions_get_their_own_display_and_window_manager(self):
        with X11Session() as first, X11Session() as second:
            self.assertNotEqual(first.display, second.display)
            for session in (first, second):
                with self.subTest(session.display):
                    wm = session.root_property("_NET_SUPPORTING_WM_CHECK")
                    self.assertIn("window id #", wm)
                    self.assertTrue(session.env["DBUS_SESSION_BUS_ADDRESS"])
            self.assertNotEqual(first.env["DBUS_SESSION_BUS_ADDRESS"],
                                second.env["DBUS_SESSION_BUS_ADDRESS"])

    def test_everything_is_stopped_also_when_the_test_fails(self):
        processes = []
        display = None
        server_socket = None
        with self.assertRaises(RuntimeError):
            with X11Session() as session:
                display = session.display
                server_socket = socket_identity(display)
                processes = session.processes
                processes.append(session.start(["sleep", "600"]))
                raise RuntimeError("a failing test")
        self.assertEqual(len(processes), 4, "Xvfb, the bus, openbox and the program")
        for process in processes:
            with self.subTest(process.args[0]):
                self.assertIsNotNone(process.poll(), "stopped")
        # Another test's server, running in parallel, may take the freed display number at once
        # and make a socket of its own under the same name, even with the same inode number.
        self.assertNotEqual(socket_identity(display), server_socket, "the server's socket is gone")

    def test_a_window_manager_that_cannot_start_fails_the_session_with_its_words(self):
        broken = {"broken": ["sh", "-c", "echo cannot open the screen; exit 3"],
                  "missing": ["no-such-window-manager"]}
        for name, said in [("broken", "cannot open the screen"), ("missing", "cannot start")]:
            with self.subTest(name), mock.patch.dict(x11_session.WINDOW_MANAGERS, broken):
                with self.assertRaises(RuntimeError) as raised:
                    with X11Session(window_manager=name):
                        pass
                self.assertIn(said, str(raised.exception))

    def test_a_killed_test_takes_its_session_with_it(self):
        child = subprocess.Popen(
            [sys.executable, "-c",
             "import time; from harness.x11_session import X11Session\n"
             "s = X11Session().__enter__()\n"
             "print(*[p.pid for p in s.processes], flush=True)\n"
             "time.sleep(600)"],
            stdout=subprocess.PIPE, text=True)
        pids = [int(pid) for pid in child.stdout.readline().split()]
        child.stdout.close()
        self.assertEqual(len(pids), 3)
        child.kill()
        child.wait()
        for pid in pids:
            with self.subTest(pid=pid):
                X11Session.wait_until(lambda: not process_alive(pid), f"process {pid} ends")

    def test_command_line_runs_the_command_in_a_session_and_passes_its_exit_code(self):
        script = 'test -n "$DISPLAY" && test -z "$QT_QPA_PLATFORM" && xprop -root >/dev/null; ' \
                 'code=$?; test $code -eq 0 && exit 7; exit $code'
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run([sys.executable, os.path.join(HERE, "x11_session.py"), "--",
                                 "sh", "-c", script], env=env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 7, result.stderr)

    def test_a_bottom_panel_is_out_of_the_work_area_before_the_command_starts(self):
        for screen, height, expected in [("1280x720x24", 40, "0, 0, 1280, 680"),
                                         ("1024x768x24", 100, "0, 0, 1024, 668")]:
            with self.subTest(screen):
                result = subprocess.run(
                    [sys.executable, os.path.join(HERE, "x11_session.py"), "--screen", screen,
                     "--bottom-panel", BOTTOM_PANEL, str(height), "--",
                     "xprop", "-root", "_NET_WORKAREA"],
                    capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"= {expected},", result.stdout)


if __name__ == "__main__":
    BOTTOM_PANEL = sys.argv.pop(1)
    unittest.main()
