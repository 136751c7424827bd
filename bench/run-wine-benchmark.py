#!/usr/bin/env python3
"""Start-up benchmark of the Windows program under wine against its two floors, the main page
built plainly and the bare Qt window, both built with the same Qt and flags.

Runs the three in interleaved rounds, one start of each per round, each round beginning one
program further along, under wine in a prefix of the run's own, on a private Xvfb with openbox,
with one wineserver kept for the whole run, and lets startup_probe watch every start from
outside through the X server: when the main window is mapped, when it is first drawn over every
pixel, and the process's memory (Pss) 3 s after that. Prints the median, min and max of every
figure, the medians of the per-round ratios and differences with their 95 % intervals, and what
the starts loaded of Direct3D and OpenGL (one start of each with WINEDEBUG=+loaddll), and writes
the same to a results file. It judges nothing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime, timezone

from benchmark_common import (SCREEN, Runs, comparison_table, floor_columns, floor_comparisons,
                              interval_note, load_average, private_session, publish, rotated)
from harness.wine_prefix import GRAPHICS_LIBRARIES, WinePrefix, loaded_libraries

FIGURES = [
    ("start", "main window mapped, ms", "map_ms", 1.0, 0),
    ("start", "first complete paint, ms", "first_complete_paint_ms", 1.0, 0),
    ("start", "Pss, MiB", "pss_kb", 1 / 1024, 1),
    ("start", "private (USS), MiB", "private_kb", 1 / 1024, 1),
]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, help="the startup_probe executable")
    parser.add_argument("--program", required=True, help="Project1.exe")
    parser.add_argument("--floor", required=True, help="the bare Qt window, bench_floor.exe")
    parser.add_argument("--plain-page", required=True,
                        help="the main page built plainly, bench_plain_page.exe")
    parser.add_argument("--results", required=True, help="file the table is written to")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted rounds first")
    parser.add_argument("--rounds", type=int, default=21, help="counted rounds")
    parser.add_argument("--memory-after-ms", type=int, default=3000)
    parser.add_argument("--smoke", action="store_true", help="one round, to see that it works")
    arguments = parser.parse_args()
    if arguments.smoke:
        arguments.warmup, arguments.rounds = 0, 1
    return arguments


class BenchPrefix:
    """A fresh prefix of the harness's (tools/windows/wine-run.sh) in a folder of the run's own,
    with one wineserver for the whole run. The timed starts exec wine directly in the
    wrapper's environment: through the wrapper, its shell and filters would be timed with the
    program, and the probe would read the memory of the shell."""

    def __init__(self, session):
        self.folder = tempfile.mkdtemp(prefix="drill-bench-wine-")
        self.prefix = WinePrefix(session, self.folder)
        self.env = self.prefix.environment()
        self.prefix.keep_server()

    def loaded_libraries(self, program):
        """The graphics libraries one start of the program loads, from wine's trace of the
        libraries it loads; the program is ended after 15 s, long after it is drawn."""
        log = os.path.join(self.folder, "loaddll.log")
        with open(log, "w", encoding="utf-8") as output:
            process = self.prefix.start([program], env=dict(self.env, WINEDEBUG="+loaddll"),
                                        stdout=subprocess.DEVNULL, stderr=output)
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.prefix.stop(process)
        with open(log, encoding="utf-8", errors="replace") as output:
            return sorted(loaded_libraries(output.read()) & GRAPHICS_LIBRARIES)

    def close(self):
        self.prefix.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def measure(arguments, session, prefix, program, title):
    command = [arguments.probe, "--memory-after-ms", str(arguments.memory_after_ms),
               "--timeout-ms", "60000", "--main-title", title, "--", "wine", program]
    # Through files, not pipes: wine's services, started by the first program of a prefix,
    # inherit the program's output and keep it open.
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        returncode = subprocess.run(command, env=prefix.env, stdout=out, stderr=err,
                                    timeout=120, check=False).returncode
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(command, returncode, out.read(), err.read())
    figures = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        try:
            figures[key] = float(value)
        except ValueError:
            pass
    if result.returncode != 0:
        figures["failed"] = result.stderr.strip().splitlines()[-1:] or [f"exit {result.returncode}"]
    return figures


def main():
    arguments = parse_arguments()
    programs = [("program", arguments.program, "Form1"),
                ("plain", arguments.plain_page, "Form1"), ("floor", arguments.floor, "Floor")]
    runs = Runs()
    load_before = load_average()
    with private_session() as session:
        prefix = BenchPrefix(session)
        try:
            for round_number in range(arguments.warmup + arguments.rounds):
                for who, program, title in rotated(programs, round_number):
                    figures = measure(arguments, session, prefix, program, title)
                    if round_number >= arguments.warmup:
                        runs.add("start", who, figures)
                print(f"  wine round {round_number + 1}/{arguments.warmup + arguments.rounds}"
                      " done", file=sys.stderr, flush=True)
            loaded = {who: prefix.loaded_libraries(program) for who, program, _ in programs}
        finally:
            prefix.close()
    lines = [
        "Start-up benchmark under wine, %s, %d cores"
        % (datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), os.cpu_count()),
        "program:     %s (%d bytes)" % (arguments.program, os.path.getsize(arguments.program)),
        "plain page:  %s (%d bytes)" % (arguments.plain_page,
                                        os.path.getsize(arguments.plain_page)),
        "bare window: %s (%d bytes)" % (arguments.floor, os.path.getsize(arguments.floor)),
        "%s, Xvfb %s with openbox; one prefix and wineserver for the run"
        % (subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip(),
           SCREEN),
        "load average (1, 5, 15 min) before: %s, after: %s"
        % (load_before, load_average()),
        "%d counted rounds after %d warm-up of Project1.exe, the plain page and the bare window,"
        " interleaved, each round beginning one program further along; memory %d ms after the"
        " paint settled" % (arguments.rounds, arguments.warmup, arguments.memory_after_ms),
        interval_note(arguments.rounds),
        "",
    ] + comparison_table(runs, FIGURES, floor_columns("Project1.exe"),
                         floor_comparisons("Project1.exe")) + [
        "",
        "Direct3D and OpenGL libraries loaded by one start (WINEDEBUG=+loaddll):",
        "  Project1.exe: %s" % (", ".join(loaded["program"]) or "none"),
        "  plain page: %s" % (", ".join(loaded["plain"]) or "none"),
        "  bare window: %s" % (", ".join(loaded["floor"]) or "none"),
    ]
    if runs.failures():
        lines += ["", "Failed runs:"] + ["  %s %s: %s" % failure for failure in runs.failures()]
    publish("\n".join(lines) + "\n", arguments.results)


if __name__ == "__main__":
    main()
