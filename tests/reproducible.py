#!/usr/bin/env python3
"""Builds the committed sources twice, from two clones in different folders
and a few seconds apart, and checks that the programs, the archives and their
checksum files come out byte for byte the same. No setting is passed: the time
stamps come from the commit.

usage: reproducible.py [CONFIGURATION...]   (linux, windows, windows-clang; default: all)
"""

import hashlib
import os
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLCHAINS = {
    "linux": None,
    "windows": "cmake/toolchains/mingw-w64-gcc.cmake",
    "windows-clang": "cmake/toolchains/mingw-w64-clang.cmake",
}


def build(work, configuration):
    """Clones the commit into work/, builds and packages it; returns the
    artifacts (installed files, archive, checksum) by their path in work/,
    with their digests."""
    source, binary = os.path.join(work, "source"), os.path.join(work, "build")
    subprocess.run(["git", "clone", "--quiet", "--no-hardlinks", SOURCE, source], check=True)
    configure = ["cmake", "-S", source, "-B", binary, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=MinSizeRel",
                 "-DDUO_DEVELOPER_MODE=OFF", "--log-level=WARNING"]
    if TOOLCHAINS[configuration]:
        configure.append(f"--toolchain={os.path.join(source, TOOLCHAINS[configuration])}")
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    quiet = {"stdout": subprocess.DEVNULL, "env": env, "check": True}
    subprocess.run(configure, **quiet)
    subprocess.run(["cmake", "--build", binary], **quiet)
    subprocess.run(["cpack", "--config", os.path.join(binary, "CPackConfig.cmake"), "-B", binary], cwd=binary,
                   **quiet)
    # What ships: every installed file (the programs, whatever they are, and
    # the README), and the archive with its checksum file.
    staging = os.path.join(work, "staged")
    subprocess.run(["cmake", "--install", binary, "--prefix", staging], **quiet)
    paths = {os.path.join(folder, f) for folder, _, files in os.walk(staging) for f in files}
    paths |= {os.path.join(binary, f) for f in os.listdir(binary) if f.startswith("duo-")
              and os.path.isfile(os.path.join(binary, f))}
    artifacts = {}
    for path in paths:
        with open(path, "rb") as file:
            artifacts[os.path.relpath(path, work)] = hashlib.sha256(file.read()).hexdigest()
    return artifacts


def main(argv):
    configurations = argv[1:] or list(TOOLCHAINS)
    if any(c not in TOOLCHAINS for c in configurations):
        sys.exit(__doc__)
    differ = 0
    with tempfile.TemporaryDirectory() as scratch:
        for configuration in configurations:
            first = build(os.path.join(scratch, f"{configuration}-a"), configuration)
            time.sleep(2)  # a later time, in case anything still takes the clock
            second = build(os.path.join(scratch, f"elsewhere/{configuration}-b"), configuration)
            for path in sorted(set(first) | set(second)):
                same = first.get(path) == second.get(path)
                differ += not same
                print(f"{'same' if same else 'DIFFER'}: {configuration}: {path} {first.get(path, '-')[:16]}")
            if not any(p.startswith("build/duo-") for p in first) or not any(p.startswith("staged/") for p in first):
                print(f"MISSING: {configuration}: expected installed files and an archive: {sorted(first)}")
                differ += 1
    print("reproducible" if not differ else f"NOT reproducible: {differ} differences")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
