"""The machine-wide Windows Installer package, deployed the way a school's IT staff would, under
wine on a private X server.

    msi_test.py --older 1.0.0.msi --rebuild 1.0.0.msi --newer 1.0.1.msi \
                --probe window_rect_probe.exe --wine-run tools/windows/wine-run.sh

The packages are three builds of the same program: one version twice, then a higher one. On the
build machine first: every build keeps every component's GUID and the upgrade code, has a
product and a package code of its own, and no custom action and none that restarts the
computer. Then, in a wine prefix of its own, in order:

  - "msiexec /i older.msi /qn" installs for the machine: the program and its licences under
    Program Files, the Start-menu shortcut, one entry in the list of installed programs with
    the version, the publisher and the icon, and nothing under HKEY_CURRENT_USER or in the
    user's profile; the installed program starts, shows Form1 and ends with 0 on «Выход»;
  - the rebuild over it replaces it: one entry, the rebuild's;
  - the newer package over that leaves one entry, with the newer version, and the program runs;
  - the older package over the newer one is refused and changes nothing;
  - "msiexec /x newer.msi /qn" leaves the prefix's files and Software keys as they were, but
    for Windows Installer's own empty folder and lists.

Wine differs from Windows in two ways the test allows for: wine 8 puts a per-machine shortcut
into the user's Start menu (Windows into the all-users one), and writes no DisplayIcon into the
uninstall entry (the icon is registered as the product's icon, where Windows reads it too).
"""

import argparse
import os
import re
import subprocess
import tempfile

from harness.project1_driver import Project1Driver
from harness.wine_prefix import WinePrefix
from harness.x11_session import X11Session
from installer_test import fail, paths, registry_values, run

NAME = "Таблица умножения"
PUBLISHER = "Multiplication drill developers"
INSTALL_DIR = r"Program Files" + "\\" + NAME
INSTALLED_FILES = ["Project1.exe", r"licenses\README.txt", r"licenses\LICENSE.txt",
                   r"licenses\Qt-LGPL-3.0-only.txt", r"licenses\Qt-GPL-3.0-only.txt",
                   r"licenses\Qt-GPL-exception-1.0.txt",
                   r"licenses\qt-third-party\freetype\LICENSE.txt"]
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
# Where wine 8 puts the shortcut of a per-machine package: the user's own Start menu.
WINE_START_MENU = r"AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
# Windows Installer's own folder and the keys it keeps its lists in: they stay, empty, after
# the last package is removed, as they are on every Windows.
INSTALLER_FOLDER = "windows/Installer"
INSTALLER_LISTS = re.compile(
    r"^\[HKEY_LOCAL_MACHINE\\Software\\(Classes\\Installer(\\(Features|Products|UpgradeCodes))?"
    r"|Microsoft\\Windows\\CurrentVersion\\Installer\\(UpgradeCodes|UserData(\\S-1-5-18"
    r"(\\(Components|Products))?)?))\]$")
TIMEOUT = 60.0


SEQUENCES = ("InstallExecuteSequence", "InstallUISequence", "AdminExecuteSequence",
             "AdvtExecuteSequence")
REBOOTS = {"ScheduleReboot", "ForceReboot"}


def package_codes(package):
    """The identifiers of a package, read with msitools: its version, its product, package and
    upgrade codes and its components' GUIDs; and its custom and restarting actions."""
    def export(table):
        out = subprocess.run(["msiinfo", "export", package, table], capture_output=True,
                             text=True, check=True).stdout
        return [line.split("\t") for line in out.splitlines()[3:]]
    properties = dict(row[:2] for row in export("Property"))
    summary = subprocess.run(["msiinfo", "suminfo", package], capture_output=True, text=True,
                             check=True).stdout
    return {"version": properties["ProductVersion"], "product": properties["ProductCode"],
            "upgrade": properties["UpgradeCode"],
            "package": re.search(r"Revision number \(UUID\): (\S+)", summary).group(1),
            "components": sorted((row[0], row[1]) for row in export("Component")),
            "own actions": [row[0] for row in export("CustomAction")] + [
                row[0] for table in SEQUENCES for row in export(table) if row[0] in REBOOTS]}


