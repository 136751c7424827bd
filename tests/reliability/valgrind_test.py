"""A full start-up and exit of the real Project1 under valgrind's memcheck, on a private Xvfb +
openbox: every page opened once (so every picture is decoded and every window mapped), then
"Выход". Memcheck must find no invalid read or write or any other memory error, and no
definitely (or indirectly) lost block; possibly lost blocks, which Qt's own caches give, are
only counted. Third-party reports are suppressed in valgrind.supp, each one explained.

Usage: valgrind_test.py PATH_TO_PROJECT1
"""

import os
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

from harness.project1_driver import PAGES, Project1Driver
from harness.x11_session import X11Session

PROGRAM = None
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")


def describe(error):
    what = error.findtext("what") or error.findtext("xwhat/text") or ""
    frames = [f"{frame.findtext('fn') or '?'} ({os.path.basename(frame.findtext('obj') or '?')})"
              for frame in error.find("stack").findall("frame")[:8]]
    return f"{error.findtext('kind')}: {what}\n      " + "\n      ".join(frames)


class MemcheckStartUpAndExit(unittest.TestCase):
    def test_no_memory_errors_and_no_definite_leaks(self):
        with tempfile.TemporaryDirectory(prefix="memcheck-") as scratch, X11Session() as x:
            report = os.path.join(scratch, "memcheck.xml")
            drill = Project1Driver(x, ["valgrind", "--tool=memcheck", "--leak-check=full",
                                       "--show-leak-kinds=definite,indirect,possible",
                                       "--num-callers=40",
                                       f"--suppressions={SUPPRESSIONS}", "--xml=yes",
                                       f"--xml-file={report}", PROGRAM],
                                   timeout=120.0)
            begun = time.monotonic()
            drill.start()
            started = time.monotonic() - begun
            for page in PAGES[1:]:
                drill.open_page(page)
            exit_code = drill.quit_through_menu()
            elapsed = time.monotonic() - begun
            root = ElementTree.parse(report).getroot()

        errors = [e for e in root.findall("error") if e.findtext("kind") != "Leak_PossiblyLost"]
        leaks = {}
        for error in root.findall("error"):
            if error.findtext("kind").startswith("Leak_"):
                blocks, size = leaks.get(error.findtext("kind"), (0, 0))
                leaks[error.findtext("kind")] = (
                    blocks + int(error.findtext("xwhat/leakedblocks")),
                    size + int(error.findtext("xwhat/leakedbytes")))
        suppressed = {pair.findtext("name"): int(pair.findtext("count"))
                      for pair in root.findall("suppcounts/pair")}
        print(f"\nunder memcheck: Form1 active after {started:.1f} s, whole run {elapsed:.1f} s, "
              f"exit code {exit_code}")
        print("  leaks (blocks, bytes): " + (", ".join(f"{kind} {value}" for kind, value in
                                                         sorted(leaks.items())) or "none"))
        print(f"  suppressed (third-party): {suppressed or 'none'}")
        for error in errors:
            print("  " + describe(error))
        self.assertEqual(exit_code, 0)
        self.assertEqual([describe(e) for e in errors], [])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
