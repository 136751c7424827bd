"""The screen reader's answer at start-up, a part of the start-up benchmark (run-benchmark.py).

On a desktop of the benchmark's kind (Xvfb of the same size, openbox, a private session bus) with
the AT-SPI bus and the real Orca, logging at INFO, which keeps it near its ordinary pace (the
test suite's harness, tests/harness, starts them), each round starts one program
and:
  - presses Tab one second after its main window maps, as a pupil would, and takes the time
    from the press to the first utterance Orca logs that names the control the focus moved to
    (Orca stamps each "SPEECH OUTPUT" line; the press is stamped right before xdotool sends it);
  - then presses Tab four times more, once a second, as a pupil who hears nothing keeps doing,
    and takes the slowest of those four answers: a backlog shows as answers that grow;
  - counts the AT-SPI events (signals of org.a11y.atspi.Event.*) the program sends on the
    accessibility bus in its first five seconds from exec, the Tab included, as dbus-monitor
    sees them;
  - counts the D-Bus calls the screen reader makes into the program for each Tab: every method
    call addressed to the program's connection from the press until the next Tab (the last
    one: for a second), the first Tab's and the most of the four later ones.
The floor is a bare Qt window with one edit box and a button, built before the event loop.
"""

import datetime
import os
import re
import subprocess
import sys
import time

from benchmark_common import rotated
from harness.orca_session import OrcaSession
from harness.x11_session import X11Session

EVENTS_WITHIN_S = 5.0
TAB_AFTER_MAP_S = 1.0
LATER_TABS = 4
TAB_EVERY_S = 1.0
ANSWER_TIMEOUT_S = 40.0
# The main window's title, and what Orca names after each Tab: the program's focus goes down the
# first factors of Form1's rows, the floor's between its button and its box.
TARGETS = {"program": ("Form1", lambda tab: "Пример %d: 2 умножить на" % (tab + 1)),
           "floor": ("Floor", lambda tab: "Проверить" if tab % 2 else "Ответ")}
_SPOKEN = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'")
_SIGNAL = re.compile(r"^signal time=\S+ sender=(\S+) .*interface=org\.a11y\.atspi\.Event\.")
_CALL = re.compile(r"^method call time=(\S+) sender=\S+ -> destination=(\S+) ")


def measure(arguments, screen, runs, rounds, programs):
    """programs: (who, path) pairs, one start of each a round, each round beginning one
    further along."""
    with X11Session(screen=screen) as x, OrcaSession(x, "info") as orca:
        bus = x.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                     "/org/a11y/bus", "org.a11y.Bus.GetAddress"]).strip()
        for round_number in range(arguments.warmup + rounds):
            for who, program in rotated(programs, round_number):
                figures = _one_start(arguments, x, orca, bus, who, program)
                if round_number >= arguments.warmup:
                    runs.add("reader", who, figures)
            print("  reader round %d/%d done" % (round_number + 1, arguments.warmup + rounds),
                  file=sys.stderr, flush=True)


def _one_start(arguments, x, orca, bus, who, program):
    title, spoken_name = TARGETS[who]
    # Into a file: a pipe nobody reads while the program runs would fill up and stall the
    # monitor, which then sees nothing more.
    seen = os.path.join(x.scratch, "bus-%s.log" % who)
    with open(seen, "w", encoding="utf-8") as output:
        monitor = x.start(["dbus-monitor", "--address", bus, "type='signal'",
                           "type='method_call'"], stdout=output, stderr=subprocess.DEVNULL)
    x.wait_until(lambda: _monitoring(seen), "dbus-monitor is connected", timeout=10)
    # taskset hands its process over to the program with exec, so the process id stays.
    pinned = ["taskset", "-c", ",".join(map(str, arguments.cpus))] if arguments.cpus else []
    started = time.monotonic()
    child = x.start(pinned + [program], env=orca.program_env(), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    figures = {}
    try:
        x.wait_until(lambda: _mapped(x, child.pid, title), "%s maps" % title, timeout=20)
        time.sleep(TAB_AFTER_MAP_S)
        # The Tabs go once a second whatever Orca says, as a pupil's would.
        first = time.monotonic()
        presses = []
        pressed_at = []  # the same moments as dbus-monitor stamps them
        for tab in range(1 + LATER_TABS):
            time.sleep(max(0.0, first + tab * TAB_EVERY_S - time.monotonic()))
            presses.append(datetime.datetime.now())
            pressed_at.append(time.time())
            x.run(["xdotool", "key", "Tab"])
        answers = [_answer_ms(x, orca, pressed, spoken_name(tab + 1))
                   for tab, pressed in enumerate(presses)]
        figures["reader_answer_ms"] = answers[0]
        figures["reader_later_worst_ms"] = max(answers[1:])
        time.sleep(max(0.0, started + EVENTS_WITHIN_S - time.monotonic(),
                       pressed_at[-1] + TAB_EVERY_S - time.time()))
        x.stop(monitor)
        with open(seen, encoding="utf-8", errors="replace") as output:
            lines = output.read().splitlines()
        senders = [m.group(1) for m in map(_SIGNAL.match, lines) if m]
        own = {sender for sender in set(senders) if _process_of(x, bus, sender) == child.pid}
        figures["reader_events"] = sum(1 for sender in senders if sender in own)
        calls = _calls_per_tab(lines, own, pressed_at + [pressed_at[-1] + TAB_EVERY_S])
        figures["reader_calls_first"] = calls[0]
        figures["reader_calls_later_most"] = max(calls[1:])
    except (TimeoutError, RuntimeError) as error:
        figures["failed"] = str(error)
    finally:
        x.stop(monitor)
        x.stop(child)
    # What Orca still says about the program that has gone is not the next round's.
    orca.wait_quiet(orca.mark(), quiet=1.0, timeout=ANSWER_TIMEOUT_S)
    return figures


def _answer_ms(x, orca, pressed, name):
    """The time from a Tab's press until Orca speaks the name of the control it focused."""
    spoken = x.wait_until(lambda: _spoken_after(orca.log_path, pressed, name),
                          "Orca names %r" % name, timeout=ANSWER_TIMEOUT_S)
    return (spoken - pressed).total_seconds() * 1000


def _monitoring(path):
    """Whether dbus-monitor has connected: it logs its own NameAcquired first."""
    with open(path, encoding="utf-8", errors="replace") as output:
        return "NameAcquired" in output.read()


def _calls_per_tab(lines, own, bounds):
    """How many method calls went to the program's connections between each pair of bounds
    (seconds since the epoch, as dbus-monitor stamps its messages)."""
    counts = [0] * (len(bounds) - 1)
    for match in map(_CALL.match, lines):
        if not match or match.group(2) not in own:
            continue
        at = float(match.group(1))
        for tab in range(len(counts)):
            if bounds[tab] <= at < bounds[tab + 1]:
                counts[tab] += 1
    return counts


def _mapped(x, pid, title):
    found = x.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                   "^%s$" % title], check=False)
    return bool(found.split())


def _spoken_after(log_path, pressed, name):
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = _SPOKEN.match(line)
            if match and name in match.group(2):
                said = datetime.datetime.combine(pressed.date(),
                                                 datetime.time.fromisoformat(match.group(1)))
                if said >= pressed:
                    return said
    return None


def _process_of(x, bus, sender):
    reply = x.run(["dbus-send", "--bus=" + bus, "--print-reply=literal",
                   "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + sender],
                  check=False)
    fields = reply.split()
    return int(fields[-1]) if fields and fields[-1].isdigit() else None
