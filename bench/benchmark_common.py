"""What the start-up benchmarks share (run-benchmark.py on Linux, run-wine-benchmark.py under
wine): the private X session they run in, the table of figures they print, and the results
file they keep it in."""

import statistics
import sys
from contextlib import contextmanager

from harness.x11_session import X11Session

SCREEN = "2560x1600x24"  # room for the main window at scale 2, so no part of it is clipped


@contextmanager
def private_session():
    """The harness's private X server with openbox and a session bus, with none of the
    caller's Qt settings (a scale factor, say) left to sway the figures."""
    with X11Session(SCREEN) as session:
        session.env = {key: value for key, value in session.env.items()
                       if not key.startswith("QT_")}
        yield session


def spread(values, digits):
    if not values:
        return "n/a"
    return "%.*f (%.*f–%.*f)" % (digits, statistics.median(values), digits, min(values),
                                 digits, max(values))


def comparison(program_values, floor_values, digits):
    if not program_values or not floor_values:
        return "—", "—"
    program_median = statistics.median(program_values)
    floor_median = statistics.median(floor_values)
    ratio = "%.2f×" % (program_median / floor_median) if floor_median > 0 else "—"
    return ratio, "%+.*f" % (digits, program_median - floor_median)


def aligned(rows):
    """The rows as lines of a table, its columns aligned, a rule under the first row."""
    widths = [max(len(row[column]) for row in rows) for column in range(len(rows[0]))]
    lines = [" | ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip()
             for row in rows]
    lines.insert(1, "-+-".join("-" * width for width in widths))
    return lines


def load_average():
    with open("/proc/loadavg", encoding="ascii") as load:
        return " ".join(load.read().split()[:3])


def publish(text, path):
    """Prints the results' table and keeps it in the results file."""
    with open(path, "w", encoding="utf-8") as results:
        results.write(text)
    print(text, end="")
    print("written to %s" % path, file=sys.stderr)
