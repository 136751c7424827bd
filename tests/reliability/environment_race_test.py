"""No thread of the real Project1 reads the environment while another changes it.

Usage: environment_race_test.py PATH_TO_PROJECT1 PATH_TO_ENVIRONMENT_LOG_LIBRARY

The program starts as a launcher with start-up notification starts it (DESKTOP_STARTUP_ID set,
which Qt takes out of the environment while it connects to the display) and with a cold
fontconfig cache (a configuration of the system's own whose cache folder is empty, so that
reading it takes fontconfig as long as it ever does), on a private Xvfb + openbox, under a
preloaded library that logs every read and change of the environment and every thread's start
and end (environment_log.cpp). Concurrent getenv and setenv/unsetenv are undefined behaviour
in C, and no sanitizer sees them. A change is a race when any other thread that reads the
environment is running at that moment, whether its reads came before it or after; only a read
and a change both made through Qt's own functions of the environment are kept apart by Qt's
lock.
"""

import os
import sys
import tempfile
import unittest

from harness.project1_driver import Project1Driver
from harness.x11_session import X11Session

PROGRAM = None
LIBRARY = None

# The system's configuration (Debian's /etc/fonts/fonts.conf) with a cache folder of its own.
COLD_FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>{cache}</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
"""


def QtLocked(caller):
    """Whether the call came from Qt's functions of the environment, which take Qt's lock."""
    return any(name in caller for name in ("qgetenv", "qputenv", "qunsetenv",
                                           "qEnvironmentVariable"))


class TEnvironmentLog:
    """The log read back: per thread its reads, its running span, and every change."""

    def __init__(self, path):
        self.reads = {}     # thread -> sequences of its reads
        self.names = {}     # thread -> the names it read, in order, once each
        self.running = {}   # thread -> (from, to); to is None while it never ended
        self.changes = []   # (sequence, thread, name)
        spawns = {}
        with open(path) as log:
            for line in log:
                sequence, thread, what, caller, name = line.rstrip("\n").split(" ", 4)
                sequence, thread = int(sequence), int(thread)
                if what == "read":
                    self.reads.setdefault(thread, []).append((sequence, QtLocked(caller)))
                    names = self.names.setdefault(thread, [])
                    if name not in names:
                        names.append(name)
                elif what == "change":
                    self.changes.append((sequence, thread, name, QtLocked(caller)))
                elif what == "start":
                    spawns[thread] = int(name)
                elif what == "end":
                    self.running[thread] = (spawns[thread], sequence)
        for thread, spawned in spawns.items():
            self.running.setdefault(thread, (spawned, None))

    def races(self, main_thread):
        """Every change made while another thread that reads the environment was running,
        with how many of that thread's reads came before and after it."""
        found = []
        for sequence, changer, name, locked in self.changes:
            for reader, all_reads in self.reads.items():
                reads = [read for read, read_locked in all_reads if not (locked and read_locked)]
                if reader == changer or not reads:
                    continue
                began, ended = self.running.get(reader, (0, None))
                if reader == main_thread or (began < sequence and (ended is None
                                                                   or ended > sequence)):
                    before = sum(1 for read in reads if read < sequence)
                    found.append(f"{name} changed by thread {changer} while thread {reader} "
                                 f"ran ({before} reads before, {len(reads) - before} after; "
                                 f"it read {self.names[reader][:8]})")
        return found


class EnvironmentRace(unittest.TestCase):
    def test_no_thread_reads_the_environment_while_it_changes(self):
        with tempfile.TemporaryDirectory(prefix="environment-race-") as scratch, \
                X11Session() as x:
            cache = os.path.join(scratch, "fontconfig-cache")
            os.mkdir(cache)
            fonts_conf = os.path.join(scratch, "fonts.conf")
            with open(fonts_conf, "w") as conf:
                conf.write(COLD_FONTS_CONF.format(cache=cache))
            log_path = os.path.join(scratch, "environment.log")
            env = dict(x.env, DESKTOP_STARTUP_ID="environment-race-test_TIME0",
                       FONTCONFIG_FILE=fonts_conf, XDG_CACHE_HOME=os.path.join(scratch, "xdg"),
                       LD_PRELOAD=LIBRARY, DRILL_ENVIRONMENT_LOG=log_path)
            drill = Project1Driver(x, [PROGRAM], env=env, timeout=60.0)
            drill.start()
            exit_code = drill.quit_through_menu()

            log = TEnvironmentLog(log_path)
            main_thread = drill.process.pid
            changes = [f"{name} by thread {thread}" for _, thread, name, _ in log.changes]
            readers = {thread: len(reads) for thread, reads in log.reads.items()}
            print(f"\nchanges: {changes}")
            print(f"reads per thread (the main thread is {main_thread}): {readers}")
            print(f"threads: {len(log.running)}; fontconfig's cache written: "
                  f"{len(os.listdir(cache))} files")
            races = log.races(main_thread)
            for race in races:
                print("   ", race)

            self.assertEqual(exit_code, 0)
            # The log saw what it is there to see: Qt's taking of the notice, threads that read.
            self.assertIn("DESKTOP_STARTUP_ID", [name for _, _, name, _ in log.changes])
            self.assertTrue(any(thread != main_thread for thread in log.reads), readers)
            self.assertTrue(os.listdir(cache), "fontconfig's cache was not cold")
            self.assertEqual(races, [])


if __name__ == "__main__":
    LIBRARY = os.path.abspath(sys.argv.pop(2))
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
