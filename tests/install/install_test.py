"""Installs the program the way a teacher would and checks that what was installed works.

--mode prefix: `cmake --install` into an empty prefix; every file in its standard place.
--mode deb:    `cpack -G DEB`, the package's computed dependencies, then the package unpacked
               into a scratch root with `dpkg -x`.
Either way the installed Project1 is started on a private X server with a window manager and
must show its main window and end with exit code 0 when "Выход" is chosen from its menu.
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11_session import X11Session  # noqa: E402

APP_ID = "org.multiplicationdrill.Project1"
INSTALLED_FILES = [
    "bin/Project1",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
]
# The package must pull in the toolkit and the stand-in typefaces the program names.
REQUIRED_DEPENDENCIES = ["libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-liberation2",
                         "fonts-urw-base35"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def check_files(prefix):
    for relative in INSTALLED_FILES:
        path = os.path.join(prefix, relative)
        if not os.path.isfile(path):
            fail(f"{relative} is not installed under {prefix}")
        print(f"installed: {relative}")
    if not os.access(os.path.join(prefix, "bin/Project1"), os.X_OK):
        fail("bin/Project1 is not executable")
    with open(os.path.join(prefix, f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
        entry = f.read()
    for line in ["Exec=Project1", f"Icon={APP_ID}", "Name[ru]=Таблица умножения",
                 "Categories=Education;Math;"]:
        if line not in entry.splitlines():
            fail(f"the installed desktop entry lacks {line!r}")


def run_and_close(program):
    with X11Session() as x:
        process = x.start([program])
        form1 = x.wait_until(lambda: x.mapped_window("Form1"), "Form1 is mapped")
        window_class = x.text_property(form1, "WM_CLASS")
        print(f"WM_CLASS of Form1: {window_class}")
        if "Project1" not in window_class:
            fail("the window class does not match the desktop entry's StartupWMClass=Project1")
        x.run(["xdotool", "windowactivate", "--sync", str(form1)])
        x.wait_until(lambda: x.active_window() == form1, "Form1 is active")
        # Alt alone enters the menu bar on its first item; Left wraps round to "Выход".
        for key in ["alt", "Left", "Return"]:
            x.run(["xdotool", "key", "--clearmodifiers", key])
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("the installed program did not end on \"Выход\"")
        if code != 0:
            fail(f"the installed program exited with {code}")
        print("the installed program started, showed Form1 and exited with 0 on \"Выход\"")


def install_prefix(build, scratch):
    prefix = os.path.join(scratch, "prefix")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return prefix


def install_deb(build, scratch):
    out = os.path.join(scratch, "package")
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", out], check=True, stdout=subprocess.DEVNULL)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        fail(f"expected one package, found {debs}")
    deb = os.path.join(out, debs[0])
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                             text=True).stdout.strip()
    print(f"package {debs[0]} depends on: {depends}")
    names = [part.split()[0] for part in depends.replace("|", ",").split(",") if part.strip()]
    for required in REQUIRED_DEPENDENCIES:
        if required not in names:
            fail(f"the package does not depend on {required}")
    root = os.path.join(scratch, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    return os.path.join(root, "usr")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--mode", choices=["prefix", "deb"], required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        install = install_prefix if args.mode == "prefix" else install_deb
        prefix = install(args.build, scratch)
        check_files(prefix)
        run_and_close(os.path.join(prefix, "bin", "Project1"))


if __name__ == "__main__":
    main()
