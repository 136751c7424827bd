#!/usr/bin/env python3
"""Start-up benchmark of the Windows program under wine against the bare Qt window built with
the same Qt and flags.

Runs both one after the other (floor, program, floor, program, ...) under wine in a prefix of
the run's own, on a private Xvfb with openbox, with one wineserver kept for the whole run, and
lets startup_probe watch every start from outside through the X server: when the main window is
mapped, when it is first drawn over every pixel, and the process's memory (Pss) 3 s after that.
Prints the median, min and max of every figure with the ratio to the floor, and what the
starts loaded of Direct3D and OpenGL (one start of each with WINEDEBUG=+loaddll), and writes
the same to a results file. It judges nothing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime, timezone

from benchmark_common import (SCREEN, aligned, comparison, load_average, private_session,
                              publish, spread)
from harness.wine_prefix import GRAPHICS_LIBRARIES, WinePrefix, loaded_libraries

FIGURES = [
    ("main window mapped, ms", "map_ms", 1.0, 0),
    ("first complete paint, ms", "first_complete_paint_ms", 1.0, 0),
    ("Pss, MiB", "pss_kb", 1 / 1024, 1),
    ("private (USS), MiB", "private_kb", 1 / 1024, 1),
]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, help="the startup_probe executable")
    parser.add_argument("--program", required=True, help="Project1.exe")
    parser.add_argument("--floor", required=True, help="the bare Qt window, bench_floor.exe")
    parser.add_argument("--results", required=True, help="file the table is written to")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted rounds first")
    parser.add_argument("--rounds", type=int, default=11, help="counted rounds")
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


def table(runs):
    header = ("figure", "Project1.exe median (min–max)", "floor median (min–max)", "ratio",
              "difference")
    rows = [header]
    for label, key, scale, digits in FIGURES:
        values = {who: [run[key] * scale for run in runs[who] if key in run and "failed" not in run]
                  for who in runs}
        rows.append((label, spread(values["program"], digits),
                     spread(values["floor"], digits),
                     *comparison(values["program"], values["floor"], digits)))
    return aligned(rows)


def main():
    arguments = parse_arguments()
    programs = [("floor", arguments.floor, "Floor"), ("program", arguments.program, "Form1")]
    runs = {who: [] for who, _, _ in programs}
    load_before = load_average()
    with private_session() as session:
        prefix = BenchPrefix(session)
        try:
            for round_number in range(arguments.warmup + arguments.rounds):
                for who, program, title in programs:
                    figures = measure(arguments, session, prefix, program, title)
                    if round_number >= arguments.warmup:
                        runs[who].append(figures)
                print(f"  wine round {round_number + 1}/{arguments.warmup + arguments.rounds}"
                      " done", file=sys.stderr, flush=True)
            loaded = {who: prefix.loaded_libraries(program) for who, program, _ in programs}
        finally:
            prefix.close()
    lines = [
        "Start-up benchmark under wine, %s, %d cores"
        % (datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), os.cpu_count()),
        "program: %s (%d bytes)" % (arguments.program, os.path.getsize(arguments.program)),
        "floor:   %s (%d bytes)" % (arguments.floor, os.path.getsize(arguments.floor)),
        "%s, Xvfb %s with openbox; one prefix and wineserver for the run"
        % (subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip(),
           SCREEN),
        "load average (1, 5, 15 min) before: %s, after: %s"
        % (load_before, load_average()),
        "%d counted rounds after %d warm-up, interleaved floor, Project1.exe; memory %d ms after"
        " the paint settled" % (arguments.rounds, arguments.warmup, arguments.memory_after_ms),
        "",
    ] + table(runs) + [
        "",
        "Direct3D and OpenGL libraries loaded by one start (WINEDEBUG=+loaddll):",
        "  Project1.exe: %s" % (", ".join(loaded["program"]) or "none"),
        "  floor: %s" % (", ".join(loaded["floor"]) or "none"),
    ]
    failures = [f"  {who}: {run['failed']}" for who in runs for run in runs[who] if "failed" in run]
    if failures:
        lines += ["", "Failed runs:"] + failures
    publish("\n".join(lines) + "\n", arguments.results)


if __name__ == "__main__":
    main()
