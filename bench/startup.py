#!/usr/bin/env python3
"""Start-up cost of our programs against their C floors: C programs that make
the same write calls and nothing else.

usage: startup.py NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]

For each program: instructions of the whole run (callgrind), write calls
(strace), and wall time against the floor as interleaved pairs (the median of
the per-round ratios), beside the floor and coreutils printf writing the same
bytes. Exits 1 when a budget is missed: instructions over 1.05x the floor, or
other write calls than the floor's. Instruction counts are exact and
repeatable; wall-time ratios are reported (each run includes the cost of
spawning it, the same for every program).
"""

import os
import re
import subprocess
import sys
import tempfile

from pairs import paired_ratio

INSTRUCTION_BUDGET = 1.05
PRINTF = "/usr/bin/printf"
ROUNDS = 1000


def instructions(command):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr)[1])


def write_calls(command):
    with tempfile.NamedTemporaryFile("r") as trace:
        subprocess.run(["strace", "-qq", "-e", "trace=write,writev", "-o", trace.name, *command],
                       stdout=subprocess.DEVNULL, check=True)
        return sum(1 for line in trace if line.startswith(("write(", "writev(")))


def spawner(command):
    """Starts the command once, its output to /dev/null, and waits for it."""
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1)]

    def run():
        pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
        os.waitpid(pid, 0)

    return run


def printf_command(data):
    escaped = data.decode().replace("\\", "\\\\").replace("%", "%%").replace("\n", "\\n")
    return [PRINTF, escaped]


def main(argv):
    rows = argv[1:]
    if not rows or len(rows) % 3:
        sys.exit(__doc__)
    print(f"Instructions by callgrind; wall time: {ROUNDS} interleaved pairs with the floor, "
          "median of the per-round ratios.\n")
    print("| program | instructions | vs floor | write calls | wall vs floor |")
    print("|---|---:|---:|---:|---:|")
    missed = []
    for name, program, floor in zip(rows[0::3], rows[1::3], rows[2::3]):
        data = subprocess.run([floor], capture_output=True, check=True).stdout
        commands = {name: [program], f"C floor ({name})": [floor], f"coreutils printf ({name})": printf_command(data)}
        if subprocess.run([program], capture_output=True, check=True).stdout != data:
            missed.append(f"{name} prints other bytes than its floor")
        counts = {label: instructions(c) for label, c in commands.items()}
        writes = {label: write_calls(c) for label, c in commands.items()}
        floor_label = f"C floor ({name})"
        floor_run = spawner(commands[floor_label])
        walls = {label: paired_ratio(spawner(command), floor_run, ROUNDS)[0] if label != floor_label else 1.0
                 for label, command in commands.items()}
        floor_count = counts[floor_label]
        for label in commands:
            ratio = counts[label] / floor_count
            print(f"| {label} | {counts[label]:,} | {ratio:.3f}x | {writes[label]} | {walls[label]:.3f}x |")
        if counts[name] > INSTRUCTION_BUDGET * floor_count:
            missed.append(f"{name}: {counts[name] / floor_count:.3f}x the floor's instructions")
        if writes[name] != writes[floor_label]:
            missed.append(f"{name}: {writes[name]} write calls")
    print(f"\nBudgets: at most {INSTRUCTION_BUDGET}x the floor's instructions, the floor's write calls.")
    for miss in missed:
        print(f"MISSED: {miss}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