def check_identifiers(packages):
    """Every build the same components and upgrade code, product and package codes of its own,
    no custom action and nothing that restarts the computer; gives each package's codes."""
    codes = [package_codes(package) for package in packages]
    if any(c["own actions"] for c in codes):
        fail(f"a package has custom or restarting actions: {[c['own actions'] for c in codes]}")
    for kind in ("components", "upgrade"):
        if any(c[kind] != codes[0][kind] for c in codes):
            fail(f"the builds differ in their {kind}: {[c[kind] for c in codes]}")
    for kind in ("product", "package"):
        if len({c[kind] for c in codes}) != len(codes):
            fail(f"two builds share a {kind} code: {[c[kind] for c in codes]}")
    print(f"builds: {len(codes[0]['components'])} components with the same GUIDs, upgrade code "
          f"{codes[0]['upgrade']}, product codes {[c['product'] for c in codes]}")
    return codes


class Machine:
    """The prefix seen as a school computer: what is installed, and what the user has."""

    def __init__(self, prefix, probe):
        self.prefix = prefix
        self.probe = probe
        self.install_dir = prefix.unix_path(prefix.drive_c, INSTALL_DIR)

    def msiexec(self, *args):
        status, output = run(self.prefix, ["msiexec", *args], timeout=TIMEOUT)
        self.prefix.wait_idle()
        return status, output

    def entries(self):
        """The entries «Таблица умножения» in the machine's list of installed programs, by key."""
        sections, key = {}, None
        for line in (self.prefix.registry(UNINSTALL) or "").splitlines():
            if line.startswith("["):
                key = line.strip("[]")
                sections[key] = ""
            elif key:
                sections[key] += line + "\n"
        found = {key: registry_values(body) for key, body in sections.items()}
        return {key: values for key, values in found.items() if values.get("DisplayName") == NAME}

    def only_entry(self, codes):
        """The one entry «Таблица умножения», the package's with these codes."""
        entries = self.entries()
        key = UNINSTALL.replace("HKLM", "HKEY_LOCAL_MACHINE") + "\\" + codes["product"]
        if list(entries) != [key]:
            fail(f"expected the one entry {key} in the list of installed programs, found "
                 f"{sorted(entries)}")
        values = entries[key]
        shown = ("DisplayName", "DisplayVersion", "Publisher", "NoModify")
        print(f"uninstall entry {key}: { {name: values.get(name) for name in shown} }")
        for name, expected in (("DisplayVersion", codes["version"]), ("Publisher", PUBLISHER)):
            if values.get(name) != expected:
                fail(f"the entry's {name} is {values.get(name)!r}, not {expected!r}")
        self.check_icon(codes["product"])

    def check_icon(self, product_code):
        """The product's icon, registered under its packed code: the GUID's first three groups
        reversed, the rest swapped pairwise."""
        groups = product_code.strip("{}").split("-")
        packed = "".join(g[::-1] for g in groups[:3]) + "".join(
            pair[::-1] for g in groups[3:] for pair in re.findall("..", g))
        values = registry_values(self.prefix.registry(PRODUCTS + "\\" + packed) or "")
        icon = values.get("ProductIcon", "")
        if not icon.endswith(r"\project1.ico") or not os.path.isfile(
                self.prefix.unix_path(self.prefix.drive_c, icon.split(":\\", 1)[1])):
            fail(f"the product's icon is not registered and cached: {values}")
        print(f"icon: {icon}")

    def check_installed(self, user):
        for relative in INSTALLED_FILES:
            if not os.path.isfile(self.prefix.unix_path(self.install_dir, relative)):
                fail(f"{relative} is not installed in {self.install_dir}")
        source = os.listdir(self.prefix.unix_path(self.install_dir, r"licenses\source"))
        if not any(name.endswith("-source.zip") for name in source):
            fail(f"the program's source archive is not installed: {source}")
        shortcut = self.prefix.unix_path(user, WINE_START_MENU + "\\" + NAME + ".lnk")
        if not os.path.isfile(shortcut):
            fail(f"no Start-menu shortcut {shortcut}")
        with open(shortcut, "rb") as f:
            link = f.read()
        # The link's list of path items names the folder and the file, in UTF-16.
        if not all(item.encode("utf-16-le") in link for item in (NAME, "Project1.exe")):
            fail("the Start-menu shortcut does not lead to the installed Project1.exe")
        print(f"installed into C:\\{INSTALL_DIR}, shortcut {os.path.relpath(shortcut, user)}")

    def foreground(self):
        status, output = run(self.prefix, [self.probe])
        return next((line.split(" ", 1)[1].strip() for line in output.splitlines()
                     if line.startswith("foreground ")), None) if status == 0 else None

    def check_program_runs(self, session):
        session.run(["xdotool", "keyup", "Alt_L", "Alt_R", "Control_L", "Shift_L"], check=False)
        program = self.prefix.unix_path(self.install_dir, "Project1.exe")
        drill = Project1Driver(session, self.prefix.command(program), timeout=TIMEOUT,
                               start_new_session=True)
        try:
            drill.start()
            # Keys sent before wine itself holds Form1 as the foreground window go astray.
            session.wait_until(lambda: drill.alive() and self.foreground() == "Form1",
                               "Windows has Form1 in the foreground", timeout=TIMEOUT)
            status = drill.quit_through_menu(timeout=TIMEOUT)
        finally:
            if drill.process is not None:
                self.prefix.stop(drill.process)
        if status != 0:
            fail(f"the installed program ended with exit code {status} on «Выход»")
        print("the installed program showed Form1 and ended with exit code 0 on «Выход»")


