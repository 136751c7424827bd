#!/usr/bin/env python3
"""Start-up, memory and idle benchmark of the drill program against two floors: the main page
built plainly (bench/plain_page.cpp) and a bare Qt window (bench/floor_window.cpp).

Runs the programs in interleaved rounds, one start of each per round, each round beginning one
program further along, on a private Xvfb with openbox and a private session bus, each in an
empty network namespace, and lets startup_probe watch every start from outside through the X
server. Prints the median, min and max of every figure, and for each comparison the median of
the per-round ratios and differences with their 95 % intervals; writes the same to a results
file. With --gtk-theme it times the start alone, each program once as today and once with Qt's
GTK theme under GNOME. It judges nothing: it is a benchmark, not a test.
"""

import argparse
import os
import subprocess
import sys
from datetime import datetime, timezone

import screen_reader
from benchmark_common import (GNOME_DESKTOP, GTK_THEME_LIBRARY, SCREEN, Runs, comparison_table,
                              floor_columns, floor_comparisons, interval_note, load_average,
                              private_session, publish, rotated, spread)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, help="the startup_probe executable")
    parser.add_argument("--program", required=True, help="the program under measurement")
    parser.add_argument("--floor", required=True, help="the bare Qt window program")
    parser.add_argument("--plain-page", required=True, help="the main page built plainly")
    parser.add_argument("--results", required=True, help="file the table is written to")
    parser.add_argument("--decode-log", help="the JPEG decode logging library, preloaded in idle"
                                             " rounds only")
    parser.add_argument("--ticker-log", help="the ticker start logging library, preloaded in the"
                                             " rounds that time the building of the pages")
    parser.add_argument("--build-type", default="unknown", help="shown in the heading")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted rounds first")
    parser.add_argument("--rounds", type=int, default=21, help="counted start-up rounds")
    parser.add_argument("--idle-rounds", type=int, default=3, help="counted idle rounds")
    parser.add_argument("--idle-seconds", type=float, default=30.0)
    parser.add_argument("--scale-rounds", type=int, default=7, help="counted rounds at scale 2")
    parser.add_argument("--page-rounds", type=int, default=11,
                        help="counted rounds of the program alone timing its pages, and as many"
                             " pressing Alt+9 at the first paint")
    parser.add_argument("--two-cores", action="store_true",
                        help="keep both programs to two processors (as taskset -c 0,1 does)")
    parser.add_argument("--reader-floor", help="the bare Qt window with an edit box and a button,"
                                               " the floor of the screen reader's answer")
    parser.add_argument("--reader-rounds", type=int, default=21,
                        help="counted rounds with the screen reader Orca running")
    parser.add_argument("--memory-after-ms", type=int, default=3000)
    parser.add_argument("--gtk-theme", action="store_true",
                        help="the start alone, every program with and without Qt's GTK theme"
                             " under GNOME (XDG_CURRENT_DESKTOP=GNOME), in the same rounds")
    parser.add_argument("--smoke", action="store_true",
                        help="one short round of everything, to show the harness still works")
    arguments = parser.parse_args()
    if arguments.smoke:
        arguments.warmup, arguments.rounds, arguments.idle_rounds = 0, 1, 1
        arguments.scale_rounds, arguments.idle_seconds, arguments.memory_after_ms = 1, 2.0, 1000
        arguments.page_rounds = arguments.reader_rounds = 1
    arguments.cpus = two_processors() if arguments.two_cores else []
    stem, extension = os.path.splitext(arguments.results)
    for option, suffix in (("gtk_theme", "-gtk-theme"), ("two_cores", "-two-cores")):
        if getattr(arguments, option):
            stem += suffix
    arguments.results = stem + extension
    return arguments


def two_processors():
    """The first two processors this process may run on, or the one there is."""
    allowed = sorted(os.sched_getaffinity(0))
    return allowed[:2]


def read_decode_log(path, exec_ns):
    """Milliseconds after exec at which each JPEG decode started, with its sizes."""
    decodes = []
    if os.path.exists(path):
        with open(path, encoding="ascii") as log:
            for line in log:
                at_ns, stored, decoded = line.split()
                decodes.append(((int(at_ns) - exec_ns) / 1e6, stored, decoded))
        os.remove(path)
    return decodes


