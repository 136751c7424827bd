"""Installs the program the way a teacher would and checks that what was installed works.

--mode prefix: `cmake --install` into an empty prefix.
--mode deb:    `cpack -G DEB`, the package's computed dependencies, then the package unpacked
               into a scratch root with `dpkg -x`.
Either way exactly the same files must be installed, each in its standard place, and the
copyright file must carry the repository's licence texts in full. The program is then started
by its command name from PATH on a private X server with a window manager: it must show its
main window under the title Project1 and end with exit code 0 when "Выход" is chosen from its
menu.
"""

import argparse
import os
import subprocess
import tempfile

from harness.checks import fail
from harness.debian_package import build_package
from harness.project1_driver import Project1Driver
from harness.x11_session import X11Session

APP_ID = "org.multiplicationdrill.Project1"
PACKAGE = "multiplication-drill"
COMMAND = f"bin/{PACKAGE}"
# The program file keeps its own name, which its title is made from, out of PATH.
PROGRAM = f"libexec/{PACKAGE}/Project1"
INSTALLED_FILES = {
    COMMAND,
    PROGRAM,
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    f"share/doc/{PACKAGE}/copyright",
    f"share/doc/{PACKAGE}/changelog.gz",
    f"share/man/man1/{PACKAGE}.1.gz",
    f"share/man/ru/man1/{PACKAGE}.1.gz",
}
DESKTOP_ENTRY_LINES = [f"Exec={PACKAGE}", f"TryExec={PACKAGE}", f"Icon={APP_ID}",
                       "Name[ru]=Таблица умножения", "Categories=Education;Math;",
                       "StartupWMClass=Project1"]
# The package must pull in the toolkit and the stand-in typefaces the program names.
REQUIRED_DEPENDENCIES = ["libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-liberation2",
                         "fonts-urw-base35"]


def installed_files(prefix):
    found = set()
    for folder, _, files in os.walk(prefix):
        found.update(os.path.relpath(os.path.join(folder, f), prefix) for f in files)
    return found


def check_files(prefix):
    found = installed_files(prefix)
    for relative in sorted(found):
        print(f"installed: {relative}")
    if found != INSTALLED_FILES:
        fail(f"missing: {sorted(INSTALLED_FILES - found)}; "
             f"unexpected: {sorted(found - INSTALLED_FILES)}")
    program = os.path.join(prefix, PROGRAM)
    if os.path.islink(program) or not os.access(program, os.X_OK):
        fail(f"{PROGRAM} is not an executable file")
    command = os.path.join(prefix, COMMAND)
    link = os.readlink(command) if os.path.islink(command) else None
    # Relative, so that it points into the same prefix wherever that is unpacked.
    if link is None or os.path.isabs(link) or \
            os.path.realpath(command) != os.path.realpath(program):
        fail(f"{COMMAND} should be a relative symbolic link to {PROGRAM}, is {link!r}")
    print(f"{COMMAND} -> {link}")
    with open(os.path.join(prefix, f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
        entry = f.read().splitlines()
    for line in DESKTOP_ENTRY_LINES:
        if line not in entry:
            fail(f"the installed desktop entry lacks {line!r}")


def licence_texts(copyright_file):
    """The stand-alone licence paragraphs of a machine-readable copyright file, by name."""
    with open(copyright_file, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    texts = {}
    for paragraph in paragraphs:
        first, *body = paragraph.strip("\n").split("\n")
        if first.startswith("License: "):
            texts[first.removeprefix("License: ")] = "\n".join(
                "" if line == " ." else line.removeprefix(" ") for line in body)
    return texts


def check_copyright(prefix, source):
    texts = licence_texts(os.path.join(prefix, f"share/doc/{PACKAGE}/copyright"))
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        # The title and the copyright line are stated by the file groups instead.
        code = "\n".join(f.read().strip("\n").split("\n")[4:])
    with open(os.path.join(source, "assets", "LICENSE"), encoding="utf-8") as f:
        art = f.read().strip("\n")
    for name, expected in [("Expat", code), ("CC-BY-4.0", art)]:
        if texts.get(name) != expected:
            fail(f"the copyright file does not carry the full {name} text of the repository")
    print(f"the copyright file carries the full texts of {sorted(texts)}")


def run_and_close(prefix):
    with X11Session() as x:
        # Started the way a user starts it: by the command's name, found on PATH.
        env = dict(x.env, PATH=os.pathsep.join([os.path.join(prefix, "bin"), os.environ["PATH"]]))
        drill = Project1Driver(x, [PACKAGE], env=env)
        drill.start()
        form1 = drill.form1
        # The title is made from the program file's name, not from the command's.
        window_class = x.text_property(form1, "WM_CLASS")
        icon_name = x.text_property(form1, "_NET_WM_ICON_NAME")
        print(f"WM_CLASS of Form1: {window_class}; its icon name: {icon_name}")
        if window_class != ["Project1", "Project1"]:
            fail("the window class does not match the desktop entry's StartupWMClass=Project1")
        if icon_name != ["Project1"]:
            fail("the program's title should be Project1")
        try:
            code = drill.quit_through_menu(timeout=10)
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
    deb = build_package(build, os.path.join(scratch, "package"))
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                             text=True).stdout.strip()
    print(f"package {os.path.basename(deb)} depends on: {depends}")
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
        check_copyright(prefix, args.source)
        run_and_close(prefix)


if __name__ == "__main__":
    main()
