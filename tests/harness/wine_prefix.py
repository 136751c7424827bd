"""A wine prefix of a test's own, in a folder of the test's, reached only through the project's
wine wrapper tools/windows/wine-run.sh: it makes the prefix on first use (with a home folder of
its own, so nothing of the user's is touched) and sets wine up as the build's suites run it.

    with X11Session() as x:
        wine = WinePrefix(x, folder)
        wine.run(["cmd", "/c", "exit"])              # makes the prefix; waits for the end
        drill = Project1Driver(x, wine.command(exe))  # a program the test drives
        ...
        wine.close()                                  # ends everything wine runs in it

Programs a test starts run under the wrapper's shell, so they are stopped through
stop(process), which ends the whole process group, never the wrapper alone.
"""

import hashlib
import os
import re
import subprocess
import tempfile

from harness import processes

WINE_RUN = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tools", "windows", "wine-run.sh")
PROGRAM_TIMEOUT = 60.0

# The libraries that mean the graphics card was asked for: Direct3D, and OpenGL through
# wine's Direct3D.
GRAPHICS_LIBRARIES = frozenset({"d3d9.dll", "d3d11.dll", "dxgi.dll", "wined3d.dll",
                                "opengl32.dll"})


def loaded_libraries(trace):
    """The file names, in lower case, of the libraries a WINEDEBUG=+loaddll trace shows
    loaded."""
    return {name.lower() for name in re.findall(r'Loaded L"[^"]*\\([^"\\]+)"', trace)}


class WinePrefix:
    def __init__(self, session, folder, wine_run=WINE_RUN):
        self.session = session
        self.folder = folder
        self.wine_run = [wine_run, f"--dir={folder}"]
        self.drive_c = os.path.join(folder, "prefix", "drive_c")

    def command(self, *args):
        """The command line that runs a Windows program (or wine's own: start, reg, cmd)."""
        return [*self.wine_run, *args]

    def run(self, args, timeout=PROGRAM_TIMEOUT):
        """Runs a program to its end and gives its CompletedProcess, output as text. The output
        goes through files, not pipes: the first program of a prefix starts wine's own
        services, which inherit and keep them open."""
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            result = subprocess.run(self.command(*args), env=self.session.env, stdout=out,
                                    stderr=err, timeout=timeout, check=False)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(args, result.returncode, out.read(), err.read())

    def start(self, args, **popen_args):
        """Starts a program in the session without waiting; stop it with stop()."""
        return self.session.start(self.command(*args), start_new_session=True, **popen_args)

    @staticmethod
    def stop(process, grace=3.0):
        """Ends a program started with start() or through command(), wrapper and all."""
        processes.stop(process, grace, whole_group=True)

    def environment(self):
        """The environment the wrapper runs wine with, for a caller that must exec wine itself
        (a benchmark that times the exec and reads the process's memory, which the wrapper's
        shell in between would change); makes the prefix if need be."""
        printed = self.run(["--env"])
        if printed.returncode != 0:
            raise RuntimeError(f"wine-run.sh --env failed: {printed.stderr}")
        return dict(entry.split("=", 1) for entry in printed.stdout.split("\0") if "=" in entry)

    def keep_server(self):
        """Keeps one wineserver for the prefix until close(), rather than one that ends a few
        seconds after the last program and can refuse a program that arrives just then."""
        self.run(["--keep-server"])

    def wait_idle(self):
        """Waits until every program in the prefix has ended (an uninstaller, for one, hands
        its work to a copy of itself and returns at once)."""
        self.run(["--wait"])

    def close(self):
        """Ends the prefix's wineserver and everything it runs."""
        self.run(["--stop"])

    # What is in the prefix.

    def user_folder(self):
        users = [u for u in os.listdir(os.path.join(self.drive_c, "users")) if u != "Public"]
        if len(users) != 1:
            raise RuntimeError(f"expected one user in the prefix, found {users}")
        return os.path.join(self.drive_c, "users", users[0])

    @staticmethod
    def unix_path(base, windows_relative):
        return os.path.join(base, *windows_relative.split("\\"))

    def files(self, skip=None):
        """Every file and folder on drive C: by its path relative to the drive ("/" between
        names, folders ending in "/"), with a file's contents' digest, "folder", or a link's
        target; paths that the pattern `skip` matches are left out, with all below them."""
        found = {}
        for folder, subfolders, names in os.walk(self.drive_c):
            relative = os.path.relpath(folder, self.drive_c).replace(os.sep, "/")
            relative = "" if relative == "." else relative + "/"
            subfolders[:] = [s for s in subfolders if not (skip and skip.match(relative + s))]
            for sub in subfolders:
                found[relative + sub + "/"] = "folder"
            for name in names:
                if skip and skip.match(relative + name):
                    continue
                path = os.path.join(folder, name)
                if os.path.islink(path):
                    found[relative + name] = "-> " + os.readlink(path)
                else:
                    with open(path, "rb") as contents:
                        found[relative + name] = hashlib.sha256(contents.read()).hexdigest()
        return found

    def registry(self, key):
        """The key and everything under it as wine's reg.exe exports it, or None when it is not
        there. Exported to a file outside the prefix, as the console would garble Cyrillic."""
        export = os.path.join(self.folder, "registry-export.reg")
        if self.run(["reg", "export", key, export, "/y"]).returncode != 0:
            return None
        with open(export, "rb") as exported:
            text = exported.read().decode("utf-16").replace("\r\n", "\n")
        os.remove(export)
        return text