def run_probe(arguments, session, program, extra_env, idle_ms=0, scale=None, time_pages=False,
              press_alt_9=False):
    env = dict(session.env, **extra_env)
    if scale:
        env["QT_SCALE_FACTOR"] = str(scale)
    decode_log = os.path.join(session.scratch, "decodes.log")
    watch_decodes = idle_ms > 0 and arguments.decode_log
    if watch_decodes:
        env["LD_PRELOAD"] = os.path.realpath(arguments.decode_log)
        env["DRILL_BENCH_DECODE_LOG"] = decode_log
    ticker_log = os.path.join(session.scratch, "tickers.log")
    if time_pages:
        env["LD_PRELOAD"] = os.path.realpath(arguments.ticker_log)
        env["DRILL_BENCH_TICKER_LOG"] = ticker_log
    memory_after_ms = 0 if time_pages or press_alt_9 else arguments.memory_after_ms
    command = [arguments.probe, "--memory-after-ms", str(memory_after_ms),
               "--idle-ms", str(idle_ms), "--provoke-redraws", "1" if idle_ms else "0",
               "--press-alt-9", "1" if press_alt_9 else "0", "--mapped-file", GTK_THEME_LIBRARY]
    if arguments.cpus:
        command += ["--cpus", ",".join(str(cpu) for cpu in arguments.cpus)]
    command += ["--", program]
    result = subprocess.run(command, env=env, capture_output=True, text=True,
                            timeout=60 + idle_ms / 1000)
    figures = {"windows": []}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        if key == "idle_window":
            fields = value.split("|")
            window = {"title": fields[0]}
            window.update(field.split("=", 1) for field in fields[1:])
            figures["windows"].append(window)
        elif key in ("network", "main_window", "exec_monotonic_ns"):
            figures[key] = value
        elif value:
            figures[key] = float(value)
    if watch_decodes and "exec_monotonic_ns" in figures:
        figures.update(count_decodes(read_decode_log(decode_log, int(figures["exec_monotonic_ns"])),
                                     figures))
    if time_pages and "exec_monotonic_ns" in figures:
        figures.update(pages_built(read_ticker_log(ticker_log, int(figures["exec_monotonic_ns"])),
                                   figures))
    if result.returncode != 0:
        figures["failed"] = result.stderr.strip().splitlines()[-1:] or ["exit %d" % result.returncode]
    return figures


def read_ticker_log(path, exec_ns):
    """Milliseconds after exec at which each window's ticker started, by window name."""
    started = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as log:
            for line in log:
                at_ns, window = line.split()
                started.setdefault(window, (int(at_ns) - exec_ns) / 1e6)
        os.remove(path)
    return started


def pages_built(started, figures):
    """When the last of the eight pages had started its ticker, the last step of building it."""
    if len(started) < 8:
        return {}
    last = max(started.values())
    return {"pages_built_ms": last,
            "pages_built_after_paint_ms": last - figures.get("first_complete_paint_ms", last)}


def count_decodes(decodes, figures):
    """How many decodes fell before the first complete paint, after it, while idle and while
    the window was minimised, restored and passed over."""
    bounds = [("decodes_before_paint", figures.get("first_complete_paint_ms", 0)),
              ("decodes_after_paint", figures.get("idle_from_ms", float("inf"))),
              ("decodes_while_idle", figures.get("provoke_from_ms", float("inf"))),
              ("decodes_on_redraw", float("inf"))]
    counts = {name: 0 for name, _ in bounds}
    for at_ms, _, _ in decodes:
        name = next(name for name, until in bounds if at_ms <= until)
        counts[name] += 1
    counts["decoded_sizes"] = sorted("%s→%s" % (stored, decoded) for _, stored, decoded in decodes)
    return counts


