"""A pristine Debian root of a test's own: a new user's machine, made with debootstrap
(--variant=minbase) from Debian's archive as apt is set up on this machine, with nothing else
installed in it. Needs root (chroot and mounts).

    from harness.debian_root import DebianRoot, ArchiveUnreachable
    with DebianRoot("trixie") as root:               # or "bookworm"; mount_sys=True for /sys
        checkout = root.copy_checkout(source_dir)    # the tracked files, no build folders
        root.run([f"{checkout}/tools/install-deps.sh", "build"])
        program = root.popen(["/usr/bin/multiplication-drill"], env={"DISPLAY": ":5"})
        root.copy_in("build/x.deb", "/tmp/x.deb")
        root.run(["apt-get", "install", "-y", "/tmp/x.deb"], timeout=600)

What a root is when it is entered:
  - the tree debootstrap made for that suite, unpacked from a tarball of debootstrap's own
    output that is kept in ~/.cache/multiplication-drill/debian-roots/ (or
    $DRILL_DEBIAN_ROOT_CACHE) and made afresh once it is a week old; nothing a run installs
    ever goes into that tarball, so every run starts from the bare system;
  - apt's sources are this machine's Debian entries with this machine's release name changed
    to the suite's (bookworm-updates becomes trixie-updates, and so on), so the root sees
    Debian's archive, updates and security fixes as a new installation of that suite would;
  - /proc, /dev (a recursive bind made a slave, so that unmounting it later cannot unmount
    this machine's own /dev/pts), a fresh tmpfs on /tmp, and with mount_sys /sys (also a
    slave bind); the machine's /etc/resolv.conf;
  - no service starts while packages are installed (policy-rc.d answers 101, as in any
    chroot), since a daemon left running inside would hold the mounts;
  - apt-get update has run. Where the archive cannot be reached, entering raises
    ArchiveUnreachable with what debootstrap or apt said, and a test must fail on it.

Programs run in it through chroot as root, with a plain environment (PATH, HOME=/root,
LANG=C.UTF-8, DEBIAN_FRONTEND=noninteractive) plus what env adds: run() waits for one, popen()
starts one and keeps it, to be stopped when the root ends. An X server started outside is
reachable from inside through its abstract socket: pass DISPLAY alone. bind() binds a folder
of this machine into the root; root.path is the root's own folder on this machine, inside()
turns a path in the root into that machine's path, and root.scratch is a folder of the
session's own outside the root, for logs (harness.processes.Session).

Leaving it, also on an exception, stops every process still running inside the root (also in
roots made inside it), undoes the mounts newest first and removes the tree; a tree that still
has anything mounted in it is left in place rather than removed through the mount.

From the shell, for a look around or a long run by hand (the same root, removed afterwards):

    PYTHONPATH=tests python3 tests/harness/debian_root.py bookworm [--mount-sys] \
        [--copy-checkout DIR] -- command [args...]

DIR is copied to /root/multiplication-drill in the root.
"""

import argparse
import contextlib
import fcntl
import glob
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness.processes import Session, die_with_parent

VARIANT = "minbase"
CACHE_MAX_AGE = 7 * 24 * 3600
DEFAULT_CACHE = os.path.expanduser("~/.cache/multiplication-drill/debian-roots")
# Big enough for a build of the program and the packages it needs: on disk, not in memory.
WORK_PARENT = "/var/tmp"
CHECKOUT = "/root/multiplication-drill"
BASE_ENV = {
    "PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
    "HOME": "/root",
    "LANG": "C.UTF-8",
    "DEBIAN_FRONTEND": "noninteractive",
}


class ArchiveUnreachable(RuntimeError):
    """Debian's archive did not answer: the root could not be made or could not see it."""


def host_codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        match = re.search(r"^VERSION_CODENAME=(\w+)", f.read(), re.M)
    if not match:
        raise RuntimeError("/etc/os-release names no VERSION_CODENAME")
    return match.group(1)


def _source_entries():
    """apt's entries on this machine as (uris, suites, components), from both the one-line
    and the deb822 formats."""
    entries = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                found = re.match(r"deb\s+(?:\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)",
                                 line.split("#", 1)[0].strip())
                if found:
                    entries.append(([found.group(1)], [found.group(2)], found.group(3).split()))
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path, encoding="utf-8") as f:
            stanzas = re.split(r"\n\s*\n", f.read())
        for stanza in stanzas:
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line or line[0].isspace():
                    continue
                key, value = line.split(":", 1)
                fields[key.strip().lower()] = value.split()
            if "deb" not in fields.get("types", []) or fields.get("enabled") == ["no"]:
                continue
            entries.append((fields.get("uris", []), fields.get("suites", []),
                            fields.get("components", [])))
    return entries