def differences(before, after):
    return sorted(set(after) - set(before)), sorted(set(before) - set(after))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--older", "--rebuild", "--newer", "--probe", "--wine-run"):
        parser.add_argument(option, required=True)
    options = parser.parse_args()
    older, rebuild, newer = (os.path.abspath(p) for p in (options.older, options.rebuild,
                                                          options.newer))
    older_codes, rebuild_codes, newer_codes = check_identifiers([older, rebuild, newer])

    with tempfile.TemporaryDirectory(prefix="msi-test-") as scratch, X11Session() as x:
        prefix = WinePrefix(x, os.path.join(scratch, "wine"), wine_run=options.wine_run)
        status, output = run(prefix, ["cmd", "/c", "exit"])
        if status != 0:
            fail(f"no wine prefix: {output}")
        machine = Machine(prefix, options.probe)
        user = prefix.user_folder()
        files_before = paths(prefix)
        machine_before = prefix.registry("HKLM\\Software").splitlines()
        user_before = prefix.registry("HKCU\\Software").splitlines()
        shortcut = os.path.relpath(prefix.unix_path(user, WINE_START_MENU + "\\" + NAME + ".lnk"),
                                   prefix.drive_c)

        def check_user_untouched(step):
            """Nothing of the package under HKEY_CURRENT_USER or in the profile, but for the
            shortcut where wine puts it."""
            added, removed = differences(user_before,
                                         prefix.registry("HKCU\\Software").splitlines())
            if added or removed:
                fail(f"{step} changed HKCU\\Software: added {added}, removed {removed}")
            profile = os.path.relpath(user, prefix.drive_c) + os.sep
            in_profile = [p for p in differences(files_before, paths(prefix))[0]
                          if p.startswith(profile) and p != shortcut]
            if in_profile:
                fail(f"{step} wrote into the user's profile: {in_profile}")

        def install(step, package, codes, then_run):
            """Installs silently and checks the machine has this package, and only it."""
            status, output = machine.msiexec("/i", package, "/qn")
            if status != 0:
                fail(f"{step} ended with exit code {status}: {output}")
            machine.check_installed(user)
            machine.only_entry(codes)
            check_user_untouched(step)
            if then_run:
                machine.check_program_runs(x)

        install("the install", older, older_codes, then_run=True)
        install("the reinstall of a rebuild", rebuild, rebuild_codes, then_run=False)
        install("the upgrade", newer, newer_codes, then_run=True)

        files_newer = paths(prefix)
        status, output = machine.msiexec("/i", older, "/qn")
        if status == 0:
            fail("the older package was installed over the newer one")
        if paths(prefix) != files_newer:
            fail("the refused older package changed files: "
                 f"{differences(files_newer, paths(prefix))}")
        machine.only_entry(newer_codes)
        check_user_untouched("the refused downgrade")
        print(f"the older package over the newer one was refused (exit code {status})")

        status, output = machine.msiexec("/x", newer, "/qn")
        if status != 0:
            fail(f"the silent uninstall ended with exit code {status}: {output}")
        added, removed = differences(files_before, paths(prefix))
        left = [p for p in added if p != INSTALLER_FOLDER]
        if left or removed:
            fail(f"the uninstall left files behind {left} or removed {removed}")
        added, removed = differences(machine_before,
                                     prefix.registry("HKLM\\Software").splitlines())
        left = [line for line in added if line and not INSTALLER_LISTS.match(line)]
        if left or removed:
            fail(f"the uninstall left keys behind {left} or removed {removed}")
        check_user_untouched("the uninstall")
        print("uninstalled: no file, folder, shortcut or key of the package left behind")
        prefix.close()
    print("PASS")


if __name__ == "__main__":
    main()