def interleaved(arguments, session, runs, phase, rounds, programs, **probe_options):
    """programs: (who, path, environment added to the session's), one start of each a round."""
    for round_number in range(arguments.warmup + rounds):
        counted = round_number >= arguments.warmup
        for who, program, extra_env in rotated(programs, round_number):
            figures = run_probe(arguments, session, program, extra_env, **probe_options)
            if counted:
                runs.add(phase, who, figures)
        label = "round %d/%d" % (round_number - arguments.warmup + 1, rounds) if counted else "warm-up"
        print("  %s %s done" % (phase, label), file=sys.stderr, flush=True)


FIGURES = [
    ("start", "first complete paint, ms", "first_complete_paint_ms", 1.0, 1),
    ("start", "paint settled, ms", "settled_paint_ms", 1.0, 1),
    ("start", "main window mapped, ms", "map_ms", 1.0, 1),
    ("start", "VmRSS, MB", "vmrss_kb", 1 / 1024, 1),
    ("start", "Pss, MB", "pss_kb", 1 / 1024, 1),
    ("start", "  of it anonymous, MB", "pss_anon_kb", 1 / 1024, 1),
    ("start", "  of it file-backed, MB", "pss_file_kb", 1 / 1024, 1),
    ("start", "private (USS), MB", "private_kb", 1 / 1024, 1),
    ("start", "threads", "threads", 1.0, 0),
    ("idle", "idle CPU, % of one core", "idle_cpu_percent", 1.0, 3),
    ("idle", "wake-ups per s, all threads", "wakeups_per_s", 1.0, 2),
    ("idle", "wake-ups per s, main thread", "main_thread_wakeups_per_s", 1.0, 2),
    ("idle", "preemptions per s", "preemptions_per_s", 1.0, 2),
    ("idle", "JPEG decodes before first paint", "decodes_before_paint", 1.0, 0),
    ("idle", "JPEG decodes after it, before idle", "decodes_after_paint", 1.0, 0),
    ("idle", "JPEG decodes while idle", "decodes_while_idle", 1.0, 0),
    ("idle", "JPEG decodes on minimise, restore, pass-over", "decodes_on_redraw", 1.0, 0),
    ("idle", "pixels redrawn on restore", "restore_redrawn_pixels", 1.0, 0),
    ("idle", "pixels redrawn as a window passes over", "passing_redrawn_pixels", 1.0, 0),
    ("scale2", "scale 2: first complete paint, ms", "first_complete_paint_ms", 1.0, 1),
    ("scale2", "scale 2: paint settled, ms", "settled_paint_ms", 1.0, 1),
    ("scale2", "scale 2: VmRSS, MB", "vmrss_kb", 1 / 1024, 1),
    ("scale2", "scale 2: Pss, MB", "pss_kb", 1 / 1024, 1),
    ("scale2", "scale 2: private (USS), MB", "private_kb", 1 / 1024, 1),
    ("pages", "all eight pages built, ms after exec", "pages_built_ms", 1.0, 1),
    ("pages", "  of it after the first complete paint, ms", "pages_built_after_paint_ms", 1.0, 1),
    ("alt9", "Alt+9 pressed at first paint, ms after exec", "alt9_pressed_ms", 1.0, 1),
    ("alt9", "  Alt+9 to Form8's first complete paint, ms", "alt9_to_form8_paint_ms", 1.0, 1),
    ("reader", "screen reader: Tab at map + 1 s to its speech, ms", "reader_answer_ms", 1.0, 0),
    ("reader", "screen reader: then Tab once a second, slowest of 4, ms", "reader_later_worst_ms",
     1.0, 0),
    ("reader", "screen reader: AT-SPI events sent in the first 5 s", "reader_events", 1.0, 0),
    ("reader", "screen reader: D-Bus calls into the program, first Tab", "reader_calls_first",
     1.0, 0),
    ("reader", "screen reader: D-Bus calls into the program, most of the later 4",
     "reader_calls_later_most", 1.0, 0),
]
# The phases whose start matters for the theme: only these run with --gtk-theme.
START_PHASES = ("start",)
THEMED = "-gtk"  # suffix of a program's name in the rounds with Qt's GTK theme


def contenders(arguments):
    """(who, path, environment added to the session's) of the program and its two floors."""
    return [("program", arguments.program, {}), ("plain", arguments.plain_page, {}),
            ("floor", arguments.floor, {})]


