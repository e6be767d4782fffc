#!/usr/bin/env python3
"""Runs a test program under an emulator, passing on its output and status,
and runs it once more when the emulator exits 1 having printed nothing: how
wine now and then reports that it could not start a program at all. (The
programs run this way never exit 1 themselves.)

usage: run_emulated.py EMULATOR... -- PROGRAM [ARGUMENT...]
"""

import subprocess
import sys


def main(argv):
    if "--" not in argv:
        sys.exit(__doc__)
    split = argv.index("--")
    command = argv[1:split] + argv[split + 1:]
    for attempt in range(2):
        result = subprocess.run(command, capture_output=True, check=False)
        if result.returncode != 1 or result.stdout or attempt:
            break
        print(f"retry: the emulator exited 1 and printed nothing (stderr {result.stderr!r})")
    sys.stdout.buffer.write(result.stdout)
    sys.stderr.buffer.write(result.stderr)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
