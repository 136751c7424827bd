"""The program's Debian package as a teacher would get it: `cpack -G DEB` from a build folder.

    from harness.debian_package import build_package
    deb = build_package("build", scratch)   # the path of the one .deb made in scratch
"""

import os
import subprocess

from harness.checks import fail


def build_package(build, out):
    """Builds the Debian package into the folder out and returns the package file's path."""
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", out], check=True, stdout=subprocess.DEVNULL)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        fail(f"expected one package, found {debs}")
    return os.path.join(out, debs[0])
