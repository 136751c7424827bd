"""What every session of the harness does with the processes it starts: they stop when the test
process dies, and they are stopped by process id, gently first; and the session itself, its
scratch folder, processes, logs and D-Bus daemons (Session)."""

import contextlib
import ctypes
import os
import signal
import subprocess
import tempfile

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """For Popen's preexec_fn: the kernel stops the child if the test process dies."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def stop(process, grace=3.0, whole_group=False):
    """Terminates the process, kills it if it has not ended within grace seconds, and reaps it.
    With whole_group the process leads a process group, and the signals go to all of it: a
    wrapper and what it started, or what a session's programs started on their own."""
    def send(sig):
        if whole_group:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, sig)
        else:
            process.send_signal(sig)

    if process.poll() is None:
        send(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            send(signal.SIGKILL)
            process.wait()


class Session:
    """What every session of the harness keeps while it runs: a scratch folder of its own, the
    processes it started, and the logs they write there. Ending the session, also on an
    exception while it starts, stops the processes newest first, closes the logs and removes
    the folder. A session starts its parts in _begin()."""

    scratch_prefix = "session-"
    # What start_bus raises when the daemon does not come up.
    unavailable = RuntimeError

    def __init__(self):
        self._scratch = None
        self._processes = []  # started by this session, oldest first
        self._logs = []

    def __enter__(self):
        self._scratch = tempfile.TemporaryDirectory(prefix=self.scratch_prefix)
        try:
            self._begin()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _begin(self):
        raise NotImplementedError

    @property
    def scratch(self):
        """The session's own folder, removed when it ends: for logs and settings of what runs
        in it."""
        return self._scratch.name

    def close(self):
        self._stop_started()
        self._close_logs_and_scratch()

    def _stop_started(self):
        for process in reversed(self._processes):
            self._stop_one(process)
        self._processes.clear()

    def _stop_one(self, process):
        stop(process)

    def _close_logs_and_scratch(self):
        for log in self._logs:
            log.close()
        self._logs.clear()
        if self._scratch:
            self._scratch.cleanup()
            self._scratch = None

    def _started(self, process):
        """Keeps a process the session started, to be stopped when it ends."""
        self._processes.append(process)
        return process

    stop = staticmethod(stop)

    def log(self, name):
        """A new log file in the scratch folder, open for a process's output."""
        log = open(os.path.join(self.scratch, name), "w+")
        self._logs.append(log)
        return log

    def read_log(self, name):
        with open(os.path.join(self.scratch, name), errors="replace") as log:
            return log.read()

    def tail(self, name):
        """The end of a log, for an error message."""
        return self.read_log(name)[-2000:]

    def start_bus(self, args, log_name):
        """Starts a D-Bus daemon of the session (args: dbus-daemon and its own options), with the
        session's environment, and returns its address once it listens."""
        bus = self.start(args + ["--nofork", "--print-address=1"], env=self.env,
                         stdout=subprocess.PIPE, stderr=self.log(log_name), text=True)
        address = bus.stdout.readline().strip()
        bus.stdout.close()
        if not address:
            raise self.unavailable(f"{args[0]} gave no address: " + self.tail(log_name))
        return address