def figure_table(runs, program_name, gtk_theme):
    if not gtk_theme:
        return comparison_table(runs, FIGURES, floor_columns(program_name),
                                floor_comparisons(program_name))
    columns = floor_columns(program_name) + floor_columns(program_name, THEMED, " themed")
    # Under the theme, the program against its floors; then what the theme costs each of them.
    comparisons = floor_comparisons(program_name, THEMED, " themed")[:2]
    comparisons += [(themed, unthemed, (("difference", "%s − unthemed" % name),))
                    for (themed, name), (unthemed, _) in zip(columns[3:], columns[:3])]
    return comparison_table(runs, [row for row in FIGURES if row[0] in START_PHASES], columns,
                            comparisons)


def theme_lines(runs):
    """In how many starts of each program Qt's GTK theme was loaded, which shows that the
    rounds with it had it and the others did not."""
    counts = []
    for phase, programs in sorted(runs.by_phase.items()):
        for who, program_runs in sorted(programs.items()):
            seen = [run["maps_file"] for run in program_runs if "maps_file" in run]
            if seen:
                counts.append("%s %s %d of %d" % (phase, who, sum(1 for loaded in seen if loaded),
                                                  len(seen)))
    return ["Qt's GTK theme (%s) loaded, by phase and program: %s"
            % (GTK_THEME_LIBRARY, ", ".join(counts) or "not looked for")]


def tick_lines(runs, who, name):
    by_title = {}
    for run in runs.by_phase.get("idle", {}).get(who, []):
        for window in run["windows"]:
            by_title.setdefault(window["title"], []).append(window)
    if not by_title:
        return ["  %s: no visible window was watched" % name]
    lines = []
    for title, windows in sorted(by_title.items()):
        rects = [float(window["rects_per_s"]) for window in windows]
        pixels = [float(window["pixels_per_s"]) for window in windows]
        bounds = sorted({window["bounds"] for window in windows})
        lines.append("  %s, window %r: %s rectangles/s, %s pixels/s, drawn within %s"
                     % (name, title, spread(rects, 2), spread(pixels, 0), " or ".join(bounds)))
        if windows[0].get("first"):
            lines.append("    first rectangles of one run (x,y,width x height): %s"
                         % windows[0]["first"])
    return lines


def report(arguments, runs, network, program_name, load_before):
    cores = os.cpu_count()
    order = ("interleaved rounds of %s, the plain page and the bare window, each round beginning"
             " one program further along" % program_name)
    if arguments.gtk_theme:
        order = ("interleaved rounds of %s, the plain page and the bare window, each once without"
                 " and once with Qt's GTK theme under GNOME (%s), each round beginning one"
                 " further along" % (program_name, ", ".join("%s=%s" % item
                                                             for item in GNOME_DESKTOP.items())))
    heading = [
        "Start-up benchmark, %s, %d cores, build %s%s"
        % (datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), cores, arguments.build_type,
           ", with and without Qt's GTK theme" if arguments.gtk_theme else ""),
        "program:     %s" % arguments.program,
        "plain page:  %s" % arguments.plain_page,
        "bare window: %s" % arguments.floor,
        "Xvfb %s with openbox, private session bus, network of the programs: %s"
        % (SCREEN, network),
        "processors of the programs: %s" % (
            "%s only (as taskset -c %s)" % ((",".join(map(str, arguments.cpus)),) * 2)
            if arguments.cpus else "all %d" % len(os.sched_getaffinity(0))),
        "load average (1, 5, 15 min) before: %s, after: %s" % (load_before, load_average()),
        "start-up: %d counted rounds after %d warm-up, %s; memory %d ms after the paint settled"
        " (VmRSS, Pss)" % (arguments.rounds, arguments.warmup, order, arguments.memory_after_ms),
    ]
    if not arguments.gtk_theme:
        heading += [
            "idle: %d rounds of %.0f s each of %s and the bare window, from then on; scale 2: %d"
            " rounds with QT_SCALE_FACTOR=2"
            % (arguments.idle_rounds, arguments.idle_seconds, program_name,
               arguments.scale_rounds),
            "pages: %d rounds of %s alone, its tickers' starts logged; Alt+9: %d rounds of it"
            " alone, pressed once its main window is drawn whole and has the keyboard"
            % (arguments.page_rounds, program_name, arguments.page_rounds),
            "screen reader: %d rounds after %d warm-up of %s and, in the bare window's column,"
            " a bare window with an edit box and a button, alternating; Orca 43 at log level"
            " INFO on a desktop of its own, network not isolated (screen_reader.py)"
            % (arguments.reader_rounds, arguments.warmup, program_name),
        ]
    heading += [interval_note(arguments.rounds)] + theme_lines(runs) + [""]
    lines = heading + figure_table(runs, program_name, arguments.gtk_theme)
    if not arguments.gtk_theme:
        lines += ["", "What ticking redraws while idle (rectangles drawn into visible windows,"
                      " client coordinates; hidden windows are unmapped and cannot be drawn"
                      " into):"]
        lines += tick_lines(runs, "program", program_name) + tick_lines(runs, "floor", "floor")
        decoded = [run["decoded_sizes"] for run in runs.by_phase.get("idle", {}).get("program", [])
                   if "decoded_sizes" in run]
        if decoded:
            lines += ["", "JPEG decodes of one %s run, stored size→decoded size: %s"
                      % (program_name, ", ".join(decoded[0]) or "none")]
    if runs.failures():
        lines += ["", "Failed runs:"] + ["  %s %s: %s" % failure for failure in runs.failures()]
    return "\n".join(lines) + "\n"


