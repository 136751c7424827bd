"""The program under a Wayland session, through Qt's own Wayland platform.

A headless weston is started on a private runtime folder; Project1 runs there with
QT_QPA_PLATFORM=wayland (natively, as a user who asks for it gets it) and the Wayland protocol
log on. It must create exactly one top-level surface, titled "Form1" with the desktop entry's
application id, and keep running without crashing until its title ticker has redrawn it.
Window positions are the compositor's under Wayland, so they are not checked here.
"""

import os
import re
import subprocess
import sys
import tempfile

from harness import checks
from harness.processes import stop

APP_ID = "org.multiplicationdrill.Project1"
TIMEOUT = 15.0


def frames_presented(log):
    """How many frames of the main window's surface the compositor has presented."""
    surface = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\)", log)
    if not surface:
        return 0
    callbacks = re.findall(rf"{surface.group(1)}\.frame\(new id (wl_callback@\d+)\)", log)
    return sum(log.count(f"{callback}.done(") for callback in set(callbacks))


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = runtime
        compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = None
        try:
            checks.wait_until(lambda: os.path.exists(os.path.join(runtime, "wayland-test")),
                              "weston listens", TIMEOUT)
            log_path = os.path.join(runtime, "protocol.log")
            app_env = dict(env, WAYLAND_DISPLAY="wayland-test", QT_QPA_PLATFORM="wayland",
                           WAYLAND_DEBUG="client")
            with open(log_path, "w") as log:
                app = subprocess.Popen([program], env=app_env, stdout=log, stderr=log)

            def protocol():
                with open(log_path, encoding="utf-8", errors="replace") as f:
                    return f.read()

            checks.wait_until(lambda: 'set_title("Form1")' in protocol(),
                              "Form1 has a top-level surface", TIMEOUT)
            # The pages are built within a few tens of milliseconds of the main window's first
            # frame. Its title ticker redraws it once a second, the first time at any moment
            # after that frame, so by its third frame the program has run on, ticking, for at
            # least a second past that work.
            checks.wait_until(lambda: app.poll() is not None or frames_presented(protocol()) >= 3,
                              "the main window's third frame is presented", TIMEOUT)
            if app.poll() is not None:
                checks.fail(f"Project1 ended by itself with {app.returncode} under Wayland")
            log = protocol()
            titles = re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', log)
            app_ids = set(re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log))
            print(f"top-level titles: {titles}; application ids: {sorted(app_ids)}; "
                  f"frames presented: {frames_presented(log)}")
            if titles != ["Form1"]:
                checks.fail("only the main window may be shown at start")
            if app_ids != {APP_ID}:
                checks.fail(f"the application id should be the desktop entry's, {APP_ID}")
        finally:
            for process in (app, compositor):
                if process:
                    stop(process, grace=5)
    print("Project1 runs under Wayland with one top-level surface, Form1")


if __name__ == "__main__":
    main()
