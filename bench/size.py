#!/usr/bin/env python3
"""Size of each program once stripped, as shipped, and the DLLs a Windows
program imports.

usage: size.py STRIP OBJDUMP BUDGET_KIB PROGRAM...   (BUDGET_KIB 0: report only)

Exits 1 when a program is over the budget or, with a budget, a Windows program
imports anything but KERNEL32.dll.
"""

import os
import re
import subprocess
import sys
import tempfile

PE_IMPORTS = ["KERNEL32.dll"]


def imports(objdump, program):
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    if "file format pei-" not in headers:
        return None
    return sorted(re.findall(r"DLL Name: (\S+)", headers))


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    strip, objdump, budget_kib, programs = argv[1], argv[2], int(argv[3]), argv[4:]
    print("| program | stripped size (bytes) | KiB | imports |")
    print("|---|---:|---:|---|")
    missed = []
    with tempfile.TemporaryDirectory() as scratch:
        for program in programs:
            stripped = os.path.join(scratch, os.path.basename(program))
            subprocess.run([strip, "-o", stripped, program], check=True)
            size = os.path.getsize(stripped)
            dlls = imports(objdump, stripped)
            print(f"| {os.path.basename(program)} | {size:,} | {size / 1024:.1f} | "
                  f"{', '.join(dlls) if dlls is not None else '(ELF)'} |")
            if budget_kib and size > budget_kib * 1024:
                missed.append(f"{program}: {size} bytes, over {budget_kib} KiB")
            if budget_kib and dlls is not None and dlls != PE_IMPORTS:
                missed.append(f"{program}: imports {dlls}, not {PE_IMPORTS} alone")
    if budget_kib:
        print(f"\nBudget: at most {budget_kib} KiB each, importing {', '.join(PE_IMPORTS)} alone.")
    for miss in missed:
        print(f"MISSED: {miss}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