def measure_all(arguments, runs, program_name):
    programs = contenders(arguments)
    with private_session() as session:
        if arguments.gtk_theme:
            themed = [(who + THEMED, path, GNOME_DESKTOP) for who, path, _ in programs]
            interleaved(arguments, session, runs, "start", arguments.rounds, programs + themed)
            return
        interleaved(arguments, session, runs, "start", arguments.rounds, programs)
        saved_warmup, arguments.warmup = arguments.warmup, 0
        interleaved(arguments, session, runs, "idle", arguments.idle_rounds,
                    [programs[0], programs[2]], idle_ms=int(arguments.idle_seconds * 1000))
        arguments.warmup = saved_warmup
        interleaved(arguments, session, runs, "scale2", arguments.scale_rounds, programs, scale=2)
        # The floors have no pages; measured against itself, there is nothing to time.
        if program_name.endswith("(as program)"):
            return
        if arguments.ticker_log:
            interleaved(arguments, session, runs, "pages", arguments.page_rounds, programs[:1],
                        time_pages=True)
        interleaved(arguments, session, runs, "alt9", arguments.page_rounds, programs[:1],
                    press_alt_9=True)
    if arguments.reader_floor:
        screen_reader.measure(arguments, SCREEN, runs, arguments.reader_rounds,
                              [("floor", arguments.reader_floor), ("program", arguments.program)])


def main():
    arguments = parse_arguments()
    program_name = os.path.basename(arguments.program)
    if os.path.realpath(arguments.program) == os.path.realpath(arguments.floor):
        program_name += " (as program)"
    runs = Runs()
    load_before = load_average()
    measure_all(arguments, runs, program_name)
    networks = {run.get("network", "unknown") for phase, programs in runs.by_phase.items()
                if phase != "reader" for program_runs in programs.values() for run in program_runs}
    publish(report(arguments, runs, ", ".join(sorted(networks)), program_name, load_before),
            arguments.results)
    if arguments.gtk_theme and not theme_was_loaded(runs):
        sys.exit("Qt's GTK theme was not loaded in every start that asked for it: is"
                 " qt6-gtk-platformtheme installed?")


def theme_was_loaded(runs):
    """Whether every themed start loaded Qt's GTK theme, and no other start did."""
    return all(run.get("maps_file") == (1 if who.endswith(THEMED) else 0)
               for programs in runs.by_phase.values() for who, program_runs in programs.items()
               for run in program_runs if "failed" not in run)


if __name__ == "__main__":
    main()
