#!/usr/bin/env python3
"""Checks that a shipped program loads nothing beyond the system's own
libraries, so that it runs on a bare machine and starts fast; a Windows
program must also be a 64-bit x86 console program.

usage: check_binary.py OBJDUMP EXECUTABLE
"""

import re
import subprocess
import sys

# ELF: the C library alone; the C++ runtime would cost most of a run.
ELF_LIBRARIES = {"libc.so.6"}
# PE: DLLs that every Windows has; never the MinGW runtime's own DLLs.
PE_LIBRARIES = {"kernel32.dll", "msvcrt.dll", "ucrtbase.dll", "ntdll.dll"}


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
    elif "file format pei-x86-64" in headers:
        if not re.search(r"^Subsystem\s+00000003\b", headers, re.MULTILINE):
            problems.append("not a console program (subsystem 3)")
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        foreign = {dll for dll in dlls - PE_LIBRARIES if not dll.startswith("api-ms-win-")}
        if foreign:
            problems.append(f"imports {sorted(foreign)}")
    else:
        problems.append("neither an ELF program nor a PE32+ program for x86-64")
    for problem in problems:
        print(f"{executable}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
