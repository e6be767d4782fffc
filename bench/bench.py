#!/usr/bin/env python3
"""The budgets of the shipped programs, measured.

usage: bench.py size BUDGET_KIB PROGRAM...              (BUDGET_KIB 0: report only)
       bench.py verdicts
       bench.py native NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]
       bench.py wine EMULATOR... -- NAME PROGRAM FLOOR [NAME PROGRAM FLOOR ...]

size:   each program's size as shipped (the archive's image, stripped).
native: instructions of each whole run (callgrind) and its write calls
        (strace), against its floor: a C program that makes the same write
        calls and nothing else. Wall time is reported beside them.
wine:   wall time of each Windows program under wine against its floor, both
        started by the build's emulator (cmake/toolchains/wine.sh).
verdicts: the wall-time verdict on simulated pairs (lognormal noise, fixed
        seed): how soon it stops, and that it still fails a program 5%
        slower than its floor. Exits 1 when it would not.

What is deterministic gates: sizes, instruction counts, write calls, the
bytes printed. Wall time gates only when a regression is statistically clear
(see wall_verdict); otherwise it is reported with its spread. Exits 1 when a
budget is missed.
"""

import math
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

INSTRUCTION_BUDGET = 1.05
WINE_WALL_BUDGET = 1.03
NATIVE_ROUNDS = 1000
WINE_BLOCK = 20  # pairs sampled between two looks at the verdict, up to WINE_MAX_ROUNDS
WINE_MAX_ROUNDS = 1200
WINE_SETTLED = 150  # pairs after which a median within the budget is enough
CONFIDENCE_Z = 2.576  # two-sided 99%
SEQUENTIAL_Z = 3.291  # two-sided 99.9%, for a verdict looked at after every block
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

    def fresh(self):
        """An empty sample of the same two commands."""
        return Pairs(self.run_a, self.run_b)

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


def wall_verdict(pairs, budget, block, max_rounds):
    """Decides whether A's wall time is over `budget` times B's, sequentially:
    `block` pairs at a time, stopping as soon as the verdict is sure.
    - 'within' as soon as the interval of the median lies wholly at or below
      the budget, or once WINE_SETTLED pairs give a median at or below it;
    - 'over' as soon as the interval lies wholly above the budget and a fresh
      sample of the same size, taken afterwards, says so too: a burst of
      load that favoured one side for a while cannot fail it alone (when the
      fresh sample does not agree, it joins the rest and sampling goes on);
    - at max_rounds, 'within' when the median is at or below the budget,
      else 'undecided': reported, not failed.
    Each look at the data is another chance for noise to decide, so the
    interval is a wider one (SEQUENTIAL_Z) than a single look would need."""
    while True:
        pairs.sample(block)
        low, median, high = median_interval(pairs.ratios, SEQUENTIAL_Z)
        if high <= budget or (len(pairs.ratios) >= WINE_SETTLED and median <= budget):
            return "within"
        if low > budget:
            fresh = pairs.fresh().sample(len(pairs.ratios))
            if median_interval(fresh.ratios, SEQUENTIAL_Z)[0] > budget:
                return "over"
            pairs.ratios += fresh.ratios
        if len(pairs.ratios) >= max_rounds:
            return "within" if median <= budget else "undecided"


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
    report = Report(f"Wall time under wine: interleaved pairs with the floor ({WINE_BLOCK} at a time until the "
                    f"verdict is sure, up to {WINE_MAX_ROUNDS}), median of the per-round ratios [99% interval].",
                    ["program", "wall vs floor", "pairs", "verdict"])
    for name, program, floor in rows:
        printed = [subprocess.run([*emulator, p], capture_output=True, check=True).stdout for p in (program, floor)]
        if printed[0] != printed[1]:
            report.miss(f"{name} prints other bytes than its floor")
        pairs = Pairs(spawner([*emulator, program]), spawner([*emulator, floor]))
        verdict = wall_verdict(pairs, WINE_WALL_BUDGET, WINE_BLOCK, WINE_MAX_ROUNDS)
        report.row(name, spread(pairs.ratios), len(pairs.ratios), verdict)
        if verdict == "over":
            report.miss(f"{name}: {spread(pairs.ratios)} the floor's wall time, clearly over {WINE_WALL_BUDGET}x "
                        "(and again in a fresh sample)")
        elif verdict == "undecided":
            report.notes.append(f"note: {name}: not told apart from {WINE_WALL_BUDGET}x by {len(pairs.ratios)} "
                                "pairs; not failed on noise")
    return report.finish(f"at most {WINE_WALL_BUDGET}x the floor's wall time, failed only when clearly over.")


# verdicts -------------------------------------------------------------------

class SimulatedPairs(Pairs):
    """Pairs whose ratios are drawn: the true ratio times lognormal noise."""

    def __init__(self, ratio, noise, rng):
        super().__init__(None, None)
        self.ratio, self.noise, self.rng = ratio, noise, rng

    def fresh(self):
        return SimulatedPairs(self.ratio, self.noise, self.rng)

    def sample(self, rounds):
        self.ratios += [self.ratio * self.rng.lognormvariate(0, self.noise) for _ in range(rounds)]
        return self


def bench_verdicts(arguments):
    if arguments:
        sys.exit(__doc__)
    runs = 200
    report = Report(f"The wall-time verdict on simulated pairs, {runs} runs each (budget {WINE_WALL_BUDGET}x).",
                    ["true ratio", "noise a pair", "within", "over", "undecided", "mean pairs"])
    rng = random.Random(20261215)
    for ratio in (1.00, 1.05, 1.10):
        for noise in (0.03, 0.06, 0.12):
            verdicts = {"within": 0, "over": 0, "undecided": 0}
            pairs_used = 0
            for _ in range(runs):
                pairs = SimulatedPairs(ratio, noise, rng)
                verdicts[wall_verdict(pairs, WINE_WALL_BUDGET, WINE_BLOCK, WINE_MAX_ROUNDS)] += 1
                pairs_used += len(pairs.ratios)
            report.row(f"{ratio:.2f}", f"{noise:.0%}", verdicts["within"], verdicts["over"], verdicts["undecided"],
                       round(pairs_used / runs))
            if ratio == 1.00 and verdicts["within"] < runs:
                report.miss(f"a program at its floor, noise {noise:.0%}: not always within")
            if ratio == 1.05 and noise <= 0.06 and verdicts["over"] < 0.95 * runs:
                report.miss(f"a program 5% slower, noise {noise:.0%}: over in only {verdicts['over']} of {runs}")
    return report.finish("a program at its floor always within; one 5% slower over in 95% of runs or more "
                         "where the noise a pair is 6% or less.")


COMMANDS = {"size": bench_size, "native": bench_native, "wine": bench_wine, "verdicts": bench_verdicts}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    sys.exit(COMMANDS[sys.argv[1]](sys.argv[2:]))
