#!/usr/bin/env python3
"""Start-up of the Windows programs under wine against their floor: a C
program that makes the same two WriteFile calls from its own entry point, with
no C runtime.

usage: wine_startup.py NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]

wine64 is started directly (not through Debian's wrapper script), in a private
prefix, with a wineserver kept running for the whole measurement. Wall time is
measured as interleaved pairs, the median of the per-round ratios. Wine itself
now and then fails to start a program (exit status 1, nothing printed): such
a start is retried, and counted. Exits 1 when the budget is missed: at most
1.03x the floor's wall time.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from pairs import StartFailed, paired_ratio

WALL_BUDGET = 1.03
ROUNDS = 150


def find_wine64():
    for candidate in (shutil.which("wine64"), "/usr/lib/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("wine64 not found. On Debian: sudo apt-get install wine64")


def spawner(wine64, program, env):
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    command = [wine64, program]

    def run():
        pid = os.posix_spawn(wine64, command, env, file_actions=actions)
        status = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
        if status == 1:
            raise StartFailed(program)
        if status != 0:
            sys.exit(f"{program}: exit status {status} under wine")

    return run


def output(wine64, program, env):
    # Into a file: a pipe would stay open as long as any wine service started
    # along with the program.
    for _ in range(3):
        with tempfile.TemporaryFile() as file:
            result = subprocess.run([wine64, program], env=env, stdout=file, stderr=subprocess.DEVNULL,
                                    check=False)
            file.seek(0)
            if result.returncode != 1:
                return file.read()
    sys.exit(f"{program}: wine failed to start it three times")


def main(argv):
    rows = argv[1:]
    if not rows or len(rows) % 3:
        sys.exit(__doc__)
    wine64 = find_wine64()
    with tempfile.TemporaryDirectory(prefix="wine-bench-") as prefix:
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINELOADER=wine64)
        wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
        subprocess.run([wineserver, "-p"], env=env, check=True)
        try:
            # The first start creates the prefix, says so, and leaves wine's
            # services running.
            subprocess.run([wine64, rows[2]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=False)
            return measure(wine64, env, rows)
        finally:
            subprocess.run([wineserver, "-k"], env=env, check=False)


def measure(wine64, env, rows):
    print(f"Wall time under wine64: {ROUNDS} interleaved pairs with the floor, median of the per-round ratios.\n")
    print("| program | wall vs floor | wall time (ms, median) | floor (ms, median) | wine start failures retried |")
    print("|---|---:|---:|---:|---:|")
    missed = []
    for name, program, floor in zip(rows[0::3], rows[1::3], rows[2::3]):
        if output(wine64, program, env) != output(wine64, floor, env):
            missed.append(f"{name} prints other bytes than its floor")
        ratio, seconds, floor_seconds, retries = paired_ratio(
            spawner(wine64, program, env), spawner(wine64, floor, env), ROUNDS)
        print(f"| {name} | {ratio:.3f}x | {seconds * 1e3:.1f} | {floor_seconds * 1e3:.1f} | {retries} |")
        if ratio > WALL_BUDGET:
            missed.append(f"{name}: {ratio:.3f}x the floor's wall time")
    print(f"\nBudget: at most {WALL_BUDGET}x the floor's wall time.")
    for miss in missed:
        print(f"MISSED: {miss}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
