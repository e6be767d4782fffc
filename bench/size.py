#!/usr/bin/env python3
"""Size of each program once stripped, as shipped.

usage: size.py STRIP BUDGET_KIB PROGRAM...   (BUDGET_KIB 0: report only)

Exits 1 when a program is over the budget.
"""

import os
import subprocess
import sys
import tempfile


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    strip, budget_kib, programs = argv[1], int(argv[2]), argv[3:]
    print("| program | stripped size (bytes) | KiB |")
    print("|---|---:|---:|")
    missed = []
    with tempfile.TemporaryDirectory() as scratch:
        for program in programs:
            stripped = os.path.join(scratch, os.path.basename(program))
            subprocess.run([strip, "-o", stripped, program], check=True)
            size = os.path.getsize(stripped)
            print(f"| {os.path.basename(program)} | {size:,} | {size / 1024:.1f} |")
            if budget_kib and size > budget_kib * 1024:
                missed.append(f"{program}: {size} bytes, over {budget_kib} KiB")
    if budget_kib:
        print(f"\nBudget: at most {budget_kib} KiB each.")
    for miss in missed:
        print(f"MISSED: {miss}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
