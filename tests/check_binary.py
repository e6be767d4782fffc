#!/usr/bin/env python3
"""Checks that a shipped program loads nothing beyond the system's own
libraries, so that it runs on a bare machine and starts fast.

usage: check_binary.py OBJDUMP EXECUTABLE
"""

import re
import subprocess
import sys

# ELF: the C library alone; the C++ runtime would cost most of a run.
ELF_LIBRARIES = {"libc.so.6"}


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    objdump, executable = argv[1:]
    headers = subprocess.run([objdump, "-p", executable], capture_output=True, text=True,
                             check=True).stdout
    problems = []
    if "file format elf" in headers:
        needed = set(re.findall(r"^\s*NEEDED\s+(\S+)", headers, re.MULTILINE))
        if not needed <= ELF_LIBRARIES:
            problems.append(f"needs {sorted(needed - ELF_LIBRARIES)}")
    else:
        problems.append("unknown file format")
    for problem in problems:
        print(f"{executable}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
