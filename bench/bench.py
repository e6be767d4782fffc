#!/usr/bin/env python3
"""The budgets of the shipped programs, measured.

usage: bench.py size BUDGET_KIB PROGRAM...              (BUDGET_KIB 0: report only)
       bench.py native NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]
       bench.py wine EMULATOR... -- NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]

size:   each program's size as shipped (the archive's image, stripped).
native: instructions of each whole run (callgrind) and its write calls
        (strace), against its floor: a C program that makes the same write
        calls and nothing else. Wall time is reported beside them.
wine:   wall time of each Windows program under wine against its floor, both
        started by the build's emulator (cmake/toolchains/wine.sh).

What is deterministic gates: sizes, instruction counts, write calls, the
bytes printed. Wall time gates only when a regression is statistically clear
(see wall_verdict); otherwise it is reported with its spread. Exits 1 when a
budget is missed.
"""

import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

INSTRUCTION_BUDGET = 1.05
WINE_WALL_BUDGET = 1.03
NATIVE_ROUNDS = 1000
WINE_ROUNDS = 150  # doubled while the verdict is undecided, up to WINE_MAX_ROUNDS
WINE_MAX_ROUNDS = 1200
CONFIDENCE_Z = 2.576  # two-sided 99%
PRINTF = "/usr/bin/printf"


class Report:
    """The table a measurement prints, and the budgets it missed."""

    def __init__(self, title, columns):
        print(title + "\n")
        print("| " + " | ".join(columns) + " |")
        print("|---|" + "---:|" * (len(columns) - 1))
        self.missed = []
        self.notes = []

    @staticmethod
    def row(*cells):
        print("| " + " | ".join(str(c) for c in cells) + " |")

    def miss(self, text):
        self.missed.append(text)

    def finish(self, budgets):
        print(f"\nBudgets: {budgets}")
        for note in self.notes:
            print(note)
        for miss in self.missed:
            print(f"MISSED: {miss}")
        return 1 if self.missed else 0


def rows_of(arguments):
    """NAME PROGRAM FLOOR triples."""
    if not arguments or len(arguments) % 3:
        sys.exit(__doc__)
    return list(zip(arguments[0::3], arguments[1::3], arguments[2::3]))


# Wall time on a shared, noisy machine ---------------------------------------

def spawner(command):
    """A function that starts the command once, its output to the null
    device, and waits for it."""
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]

    def run():
        pid = os.posix_spawnp(command[0], command, os.environ, file_actions=actions)
        status = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
        if status != 0:
            sys.exit(f"{command}: exit status {status}")

    return run


class Pairs:
    """Interleaved pairs of runs of A and B, alternating which goes first each
    round: load that comes and goes hits both sides of a pair alike. Keeps the
    per-round ratios A/B."""

    def __init__(self, run_a, run_b):
        self.run_a, self.run_b = run_a, run_b
        self.ratios = []

    def sample(self, rounds):
        target = len(self.ratios) + rounds
        while len(self.ratios) < target:
            order = (self.run_a, self.run_b) if len(self.ratios) % 2 == 0 else (self.run_b, self.run_a)
            elapsed = {}
            for run in order:
                start = time.perf_counter()
                run()
                elapsed[run] = time.perf_counter() - start
            self.ratios.append(elapsed[self.run_a] / elapsed[self.run_b])
        return self


def median_interval(values, z=CONFIDENCE_Z):
    """The median and a distribution-free confidence interval for it, from
    order statistics: it assumes nothing about the shape of the noise."""
    ordered = sorted(values)
    n = len(ordered)
    half = z * math.sqrt(n) / 2
    low = max(0, math.floor(n / 2 - half) - 1)
    high = min(n - 1, math.ceil(n / 2 + half) - 1)
    return ordered[low], statistics.median(ordered), ordered[high]


def spread(values):
    low, median, high = median_interval(values)
    return f"{median:.3f}x [{low:.3f}, {high:.3f}]"


def wall_verdict(pairs, budget, rounds, max_rounds):
    """Decides whether A's wall time is over `budget` times B's:
    - 'over' only when the interval of the median lies wholly above the
      budget, and a fresh sample of the same size, taken afterwards, says so
      too: a burst of load that favoured one side for a while cannot fail it
      alone;
    - 'within' when the median is at or below the budget;
    - otherwise the sample doubles, up to max_rounds, and a regression still
      too small to tell from noise is 'undecided': reported, not failed."""
    pairs.sample(rounds)
    while True:
        low, median, _ = median_interval(pairs.ratios)
        if low > budget:
            fresh = Pairs(pairs.run_a, pairs.run_b).sample(len(pairs.ratios))
            return "over" if median_interval(fresh.ratios)[0] > budget else "undecided"
        if median <= budget:
            return "within"
        if len(pairs.ratios) >= max_rounds:
            return "undecided"
        pairs.sample(len(pairs.ratios))


