"""Wall time of one command against another on a shared, noisy machine: run
them in interleaved pairs, alternating which goes first each round, and take
the median of the per-round ratios. Load that comes and goes hits both sides
of a pair alike, and the median ignores the rounds it hit hardest."""

import statistics
import time


class StartFailed(Exception):
    """The launcher failed to start the command at all (not the command's
    fault): the round is run again."""


def paired_ratio(run_a, run_b, rounds):
    """run_a and run_b each start their command once and wait for it. Returns
    the median of the per-round ratios a/b, each side's median seconds, and how
    many rounds were run again after a failed start."""
    ratios, times_a, times_b = [], [], []
    retries = 0
    while len(ratios) < rounds:
        order = (run_a, run_b) if len(ratios) % 2 == 0 else (run_b, run_a)
        elapsed = {}
        try:
            for run in order:
                start = time.perf_counter()
                run()
                elapsed[run] = time.perf_counter() - start
        except StartFailed:
            retries += 1
            continue
        times_a.append(elapsed[run_a])
        times_b.append(elapsed[run_b])
        ratios.append(elapsed[run_a] / elapsed[run_b])
    return statistics.median(ratios), statistics.median(times_a), statistics.median(times_b), retries
