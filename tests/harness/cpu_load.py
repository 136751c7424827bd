"""Busy processes that keep every processor of the machine loaded, as on a busy school
computer: a program slowed down is where faults of timing show.

    with X11Session() as x, every_processor_busy(x):
        ...
"""

import contextlib
import os
import sys


@contextlib.contextmanager
def every_processor_busy(session):
    """One busy process per processor, started in the session and stopped on leaving."""
    busy = [session.start([sys.executable, "-c", "while True: pass"])
            for _ in range(os.cpu_count() or 1)]
    try:
        yield busy
    finally:
        for process in busy:
            session.stop(process)