# size -----------------------------------------------------------------------

def bench_size(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    budget_kib, programs = int(arguments[0]), arguments[1:]
    report = Report("Size as shipped, stripped.", ["program", "size (bytes)", "KiB"])
    for program in programs:
        size = os.path.getsize(program)
        report.row(os.path.basename(program), f"{size:,}", f"{size / 1024:.1f}")
        if budget_kib and size > budget_kib * 1024:
            report.miss(f"{program}: {size} bytes, over {budget_kib} KiB")
    return report.finish(f"at most {budget_kib} KiB each." if budget_kib else "none here (reported only).")


# native ---------------------------------------------------------------------

def instructions(command):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr)[1])


def write_calls(command):
    with tempfile.NamedTemporaryFile("r") as trace:
        subprocess.run(["strace", "-qq", "-e", "trace=write,writev", "-o", trace.name, *command],
                       stdout=subprocess.DEVNULL, check=True)
        return sum(1 for line in trace if line.startswith(("write(", "writev(")))


def printf_command(data):
    escaped = data.decode().replace("\\", "\\\\").replace("%", "%%").replace("\n", "\\n")
    return [PRINTF, escaped]


def bench_native(arguments):
    report = Report(f"Instructions by callgrind; wall time: {NATIVE_ROUNDS} interleaved pairs with the floor, "
                    "median of the per-round ratios [99% interval].",
                    ["program", "instructions", "vs floor", "write calls", "wall vs floor"])
    for name, program, floor in rows_of(arguments):
        data = subprocess.run([floor], capture_output=True, check=True).stdout
        if subprocess.run([program], capture_output=True, check=True).stdout != data:
            report.miss(f"{name} prints other bytes than its floor")
        floor_label = f"C floor ({name})"
        commands = {name: [program], floor_label: [floor], f"coreutils printf ({name})": printf_command(data)}
        counts = {label: instructions(c) for label, c in commands.items()}
        writes = {label: write_calls(c) for label, c in commands.items()}
        floor_run = spawner([floor])
        for label, command in commands.items():
            wall = "1x" if label == floor_label else spread(
                Pairs(spawner(command), floor_run).sample(NATIVE_ROUNDS).ratios)
            report.row(label, f"{counts[label]:,}", f"{counts[label] / counts[floor_label]:.3f}x",
                       writes[label], wall)
        if counts[name] > INSTRUCTION_BUDGET * counts[floor_label]:
            report.miss(f"{name}: {counts[name] / counts[floor_label]:.3f}x the floor's instructions")
        if writes[name] != writes[floor_label]:
            report.miss(f"{name}: {writes[name]} write calls, the floor makes {writes[floor_label]}")
    return report.finish(f"at most {INSTRUCTION_BUDGET}x the floor's instructions, the floor's write calls "
                         "(wall time is reported only: the instructions are the exact measure).")


# wine -----------------------------------------------------------------------

def bench_wine(arguments):
    if "--" not in arguments:
        sys.exit(__doc__)
    split = arguments.index("--")
    emulator, rows = arguments[:split], rows_of(arguments[split + 1:])
    report = Report(f"Wall time under wine: interleaved pairs with the floor ({WINE_ROUNDS}, doubled while "
                    f"undecided up to {WINE_MAX_ROUNDS}), median of the per-round ratios [99% interval].",
                    ["program", "wall vs floor", "pairs", "verdict"])
    for name, program, floor in rows:
        printed = [subprocess.run([*emulator, p], capture_output=True, check=True).stdout for p in (program, floor)]
        if printed[0] != printed[1]:
            report.miss(f"{name} prints other bytes than its floor")
        pairs = Pairs(spawner([*emulator, program]), spawner([*emulator, floor]))
        verdict = wall_verdict(pairs, WINE_WALL_BUDGET, WINE_ROUNDS, WINE_MAX_ROUNDS)
        report.row(name, spread(pairs.ratios), len(pairs.ratios), verdict)
        if verdict == "over":
            report.miss(f"{name}: {spread(pairs.ratios)} the floor's wall time, clearly over {WINE_WALL_BUDGET}x "
                        "(and again in a fresh sample)")
        elif verdict == "undecided":
            report.notes.append(f"note: {name}: not told apart from {WINE_WALL_BUDGET}x by {len(pairs.ratios)} "
                                "pairs; not failed on noise")
    return report.finish(f"at most {WINE_WALL_BUDGET}x the floor's wall time, failed only when clearly over.")


COMMANDS = {"size": bench_size, "native": bench_native, "wine": bench_wine}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    sys.exit(COMMANDS[sys.argv[1]](sys.argv[2:]))
