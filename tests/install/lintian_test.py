"""Debian's own package checker on the package that `cpack -G DEB` builds from this build.

The test fails on any error (E:) or warning (W:) lintian reports; informational and
pedantic notes are printed but accepted. The package carries no lintian overrides.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from harness.debian_package import build_package


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        deb = build_package(args.build, scratch)
        result = subprocess.run(["lintian", "--display-info", "--pedantic",
                                 "--fail-on", "error,warning", deb],
                                capture_output=True, text=True)
    print(result.stdout + result.stderr, end="")
    rejected = [line for line in result.stdout.splitlines() if line.startswith(("E:", "W:"))]
    # Lintian also ends with a non-zero code when it cannot check the package at all.
    if rejected or result.returncode != 0:
        print(f"FAIL: lintian rejects {os.path.basename(deb)} ({result.returncode}): "
              f"{len(rejected)} errors and warnings")
        sys.exit(1)
    print(f"lintian reports no error and no warning on {os.path.basename(deb)}")


if __name__ == "__main__":
    main()
