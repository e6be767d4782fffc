#!/usr/bin/env python3
"""Checks that a shipped program loads nothing beyond the system's own
libraries, so that it runs on a bare machine and starts fast. A Windows
program must also be a 64-bit x86 console program that needs no C runtime:
it imports KERNEL32.dll alone, and has nothing that only a runtime would act
on (TLS callbacks, tables of static constructors or destructors).

usage: check_binary.py OBJDUMP EXECUTABLE
"""

import re
import subprocess
import sys

# ELF: the C library alone; the C++ runtime would cost most of a run.
ELF_LIBRARIES = {"libc.so.6"}
# PE: the system itself, and no C runtime (our own entry point starts it).
PE_LIBRARIES = {"kernel32.dll"}


def data_directory_size(headers, entry):
    match = re.search(rf"^Entry {entry} [0-9a-f]+ ([0-9a-f]+)", headers, re.MULTILINE)
    return int(match[1], 16) if match else 0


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
        if dlls != PE_LIBRARIES:
            problems.append(f"imports {sorted(dlls)}, not KERNEL32.dll alone")
        if data_directory_size(headers, 9):
            problems.append("has a TLS directory: its callbacks would need a runtime to matter")
        # Our code is position independent; only a table of pointers, such
        # as static constructors or destructors, needs base relocations.
        if data_directory_size(headers, 5):
            problems.append("has base relocations: a table of static constructors or other pointers?")
    else:
        problems.append("neither an ELF program nor a PE32+ program for x86-64")
    for problem in problems:
        print(f"{executable}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
