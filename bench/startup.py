#!/usr/bin/env python3
"""Start-up cost of our programs against their C floors: C programs that make
the same write calls and nothing else.

usage: startup.py NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]

For each program: instructions of the whole run (callgrind), write calls
(strace), and mean wall time (hyperfine, or a plain loop without it), beside
the floor and coreutils printf writing the same bytes. Exits 1 when a budget
is missed: instructions over 1.05x the floor, or other write calls than the
floor's. Instruction counts are exact and repeatable; wall times are only
reported.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

INSTRUCTION_BUDGET = 1.05
PRINTF = "/usr/bin/printf"
RUNS = 2000


def instructions(command):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr)[1])


def write_calls(command):
    with tempfile.NamedTemporaryFile("r") as trace:
        subprocess.run(["strace", "-qq", "-e", "trace=write,writev", "-o", trace.name, *command],
                       stdout=subprocess.DEVNULL, check=True)
        return sum(1 for line in trace if line.startswith(("write(", "writev(")))


def wall_times_us(commands):
    """Mean microseconds per run of each command, given as argument lists."""
    if shutil.which("hyperfine"):
        with tempfile.NamedTemporaryFile("r", suffix=".json") as report:
            subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "100", "--runs", str(RUNS),
                            "--export-json", report.name,
                            *(subprocess.list2cmdline(c) for c in commands)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            return [r["mean"] * 1e6 for r in json.load(report)["results"]]
    means = []
    for command in commands:
        start = time.perf_counter()
        for _ in range(RUNS // 4):
            subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        means.append((time.perf_counter() - start) / (RUNS // 4) * 1e6)
    return means


def printf_command(data):
    escaped = data.decode().replace("\\", "\\\\").replace("%", "%%").replace("\n", "\\n")
    return [PRINTF, escaped]


def main(argv):
    rows = argv[1:]
    if not rows or len(rows) % 3:
        sys.exit(__doc__)
    timer = "hyperfine" if shutil.which("hyperfine") else "a Python loop (includes its own spawn cost)"
    print(f"Instructions by callgrind; wall time: mean of {RUNS} runs by {timer}.\n")
    print("| program | instructions | vs floor | write calls | wall time (µs) |")
    print("|---|---:|---:|---:|---:|")
    missed = []
    for name, program, floor in zip(rows[0::3], rows[1::3], rows[2::3]):
        data = subprocess.run([floor], capture_output=True, check=True).stdout
        commands = {name: [program], f"C floor ({name})": [floor], f"coreutils printf ({name})": printf_command(data)}
        if subprocess.run([program], capture_output=True, check=True).stdout != data:
            missed.append(f"{name} prints other bytes than its floor")
        counts = {label: instructions(c) for label, c in commands.items()}
        writes = {label: write_calls(c) for label, c in commands.items()}
        times = dict(zip(commands, wall_times_us(list(commands.values()))))
        floor_count = counts[f"C floor ({name})"]
        for label in commands:
            ratio = counts[label] / floor_count
            print(f"| {label} | {counts[label]:,} | {ratio:.3f}x | {writes[label]} | {times[label]:.0f} |")
        if counts[name] > INSTRUCTION_BUDGET * floor_count:
            missed.append(f"{name}: {counts[name] / floor_count:.3f}x the floor's instructions")
        if writes[name] != writes[f"C floor ({name})"]:
            missed.append(f"{name}: {writes[name]} write calls")
    print(f"\nBudgets: at most {INSTRUCTION_BUDGET}x the floor's instructions, the floor's write calls.")
    for miss in missed:
        print(f"MISSED: {miss}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
