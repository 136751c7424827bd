"""The README's commands on a new user's machine: a pristine Debian root (tests/harness/
debian_root.py) that holds nothing but what the project's own steps install into it.

Usage, as root:
  pristine_test.py run SUITE --source DIR [--readme-builds]
      The checkout is copied into a fresh root of SUITE (bookworm, trixie), and tools/run.sh
      installs what it needs, builds and starts the program there; Form1 must map on an X
      server of the test's own, outside the root, and "Выход" must end it with 0. With
      --readme-builds the README's system-wide build follows in the same root, with only the
      build list installed: the Release build without tests, its install into /usr/local,
      `cpack -G DEB` and apt-get installing the package it made.
  pristine_test.py package SUITE --source DIR --package-folder DIR --bottom-panel PROGRAM
      The one package in the folder, built on Debian 12, is installed into a fresh root of
      SUITE as a user installs it (apt-get install ./FILE.deb, recommendations included); the
      window-manager suite's tools (tools/deps/window-manager-suite.txt) go in after it, and the
      suite runs there under openbox against the installed command.
Where Debian's archive cannot be reached, the test says why and fails.
"""

import argparse
import os
import subprocess
import sys
import time

from harness.checks import fail
from harness.debian_root import CHECKOUT, ArchiveUnreachable, DebianRoot
from harness.project1_driver import Project1Driver
from harness.x11_session import X11Session

# Installing and building in the root, the longest step: a slow mirror, a loaded machine.
RUN_SH_TIMEOUT = 1800
STEP_TIMEOUT = 1800
INSTALLED_COMMAND = "/usr/bin/multiplication-drill"
# Below the other suites that run beside it: what the root builds must not slow their
# programs down.
NICE = ["nice", "-n", "10"]


def step(what):
    print(f"\n== {what}", flush=True)
    return time.monotonic()


def done(started):
    print(f"== took {time.monotonic() - started:.0f} s", flush=True)


def tail(path, lines=80):
    with open(path, errors="replace") as f:
        return "".join(f.readlines()[-lines:])


def run_sh_starts_the_program(root):
    """tools/run.sh in the root: Form1 maps on the test's own X server, "Выход" ends it
    with 0."""
    started = step(f"tools/run.sh in the pristine {root.suite} root")
    log = os.path.join(root.scratch, "run-sh.log")
    with X11Session() as x, open(log, "w") as output:
        # Only the display crosses into the root: its X server answers on the abstract socket.
        env = root.environment({"DISPLAY": x.display})
        drill = Project1Driver(x, ["chroot", root.path, *NICE, f"{CHECKOUT}/tools/run.sh"],
                               env=env, timeout=RUN_SH_TIMEOUT, stdout=output,
                               stderr=subprocess.STDOUT)
        try:
            drill.start()
        except (RuntimeError, TimeoutError) as error:
            print(tail(log))
            fail(f"tools/run.sh did not bring Form1 up: {error}")
        print(f"Form1 is mapped and active, {time.monotonic() - started:.0f} s after "
              "tools/run.sh started", flush=True)
        drill.timeout = 20.0
        try:
            code = drill.quit_through_menu()
        except subprocess.TimeoutExpired:
            print(tail(log))
            fail("the program built by tools/run.sh did not end on \"Выход\"")
    print(tail(log, 15))
    if code != 0:
        fail(f"the program built by tools/run.sh ended on \"Выход\" with {code}")
    print("the program built by tools/run.sh showed Form1 and ended with 0 on \"Выход\"")
    done(started)


def in_root(root, script, what):
    """Runs a shell script in the checkout inside the root, its output shown; fails on error."""
    started = step(what)
    result = root.run(["bash", "-euxc", f"cd {CHECKOUT}\n{script}"], check=False,
                      timeout=STEP_TIMEOUT)
    if result.returncode != 0:
        fail(f"{what}: ended with {result.returncode}")
    done(started)


def readme_builds(root):
    """The README's "Installing it system-wide", as written there, with nothing installed
    beyond the build list that tools/run.sh installed."""
    in_root(root, f"""
        {' '.join(NICE)} cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=OFF
        {' '.join(NICE)} cmake --build build -j "$(nproc)"
        cmake --install build --prefix /usr/local
        test -x /usr/local/bin/multiplication-drill
        """, "the README's Release build and its install into /usr/local")
    in_root(root, """
        (cd build && cpack -G DEB)
        apt-get install -y ./build/multiplication-drill_1.0.0_amd64.deb
        dpkg-query -W multiplication-drill
        test -x /usr/bin/multiplication-drill
        """, "the README's Debian package: cpack -G DEB, and apt-get installing it")


def the_package(folder):
    debs = [f for f in os.listdir(folder) if f.endswith(".deb")]
    if len(debs) != 1:
        fail(f"expected one package in {folder}, found {debs}")
    return os.path.join(folder, debs[0])


def package_passes_the_window_manager_suite(root, source, deb, bottom_panel):
    started = step(f"the Debian 12 package installed into the pristine {root.suite} root")
    name = os.path.basename(deb)
    root.copy_in(deb, f"/root/{name}")
    result = root.run(["bash", "-euxc", f"cd /root && apt-get install -y ./{name}"],
                      check=False, timeout=STEP_TIMEOUT)
    if result.returncode != 0:
        fail(f"apt-get install ./{name} ended with {result.returncode}")
    root.run(["dpkg-query", "-W", "multiplication-drill"])
    done(started)

    started = step("the window-manager suite's own tools")
    root.copy_checkout(source)
    root.run([f"{CHECKOUT}/tools/install-deps.sh", "window-manager-suite"],
             timeout=STEP_TIMEOUT)
    panel = root.copy_in(bottom_panel, "/root/bottom_panel")
    done(started)

    started = step(f"the window-manager suite under openbox against {INSTALLED_COMMAND}")
    result = root.run(["python3", f"{CHECKOUT}/tests/x11/project1_window_manager_test.py",
                       "openbox", INSTALLED_COMMAND, panel],
                      env={"PYTHONPATH": f"{CHECKOUT}/tests", "PYTHONDONTWRITEBYTECODE": "1"},
                      check=False, timeout=STEP_TIMEOUT)
    if result.returncode != 0:
        fail(f"the window-manager suite failed in the {root.suite} root "
             f"({result.returncode})")
    done(started)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("mode", choices=["run", "package"])
    parser.add_argument("suite")
    parser.add_argument("--source", required=True)
    parser.add_argument("--readme-builds", action="store_true")
    parser.add_argument("--package-folder")
    parser.add_argument("--bottom-panel")
    options = parser.parse_args()
    if options.mode == "package" and not (options.package_folder and options.bottom_panel):
        parser.error("package needs --package-folder and --bottom-panel")
    started = time.monotonic()
    try:
        with DebianRoot(options.suite) as root:
            print(f"a pristine {options.suite} root in {root.path}, "
                  f"{time.monotonic() - started:.0f} s", flush=True)
            if options.mode == "run":
                root.copy_checkout(options.source)
                run_sh_starts_the_program(root)
                if options.readme_builds:
                    readme_builds(root)
            else:
                package_passes_the_window_manager_suite(root, options.source,
                                                        the_package(options.package_folder),
                                                        options.bottom_panel)
    except ArchiveUnreachable as error:
        fail(f"Debian's archive cannot be reached, so nothing was tried: {error}")
    except PermissionError as error:
        fail(str(error))
    print(f"\nall of it took {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
