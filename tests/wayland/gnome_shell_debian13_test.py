"""The GNOME suite (gnome_shell_test.py, its checks unchanged) on Debian 13's own desktop:
GNOME Shell 48 with its Xwayland, in a pristine Debian 13 root of the test's own, against the
Debian package built here, installed there as a new user installs it (with its recommends).

The root has only debootstrap's minimal system, the package, and the desktop with what the
suite itself runs on (tools/deps/gnome-suite.txt). Where the root cannot be made, the archive
cannot be reached or the shell cannot start, the test says why and fails: it never passes
untested.

Usage: gnome_shell_debian13_test.py --build BUILD_DIR --source SOURCE_DIR
"""

import argparse
import os
import subprocess
import tempfile
import time

from harness.checks import fail
from harness.debian_package import build_package
from harness.debian_root import ArchiveUnreachable, DebianRoot

SUITE = "trixie"
PROGRAM = "/usr/libexec/multiplication-drill/Project1"
CHECKOUT = "/root/multiplication-drill"


def install(root, command, what):
    result = root.run(command, check=False, capture_output=True, text=True, timeout=1200)
    if result.returncode != 0:
        fail(f"{what} could not be installed in the Debian 13 root ({result.returncode}), so "
             f"nothing was tested:\n{(result.stdout + result.stderr)[-3000:]}")


def installed_count(root):
    listed = root.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}\\n"],
                      capture_output=True, text=True).stdout
    return sum(1 for line in listed.splitlines() if line.startswith("ii"))


def versions(root, packages):
    shown = root.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n", *packages],
                     capture_output=True, text=True).stdout
    return ", ".join(shown.splitlines())


def run_suite(root, deb, source):
    started = time.monotonic()
    bare = installed_count(root)
    inside_deb = root.copy_in(deb, "/root/" + os.path.basename(deb))
    install(root, ["apt-get", "install", "-y", inside_deb], "the package")
    root.copy_checkout(source, CHECKOUT)
    install(root, [f"{CHECKOUT}/tools/install-deps.sh", "gnome-suite"], "the desktop")
    print(f"{installed_count(root) - bare} packages installed in "
          f"{time.monotonic() - started:.0f} s: "
          f"{versions(root, ['gnome-shell', 'mutter-common', 'xwayland', 'libqt6core6t64'])}",
          flush=True)
    started = time.monotonic()
    result = root.run(["python3", f"{CHECKOUT}/tests/wayland/gnome_shell_test.py", PROGRAM],
                      env={"PYTHONPATH": f"{CHECKOUT}/tests", "PYTHONDONTWRITEBYTECODE": "1"},
                      check=False, timeout=600)
    print(f"the GNOME suite took {time.monotonic() - started:.0f} s in the Debian 13 root",
          flush=True)
    return result.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as scratch:
        deb = build_package(args.build, scratch)
        try:
            with DebianRoot(SUITE, mount_sys=True) as root:
                code = run_suite(root, deb, args.source)
        except (ArchiveUnreachable, PermissionError, subprocess.CalledProcessError) as error:
            fail(f"no Debian 13 root could be made, so nothing was tested: {error}")
    print(f"{time.monotonic() - started:.0f} s in all, the root made and removed", flush=True)
    if code != 0:
        fail(f"the GNOME suite failed on Debian 13's GNOME Shell ({code}); see above")
    print("Project1 from the package built here keeps its design on Debian 13's GNOME Shell")


if __name__ == "__main__":
    main()