def debian_sources(suite):
    """This machine's Debian entries for its own release, turned to `suite`: a list of
    (uri, suites, components). The first is the archive itself, which debootstrap uses."""
    codename = host_codename()
    found = []
    for uris, suites, components in _source_entries():
        ours = [s for s in suites if s == codename or s.startswith(codename + "-")]
        if not ours:
            continue
        for uri in uris:
            found.append((uri.rstrip("/"), [suite + s[len(codename):] for s in ours],
                          components))
    found.sort(key=lambda entry: suite not in entry[1])  # the archive itself first
    if not found or suite not in found[0][1]:
        raise RuntimeError(f"apt on this machine has no Debian archive for {codename} "
                           f"in /etc/apt/sources.list*")
    return found


def _sources_file(entries):
    stanzas = []
    for uri, suites, components in entries:
        stanzas.append(f"Types: deb\nURIs: {uri}\nSuites: {' '.join(suites)}\n"
                       f"Components: {' '.join(components)}\n"
                       "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")
    return "\n".join(stanzas)


def _mount_points():
    """Every mount point on this machine, from /proc/self/mountinfo (octal escapes undone)."""
    with open("/proc/self/mountinfo", encoding="utf-8") as f:
        return [re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), line.split()[4])
                for line in f]


def _run_logged(args, what, timeout):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        raise ArchiveUnreachable(f"{what} failed ({result.returncode}):\n"
                                 f"{(result.stdout + result.stderr)[-4000:]}")
    return result


