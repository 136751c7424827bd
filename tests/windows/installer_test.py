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
import sys
import tempfile

from harness.x11_session import X11Session

NAME = "Таблица умножения"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\multiplication-drill"
PROGRAMS = r"AppData\Local\Programs"
START_MENU = r"AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
INSTALLED_FILES = ["Project1.exe", "Uninstall.exe", r"licenses\README.txt",
                   r"licenses\LICENSE.txt", r"licenses\Qt-LGPL-3.0-only.txt",
                   r"licenses\Qt-GPL-3.0-only.txt",
                   r"licenses\qt-third-party\freetype\LICENSE.txt"]
# The uninstaller runs from a copy of itself in the user's Temp folder, which Windows removes at
# the next restart; everything else must be as it was.
LEFT_UNTIL_RESTART = re.compile(r"^users/[^/]+/(AppData/Local/)?Temp(/|$)")
PROGRAM_TIMEOUT = 60.0


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


class WinePrefix:
    """A private prefix, reached only through the project's wine wrapper."""

    def __init__(self, session, wine_run, folder):
        self.session = session
        self.command = [wine_run, f"--dir={folder}"]
        self.drive_c = os.path.join(folder, "prefix", "drive_c")

    def run(self, args, timeout=PROGRAM_TIMEOUT):
        result = subprocess.run(self.command + args, env=self.session.env, capture_output=True,
                                timeout=timeout)
        return result.returncode, result.stdout.decode(errors="replace") + result.stderr.decode(
            errors="replace")

    def start(self, args):
        return self.session.start(self.command + args)

    def wait_idle(self):
        """Waits until every program in the prefix has ended (the uninstaller, for one, hands
        its work to a copy of itself and returns at once)."""
        self.run(["--wait"], timeout=PROGRAM_TIMEOUT)

    def user_folder(self):
        users = [u for u in os.listdir(os.path.join(self.drive_c, "users")) if u != "Public"]
        if len(users) != 1:
            fail(f"expected one user in the prefix, found {users}")
        return os.path.join(self.drive_c, "users", users[0])

    def unix_path(self, base, windows_relative):
        return os.path.join(base, *windows_relative.split("\\"))

    def registry(self, key):
        """The key and everything under it as `reg export` writes it, or None if it is not
        there. Exported to a file, as the console would garble Cyrillic."""
        export = os.path.join(self.drive_c, "registry-export.reg")
        status, _ = self.run(["reg", "export", key, r"C:\registry-export.reg", "/y"])
        if status != 0:
            return None
        with open(export, "rb") as f:
            text = f.read().decode("utf-16").replace("\r\n", "\n")
        os.remove(export)
        return text

    def files(self):
        """Every file and folder on drive C: but the Temp folders."""
        found = set()
        for folder, dirs, files in os.walk(self.drive_c):
            for name in dirs + files:
                relative = os.path.relpath(os.path.join(folder, name), self.drive_c)
                if not LEFT_UNTIL_RESTART.match(relative):
                    found.add(relative)
        return found

    def software_keys(self):
        """The current user's and the machine's Software keys, line by line."""
        return self.registry("HKCU\\Software").splitlines() + self.registry(
            "HKLM\\Software").splitlines()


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
        prefix = WinePrefix(x, options.wine_run, os.path.join(scratch, "wine"))
        status, output = prefix.run(["cmd", "/c", "exit"])
        if status != 0:
            fail(f"no wine prefix: {output}")
        files_before, keys_before = prefix.files(), prefix.software_keys()

        status, output = prefix.run([os.path.abspath(options.installer), "/S"])
        prefix.wait_idle()
        if status != 0:
            fail(f"the silent install ended with exit code {status}: {output}")
        user = prefix.user_folder()
        install_dir = prefix.unix_path(user, PROGRAMS + "\\" + NAME)
        shortcut = prefix.unix_path(user, START_MENU + "\\" + NAME + ".lnk")
        check_installed(prefix, install_dir, shortcut)
        check_program_runs(prefix, x, prefix.unix_path(install_dir, "Project1.exe"))

        status, output = prefix.run([prefix.unix_path(install_dir, "Uninstall.exe"), "/S"])
        prefix.wait_idle()
        if status != 0:
            fail(f"the silent uninstall ended with exit code {status}: {output}")
        left_files = sorted(prefix.files() - files_before)
        if left_files:
            fail(f"the uninstaller left files behind: {left_files}")
        keys_after = prefix.software_keys()
        added = sorted(set(keys_after) - set(keys_before))
        removed = sorted(set(keys_before) - set(keys_after))
        if added or removed:
            fail(f"the Software keys differ after uninstalling: added {added}, removed {removed}")
        print("uninstalled: no file, shortcut or registry key left behind")
        prefix.run(["--stop"])
    print("PASS")


if __name__ == "__main__":
    main()
