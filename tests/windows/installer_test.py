"""The Windows installer, run the way a school's IT staff would, under wine on a private X server.

    installer_test.py --installer setup.exe --wine-run tools/windows/wine-run.sh

In a wine prefix of its own, made for this test: "setup.exe /S" installs for the current user
without asking anything; the program, the Start-menu shortcut and the entry in the list of
installed programs are there; the installed program starts, shows Form1 and ends with exit
code 0 when its window is closed; "Uninstall.exe /S" then removes everything, so the prefix's
files and its Software keys are as they were before the installation.
"""

import argparse
import os
import re
import subprocess
import tempfile

from harness.checks import fail
from harness.wine_prefix import WinePrefix
from harness.x11_session import X11Session

NAME = "Таблица умножения"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\multiplication-drill"
PROGRAMS = r"AppData\Local\Programs"
START_MENU = r"AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
INSTALLED_FILES = ["Project1.exe", "Uninstall.exe", r"licenses\README.txt",
                   r"licenses\LICENSE.txt", r"licenses\Qt-LGPL-3.0-only.txt",
                   r"licenses\Qt-GPL-3.0-only.txt", r"licenses\Qt-GPL-exception-1.0.txt",
                   r"licenses\qt-third-party\freetype\LICENSE.txt"]
# The uninstaller runs from a copy of itself in the user's Temp folder, which Windows removes at
# the next restart; everything else must be as it was.
LEFT_UNTIL_RESTART = re.compile(r"^users/[^/]+/(AppData/Local/)?Temp(/|$)")
PROGRAM_TIMEOUT = 60.0


def run(prefix, args, timeout=PROGRAM_TIMEOUT):
    """Runs a program in the prefix to its end: its exit code and all it printed."""
    result = prefix.run(args, timeout=timeout)
    return result.returncode, result.stdout + result.stderr


def paths(prefix):
    """Every file and folder on drive C: but the Temp folders, by path."""
    return {path.rstrip("/") for path in prefix.files(skip=LEFT_UNTIL_RESTART)}


def software_keys(prefix):
    """The current user's and the machine's Software keys, line by line."""
    return (prefix.registry("HKCU\\Software").splitlines()
            + prefix.registry("HKLM\\Software").splitlines())


def registry_values(export):
    """name -> value of the string and number values in one exported key."""
    values = {}
    for name, value in re.findall(r'^"([^"]+)"=(.*)$', export, re.MULTILINE):
        if value.startswith('"'):
            value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        values[name] = value
    return values


def check_installed(prefix, install_dir, shortcut):
    for relative in INSTALLED_FILES:
        if not os.path.isfile(prefix.unix_path(install_dir, relative)):
            fail(f"{relative} is not installed in {install_dir}")
        print(f"installed: {relative}")
    source = os.listdir(prefix.unix_path(install_dir, r"licenses\source"))
    if not any(name.endswith("-source.zip") for name in source):
        fail(f"the program's source archive is not installed: {source}")

    if not os.path.isfile(shortcut):
        fail(f"no Start-menu shortcut {shortcut}")
    with open(shortcut, "rb") as f:
        link = f.read()
    if "Project1.exe".encode("utf-16-le") not in link and b"Project1.exe" not in link:
        fail("the Start-menu shortcut does not lead to Project1.exe")
    print(f"shortcut: {os.path.basename(shortcut)}")

    entry = prefix.registry("HKCU\\" + UNINSTALL_KEY)
    if entry is None:
        fail(f"no entry HKCU\\{UNINSTALL_KEY} in the list of installed programs")
    values = registry_values(entry)
    print(f"uninstall entry: {values}")
    expected = {"DisplayName": NAME, "DisplayVersion": None, "UninstallString": "Uninstall.exe\"",
                "QuietUninstallString": "Uninstall.exe\" /S", "DisplayIcon": "Project1.exe,0"}
    for name, ending in expected.items():
        if name not in values:
            fail(f"the uninstall entry has no {name}")
        if ending and not values[name].endswith(ending):
            fail(f"the uninstall entry's {name} is {values[name]!r}, not ending in {ending!r}")
    if prefix.registry("HKLM\\" + UNINSTALL_KEY) is not None:
        fail("the installer wrote the machine-wide uninstall key, which needs administrator rights")


def check_program_runs(prefix, session, program):
    for key in ("Alt_L", "Alt_R", "Control_L", "Shift_L"):
        session.run(["xdotool", "keyup", key], check=False)
    process = prefix.start([program])
    form1 = session.wait_until(lambda: process.poll() is not None or session.mapped_window("Form1"),
                               "the installed program shows Form1", timeout=PROGRAM_TIMEOUT)
    if process.poll() is not None:
        fail(f"the installed program ended before showing Form1 (exit code {process.returncode})")
    session.run(["wmctrl", "-i", "-c", hex(form1)])
    try:
        status = process.wait(PROGRAM_TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("the installed program did not end when Form1 was closed")
    if status != 0:
        fail(f"the installed program ended with exit code {status}")
    print("the installed program showed Form1 and ended with exit code 0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--wine-run", required=True)
    options = parser.parse_args()
    if not os.path.isfile(options.installer):
        fail(f"no installer at {options.installer}")

    with tempfile.TemporaryDirectory(prefix="installer-test-") as scratch, X11Session() as x:
        prefix = WinePrefix(x, os.path.join(scratch, "wine"), wine_run=options.wine_run)
        status, output = run(prefix, ["cmd", "/c", "exit"])
        if status != 0:
            fail(f"no wine prefix: {output}")
        files_before = paths(prefix)
        keys_before = software_keys(prefix)

        status, output = run(prefix, [os.path.abspath(options.installer), "/S"])
        prefix.wait_idle()
        if status != 0:
            fail(f"the silent install ended with exit code {status}: {output}")
        user = prefix.user_folder()
        install_dir = prefix.unix_path(user, PROGRAMS + "\\" + NAME)
        shortcut = prefix.unix_path(user, START_MENU + "\\" + NAME + ".lnk")
        check_installed(prefix, install_dir, shortcut)
        check_program_runs(prefix, x, prefix.unix_path(install_dir, "Project1.exe"))

        status, output = run(prefix, [prefix.unix_path(install_dir, "Uninstall.exe"), "/S"])
        prefix.wait_idle()
        if status != 0:
            fail(f"the silent uninstall ended with exit code {status}: {output}")
        left_files = sorted(paths(prefix) - files_before)
        if left_files:
            fail(f"the uninstaller left files behind: {left_files}")
        keys_after = software_keys(prefix)
        added = sorted(set(keys_after) - set(keys_before))
        removed = sorted(set(keys_before) - set(keys_after))
        if added or removed:
            fail(f"the Software keys differ after uninstalling: added {added}, removed {removed}")
        print("uninstalled: no file, shortcut or registry key left behind")
        prefix.close()
    print("PASS")


if __name__ == "__main__":
    main()
