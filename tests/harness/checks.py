"""The two small verbs every Python test shares: fail with a message, and wait for a condition.

Real desktops answer asynchronously (window managers animate, screen readers queue), so tests
never sleep a fixed time: they poll a condition with a deadline and say what they waited for.
"""

import sys
import time

DEFAULT_TIMEOUT = 15.0
POLL_INTERVAL = 0.05


def fail(message):
    """Ends the test with one line that says what went wrong."""
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def wait_until(predicate, what, timeout=DEFAULT_TIMEOUT, interval=POLL_INTERVAL):
    """Polls until predicate() gives a true value and returns it; raises TimeoutError, naming
    what was awaited, once the deadline has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting until {what}")
        time.sleep(interval)