class DebianRoot(Session):
    scratch_prefix = "debian-root-"

    def __init__(self, suite, mount_sys=False, cache_dir=None, update=True, log=None):
        self.suite = suite
        self.mount_sys = mount_sys
        self.cache_dir = cache_dir or os.environ.get("DRILL_DEBIAN_ROOT_CACHE", DEFAULT_CACHE)
        self.update = update
        self.out = log or sys.stdout
        self.path = None
        self.sources = None
        self._mounts = []  # inside paths, oldest first
        super().__init__()

    # Entering and leaving.

    def _begin(self):
        if os.geteuid() != 0:
            raise PermissionError("a Debian root needs root for chroot and mounts: run the test "
                                  "as root (CI does) or through sudo")
        self.sources = debian_sources(self.suite)
        self.path = tempfile.mkdtemp(prefix=f"drill-{self.suite}-root-", dir=WORK_PARENT)
        self._unpack(self._base_tarball())
        os.chmod(self.path, 0o755)  # its "/", which apt's own user must be able to enter
        self._configure()
        self._mount_all()
        if self.update:
            self.apt_update()

    def close(self):
        if self.path is not None:
            self._remove_root()
        super().close()

    def _remove_root(self):
        self._stop_started()
        self._stop_processes_inside()
        for point in reversed(self._mounts):
            target = self.inside(point)
            if subprocess.run(["umount", "-R", target]).returncode != 0:
                self._stop_processes_inside()
                subprocess.run(["umount", "-R", "-l", target])
        self._mounts.clear()
        prefix = os.path.realpath(self.path) + "/"
        still = [p for p in _mount_points() if p.startswith(prefix)]
        if still:
            print(f"debian_root: {self.path} left in place, still mounted: {still}",
                  file=sys.stderr)
        else:
            subprocess.run(["rm", "-rf", "--one-file-system", self.path])
        self.path = None

    # Running things in it.

    def inside(self, path):
        """This machine's path to `path` inside the root."""
        return os.path.join(self.path, path.lstrip("/"))

    def environment(self, env=None):
        return dict(BASE_ENV, **(env or {}))

    def popen(self, args, env=None, **popen_args):
        """Starts args inside the root, to be stopped when the root ends; chroot executes it in
        its own place, so the process id is the program's own."""
        return self._started(subprocess.Popen(["chroot", self.path, *args],
                                              env=self.environment(env),
                                              preexec_fn=die_with_parent, **popen_args))

    def run(self, args, env=None, check=True, timeout=None, **run_args):
        """Runs args inside the root and returns the CompletedProcess; with check, a failure
        raises CalledProcessError."""
        return subprocess.run(["chroot", self.path, *args], env=self.environment(env),
                              check=check, timeout=timeout, **run_args)

    def apt_update(self):
        result = self.run(["apt-get", "update"], check=False, capture_output=True, text=True,
                          timeout=600)
        output = result.stdout + result.stderr
        failed = re.findall(r"^(?:Err:|W: Failed to fetch|E: ).*$", output, re.M)
        if result.returncode != 0 or failed:
            raise ArchiveUnreachable(f"apt-get update in the {self.suite} root failed "
                                     f"({result.returncode}):\n{output[-4000:]}")

    def copy_in(self, source, destination):
        """Copies a file or folder of this machine to `destination` inside the root."""
        target = self.inside(destination)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=True)
        else:
            shutil.copy2(source, target)
        return destination

    def copy_checkout(self, source, destination=CHECKOUT):
        """Copies the project's files as git knows them (tracked, and new ones not ignored, as
        they are in the working tree), never build folders, to `destination` inside the root."""
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], check=True, capture_output=True).stdout
        target = self.inside(destination)
        for relative in sorted(set(listed.decode().split("\0")) - {""}):
            path = os.path.join(source, relative)
            if not os.path.lexists(path):
                continue  # deleted in the working tree
            os.makedirs(os.path.dirname(os.path.join(target, relative)), exist_ok=True)
            shutil.copy2(path, os.path.join(target, relative), follow_symlinks=False)
        return destination

    # Making it.

    def _cache_key(self):
        archive = self.sources[0][0]
        digest = hashlib.sha256(f"{archive} {VARIANT}".encode()).hexdigest()[:12]
        return f"{self.suite}-{VARIANT}-{digest}"

    def _base_tarball(self):
        """The cached tarball of debootstrap's output for the suite, made first if missing or
        a week old; one maker at a time, whichever test or worktree asks."""
        os.makedirs(self.cache_dir, exist_ok=True)
        tarball = os.path.join(self.cache_dir, self._cache_key() + ".tar")
        with open(tarball + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            fresh = os.path.exists(tarball) and \
                time.time() - os.path.getmtime(tarball) < CACHE_MAX_AGE
            if not fresh:
                self._debootstrap_into(tarball)
            else:
                print(f"debian_root: {self.suite} from the cached {tarball}", file=self.out,
                      flush=True)
        return tarball

    def _debootstrap_into(self, tarball):
        archive = self.sources[0][0]
        print(f"debian_root: debootstrap --variant={VARIANT} {self.suite} from {archive}",
              file=self.out, flush=True)
        started = time.monotonic()
        staging = tempfile.mkdtemp(prefix=f"drill-{self.suite}-debootstrap-", dir=WORK_PARENT)
        try:
            _run_logged(["debootstrap", f"--variant={VARIANT}", self.suite, staging, archive],
                        f"debootstrap {self.suite} from {archive}", timeout=1800)
            subprocess.run(["tar", "--numeric-owner", "--xattrs", "-C", staging, "-cf",
                            tarball + ".partial", "."], check=True)
            os.replace(tarball + ".partial", tarball)
        finally:
            with contextlib.suppress(FileNotFoundError):
                os.remove(tarball + ".partial")
            subprocess.run(["rm", "-rf", "--one-file-system", staging])
        print(f"debian_root: debootstrap took {time.monotonic() - started:.0f} s", file=self.out,
              flush=True)

    def _unpack(self, tarball):
        subprocess.run(["tar", "--numeric-owner", "--xattrs", "-C", self.path, "-xpf", tarball],
                       check=True)

    def _configure(self):
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.inside("/etc/apt/sources.list"))
        with open(self.inside("/etc/apt/sources.list.d/debian.sources"), "w") as f:
            f.write(_sources_file(self.sources))
        policy = self.inside("/usr/sbin/policy-rc.d")
        with open(policy, "w") as f:
            f.write("#!/bin/sh\n# No service starts in this root.\nexit 101\n")
        os.chmod(policy, 0o755)
        resolv = self.inside("/etc/resolv.conf")
        with contextlib.suppress(FileNotFoundError):
            os.remove(resolv)
        shutil.copy("/etc/resolv.conf", resolv)

    def _mount(self, point, *args):
        os.makedirs(self.inside(point), exist_ok=True)
        subprocess.run(["mount", *args, self.inside(point)], check=True)
        self._mounts.append(point)

    def _mount_all(self):
        self._mount("/proc", "-t", "proc", "proc")
        self._mount("/dev", "--rbind", "/dev")
        subprocess.run(["mount", "--make-rslave", self.inside("/dev")], check=True)
        if self.mount_sys:
            self._mount("/sys", "--rbind", "/sys")
            subprocess.run(["mount", "--make-rslave", self.inside("/sys")], check=True)
        self._mount("/tmp", "-t", "tmpfs", "tmpfs")
        os.chmod(self.inside("/tmp"), 0o1777)

    def bind(self, source, point):
        """Binds a folder of this machine at `point` inside the root, until the root ends."""
        self._mount(point, "--bind", source)

    def _processes_inside(self):
        root = os.path.realpath(self.path)
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            with contextlib.suppress(OSError):
                seen = os.readlink(f"/proc/{entry}/root")
                if seen == root or seen.startswith(root + "/"):
                    found.append(int(entry))
        return found

    def _stop_processes_inside(self):
        """Stops whatever still runs inside the root, gently first."""
        for sig, grace in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 3.0)):
            pids = self._processes_inside()
            if not pids:
                return
            for pid in pids:
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, sig)
            deadline = time.monotonic() + grace
            while time.monotonic() < deadline and self._processes_inside():
                time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("suite")
    parser.add_argument("--copy-checkout", metavar="DIR")
    parser.add_argument("--mount-sys", action="store_true")
    arguments = sys.argv[1:]
    if "--" not in arguments or arguments.index("--") == len(arguments) - 1:
        parser.error("no command given after --")
    split = arguments.index("--")
    options = parser.parse_args(arguments[:split])
    command = arguments[split + 1:]
    with DebianRoot(options.suite, mount_sys=options.mount_sys) as root:
        if options.copy_checkout:
            root.copy_checkout(options.copy_checkout)
        return root.run(command, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
