"""What the start-up benchmarks share (run-benchmark.py on Linux, run-wine-benchmark.py under
wine): the private X session they run in, the interleaved rounds' figures and how two programs
are compared over them, the table of figures they print, and the results file they keep it in."""

import math
import statistics
import sys
from contextlib import contextmanager

from harness.x11_session import X11Session

SCREEN = "2560x1600x24"  # room for the main window at scale 2, so no part of it is clipped
# The environment of a GNOME session as far as Qt's choice of a platform theme goes: with Qt's
# GTK theme installed (Debian's libqt6gui6 recommends qt6-gtk-platformtheme), Qt then loads it.
GNOME_DESKTOP = {"XDG_CURRENT_DESKTOP": "GNOME"}
GTK_THEME_LIBRARY = "libqgtk3.so"
# Set by a desktop session, and what Qt reads to choose its platform theme.
_DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                      "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID")


@contextmanager
def private_session():
    """The harness's private X server with openbox and a session bus, with none of the
    caller's Qt or desktop settings (a scale factor, a desktop's name) left to sway the figures."""
    with X11Session(SCREEN) as session:
        session.env = {key: value for key, value in session.env.items()
                       if not key.startswith("QT_") and key not in _DESKTOP_VARIABLES}
        yield session


class Runs:
    """Every measured start, by phase and program, round by round: the n-th figures of each
    program of a phase are of the same round."""

    def __init__(self):
        self.by_phase = {}

    def add(self, phase, who, figures):
        self.by_phase.setdefault(phase, {}).setdefault(who, []).append(figures)

    def values(self, phase, who, key, scale=1.0):
        return [run[key] * scale for run in self.by_phase.get(phase, {}).get(who, [])
                if key in run and "failed" not in run]

    def pairs(self, phase, who, other, key, scale=1.0):
        """(who's figure, other's figure) of each round in which both were measured."""
        programs = self.by_phase.get(phase, {})
        return [(run[key] * scale, other_run[key] * scale)
                for run, other_run in zip(programs.get(who, []), programs.get(other, []))
                if key in run and key in other_run and "failed" not in run
                and "failed" not in other_run]

    def failures(self):
        return [(phase, who, run["failed"]) for phase, programs in self.by_phase.items()
                for who, runs in programs.items() for run in runs if "failed" in run]


def rotated(programs, round_number):
    """The programs in the order of this round: each round begins one further along, so that
    no program always runs right after the same one."""
    shift = round_number % len(programs)
    return programs[shift:] + programs[:shift]


def _interval_rank(n):
    """The rank k of the order-statistics interval of the median of n values and how often it
    holds the true median: k is the largest rank for which the binomial distribution B(n, 1/2)
    puts at most 2.5 % below it on each side. (0, None) below six values, where none exists."""
    below, rank = 0.0, 0
    while below + math.comb(n, rank) / 2 ** n <= 0.025:
        below += math.comb(n, rank) / 2 ** n
        rank += 1
    return rank, (1 - 2 * below if rank >= 1 else None)


def median_interval(values):
    """The median and its distribution-free 95 % interval: the k-th smallest and the k-th
    largest value (ranks 6 and 16 of 21, covering 97.3 %); None for the interval when there
    are fewer than six values."""
    if not values:
        return None, None
    ordered = sorted(values)
    rank, _ = _interval_rank(len(ordered))
    interval = (ordered[rank - 1], ordered[len(ordered) - rank]) if rank >= 1 else None
    return statistics.median(ordered), interval


def spread(values, digits):
    if not values:
        return "n/a"
    return "%.*f (%.*f–%.*f)" % (digits, statistics.median(values), digits, min(values),
                                 digits, max(values))


def _with_interval(median, interval, form):
    if median is None:
        return "—"
    if interval is None:
        return form(median) + " [too few rounds]"
    return "%s [%s, %s]" % (form(median), form(interval[0]), form(interval[1]))


def ratio_cell(pairs):
    """The median of the per-round ratios, with its 95 % interval."""
    median, interval = median_interval([mine / other for mine, other in pairs if other > 0])
    return _with_interval(median, interval, lambda ratio: "%.2f×" % ratio)


def difference_cell(pairs, digits):
    """The median of the per-round differences, with its 95 % interval."""
    median, interval = median_interval([mine - other for mine, other in pairs])
    return _with_interval(median, interval, lambda difference: "%+.*f" % (digits, difference))


def comparison_table(runs, rows, columns, comparisons):
    """rows: (phase, label, key, scale, digits); columns: (who, heading) of the programs whose
    medians (min–max) are shown; comparisons: (who, other, cells), each cell a (kind,
    heading), the kind "ratio" (who ÷ other) or "difference" (who − other), each over the rounds
    of the same phase in which both ran."""
    header = ["figure"] + [heading for _, heading in columns]
    header += [heading for _, _, cells in comparisons for _, heading in cells]
    table = [header]
    for phase, label, key, scale, digits in rows:
        row = [label]
        for who, _ in columns:
            values = runs.values(phase, who, key, scale)
            row.append(spread(values, digits) if values else "—")
        for who, other, cells in comparisons:
            pairs = runs.pairs(phase, who, other, key, scale)
            for kind, _ in cells:
                if not pairs:
                    row.append("—")
                elif kind == "ratio":
                    row.append(ratio_cell(pairs))
                else:
                    row.append(difference_cell(pairs, digits))
        table.append(row)
    return aligned(table)


def both(who, other):
    """The ratio and the difference of two programs, as comparison_table's cells."""
    return (("ratio", "%s ÷ %s" % (who, other)), ("difference", "%s − %s" % (who, other)))


def floor_columns(program_name, suffix="", heading_suffix=""):
    """The program and its two floors, as comparison_table's columns."""
    return [("program" + suffix, program_name + heading_suffix),
            ("plain" + suffix, "plain page" + heading_suffix),
            ("floor" + suffix, "bare window" + heading_suffix)]


def floor_comparisons(program_name, suffix="", heading_suffix=""):
    """The program against each floor, and the plain page against the bare window, as
    comparison_table's comparisons: what the program costs beyond showing the same page, beyond
    the least a Qt program shows, and what showing the page itself costs."""
    (program, name), (plain, plain_name), (floor, floor_name) = floor_columns(
        program_name, suffix, heading_suffix)
    return [(program, plain, both(name, plain_name)),
            (program, floor, both(name, floor_name)),
            (plain, floor, (("ratio", "%s ÷ %s" % (plain_name, floor_name)),))]


def interval_note(rounds):
    _, coverage = _interval_rank(rounds)
    return ("Each program's column: median (min–max). A ÷ B: the median of the per-round ratios,"
            " A's figure over B's of the same round; A − B: the median of the per-round"
            " differences; [lo, hi]: the distribution-free 95 %% interval of that median from"
            " order statistics (%s)." % ("at %d rounds it covers %.1f %%" % (rounds, 100 * coverage)
                                         if coverage else "none below six rounds"))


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
