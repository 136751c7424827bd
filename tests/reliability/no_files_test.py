"""A full session of the real Project1 under strace: it creates, writes, renames and deletes no
file and opens no socket but its display connection.

Usage: no_files_test.py PATH_TO_PROJECT1

The program runs on a private Xvfb + openbox with an empty HOME, an empty XDG_CACHE_HOME, an
empty private XDG_RUNTIME_DIR, no session bus and no accessibility switch. Anything that does
appear in the cache folder is the platform libraries' own cache (fontconfig keeps one there);
the test lists it, so a reader can see whose it is.
"""

import glob
import os
import re
import sys
import tempfile
import unittest

from harness.project1_driver import Project1Driver
from harness.x11_session import X11Session

PROGRAM = None

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")
CHANGING_CALLS = {"mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat",
                  "renameat2", "link", "linkat", "symlink", "symlinkat", "truncate", "ftruncate",
                  "chmod", "fchmodat", "chown", "fchownat", "utimensat", "mknod", "mknodat",
                  "bind", "listen"}
OPENING_CALLS = {"open", "openat", "openat2", "creat"}
TRACED = ",".join(sorted(CHANGING_CALLS | OPENING_CALLS | {"socket", "connect", "execve"}))

CALL = re.compile(r"^(?P<call>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|\?)")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
OPEN_FLAGS = re.compile(r"\bO_\w+(?:\|O_\w+)*")


def first_path(args):
    match = QUOTED.search(args)
    return match.group(1) if match else ""


class TraceReport:
    """What one traced run did, sorted into what is allowed and what is not."""

    def __init__(self, cache_dir, display_socket):
        self.cache_dir = cache_dir
        self.display_socket = display_socket
        self.calls = 0
        self.files_read = set()
        self.connections = []
        self.library_cache_writes = []
        self.faults = []
        self.programs = []

    def read_trace(self, path):
        with open(path, errors="replace") as trace:
            for line in trace:
                match = CALL.match(line)
                if match:
                    self.calls += 1
                    self.note(match.group("call"), match.group("args"), match.group("result"))

    def note(self, call, args, result):
        succeeded = result != "?" and int(result) >= 0
        if call == "execve":
            if succeeded:
                self.programs.append(first_path(args))
        elif call in OPENING_CALLS:
            path = first_path(args)
            flags = OPEN_FLAGS.search(args)
            flags = flags.group(0) if flags else ""
            if call == "creat" or any(flag in flags.split("|") for flag in WRITE_FLAGS):
                self.changed(f"{call} {path} {flags}", path, succeeded)
            elif succeeded:
                self.files_read.add(path)
        elif call in CHANGING_CALLS:
            self.changed(f"{call}({args})", first_path(args), succeeded)
        elif call == "socket" and succeeded:
            if not args.startswith("AF_UNIX"):
                self.faults.append(f"socket({args})")
        elif call == "connect":
            address = first_path(args)
            self.connections.append(f"{address or args} -> {result}")
            # Even a failed attempt to reach anything else (a bus, a network) is a fault.
            if address.lstrip("@") != self.display_socket:
                self.faults.append(f"connect to {address or args}")

    def changed(self, what, path, succeeded):
        if not succeeded:
            return
        if path.startswith(self.cache_dir + os.sep) or path == self.cache_dir:
            self.library_cache_writes.append(what)
        elif path.startswith("/dev/") and path != "/dev/shm":
            return
        else:
            self.faults.append(what)


class NoFilesNoNetwork(unittest.TestCase):
    def test_a_full_session_writes_nothing_and_talks_only_to_the_display(self):
        with tempfile.TemporaryDirectory(prefix="no-files-") as scratch, X11Session() as x:
            folders = {name: os.path.join(scratch, name) for name in ("home", "cache", "runtime")}
            for folder in folders.values():
                os.mkdir(folder, 0o700)
            env = {k: v for k, v in x.env.items()
                   if k not in ("DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                                "QT_ACCESSIBILITY")}
            env.update(HOME=folders["home"], XDG_CACHE_HOME=folders["cache"],
                       XDG_RUNTIME_DIR=folders["runtime"],
                       # In a sanitizer build: LeakSanitizer cannot work under ptrace, and
                       # leaks are the memory suites' business, not this one's.
                       ASAN_OPTIONS="detect_leaks=0")
            trace_prefix = os.path.join(scratch, "trace")
            drill = Project1Driver(x, ["strace", "-f", "-ff", "-qq", "-s", "256", "-e",
                                       f"trace={TRACED}", "-o", trace_prefix, PROGRAM],
                                   env=env, timeout=30.0)
            drill.start()
            drill.scripted_session()
            exit_code = drill.quit_through_menu()

            display_socket = "/tmp/.X11-unix/X" + x.display.lstrip(":")
            report = TraceReport(folders["cache"], display_socket)
            traces = sorted(glob.glob(trace_prefix + ".*"))
            for trace in traces:
                report.read_trace(trace)
            left_behind = {name: sorted(os.path.relpath(os.path.join(root, f), folder)
                                        for root, _, files in os.walk(folder) for f in files)
                           for name, folder in folders.items()}

            print(f"\n{len(traces)} processes and threads traced, {report.calls} calls seen; "
                  f"programs run: {report.programs}")
            print(f"files opened for reading: {len(report.files_read)}")
            print("connections: " + "; ".join(report.connections))
            print(f"writes into the library cache folder ({len(report.library_cache_writes)}):")
            for what in report.library_cache_writes:
                print("   ", what)
            for name, files in left_behind.items():
                print(f"left in {name}: {files if files else 'nothing'}")

            self.assertEqual(exit_code, 0)
            self.assertEqual(report.faults, [])
            self.assertEqual(report.programs, [PROGRAM])
            self.assertEqual(left_behind["home"], [])
            self.assertEqual(left_behind["runtime"], [])
            self.assertIn(display_socket, " ".join(report.connections))
            self.assertTrue(all(f.startswith("fontconfig" + os.sep) for f in left_behind["cache"]),
                            left_behind["cache"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
