"""The designed outer rectangles of the eight windows, as the tests transcribed them once in
tests/designed_windows.json (the C++ suites read the same file):

    from harness.design import OUTER_RECTANGLES
    OUTER_RECTANGLES["Form8"]  # (left, top, width, height), frame and title bar included
"""

import json
import os

DESIGN_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "designed_windows.json")


def _read_outer_rectangles():
    with open(DESIGN_FILE, encoding="utf-8") as design:
        outer = json.load(design)["outer"]
    return {page: tuple(rectangle) for page, rectangle in outer.items()}


OUTER_RECTANGLES = _read_outer_rectangles()
