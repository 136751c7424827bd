"""What every session of the harness does with the processes it starts: they stop when the test
process dies, and they are stopped by process id, gently first."""

import ctypes
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """For Popen's preexec_fn: the kernel stops the child if the test process dies."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def stop(process, grace=3.0):
    """Terminates the process, kills it if it has not ended within grace seconds, and reaps it."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
