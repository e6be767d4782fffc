#!/usr/bin/env python3
"""Runs one of our programs end to end, as a separate process, against every
kind of standard output it may be given, and checks the exact bytes, an empty
standard error and exit status 0.

usage: e2e.py EXPECTED_FILE SECONDS -- [PREFIX...] EXECUTABLE

EXPECTED_FILE holds what the program prints, one line per write; PREFIX is an
optional launcher such as an emulator, so the same cases run native and cross
builds alike. SECONDS bounds the whole run: a program still running then is
reported with its case and ended, with everything it started.
"""

import os
import pty
import re
import signal
import subprocess
import sys
import tempfile
import time
import tty

ARGUMENTS = ["--help", "-x", "two words", ""]
DEADLINE = 0.0  # the run's end, time.monotonic(); set once by main


class Failure(Exception):
    pass


def run(command, stdout, env=None):
    # A session of its own: at the deadline the program goes with all it
    # started (strace, the emulator's processes), not only its first process.
    with subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, env=env,
                          start_new_session=True) as process:
        allowed = max(DEADLINE - time.monotonic(), 0)
        try:
            out, stderr = process.communicate(timeout=allowed)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            try:
                os.killpg(process.pid, 0)
                left = "some of it still running"
            except ProcessLookupError:
                left = "nothing of it left running"
            raise Failure(f"did not end within the run's {allowed:.0f} s left; ended it, {left}") from None
    result = subprocess.CompletedProcess(command, process.returncode, out, stderr)
    if result.returncode != 0:
        raise Failure(f"exit status {result.returncode}" + (f", stderr {result.stderr!r}" if result.stderr else ""))
    if result.stderr:
        raise Failure(f"wrote to stderr: {result.stderr!r}")
    return result


def expect_bytes(actual, expected):
    if actual != expected:
        raise Failure(f"printed {actual!r}, expected {expected!r}")


def with_stdout_closed(command):
    return ["sh", "-c", 'exec "$@" >&-', "sh", *command]


def case_pipe(command, expected):
    expect_bytes(run(command, subprocess.PIPE).stdout, expected)


def case_arguments(command, expected):
    expect_bytes(run(command + ARGUMENTS, subprocess.PIPE).stdout, expected)


def case_file(command, expected):
    with tempfile.TemporaryFile() as file:
        run(command, file)
        file.seek(0)
        expect_bytes(file.read(), expected)


def case_closed(command, _expected):
    run(with_stdout_closed(command), None)


def case_full(command, _expected):
    with open("/dev/full", "wb") as full:
        run(command, full)


def case_read_only(command, _expected):
    # A standard output that refuses writes: opened for reading only.
    with tempfile.NamedTemporaryFile() as file, open(file.name, "rb") as read_only:
        run(command, read_only)
        expect_bytes(file.read(), b"")


def case_broken_pipe(command, _expected):
    # The reader is gone before the program starts: every write fails.
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        run(command, write_end)
    finally:
        os.close(write_end)


WRITE_CALL = re.compile(r"^(?:\d+ +)?write\((\d+), .*, (\d+)\)\s+=")


def traced_writes(command, stdout, strace_options=()):
    # LeakSanitizer, in sanitized builds, cannot run under ptrace.
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    with tempfile.NamedTemporaryFile("r") as trace:
        run(["strace", "-qq", "-f", "-e", "trace=write", *strace_options, "-o", trace.name, *command], stdout, env)
        return [(int(m[1]), int(m[2])) for m in map(WRITE_CALL.match, trace) if m]


def expect_writes(writes, expected_lines):
    expected = [(1, len(line)) for line in expected_lines]
    if writes != expected:
        raise Failure(f"write calls (fd, bytes) {writes}, expected {expected}")


def case_terminal(command, expected_lines):
    # A pseudo-terminal in raw mode, so that what arrives is what was written
    # (a terminal's line discipline would turn each LF into CR LF); one write
    # call per line.
    controller, terminal = pty.openpty()
    try:
        tty.setraw(terminal)
        expect_writes(traced_writes(command, terminal), expected_lines)
        os.close(terminal)
        terminal = None
        received = b""
        while True:
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # EIO: no one holds the terminal any more
                break
            if not chunk:
                break
            received += chunk
        expect_bytes(received, b"".join(expected_lines))
    finally:
        os.close(controller)
        if terminal is not None:
            os.close(terminal)


def case_strace_writes(command, expected_lines):
    expect_writes(traced_writes(command, subprocess.DEVNULL), expected_lines)


def case_strace_writes_closed(command, expected_lines):
    # Each line is still attempted once, though every write fails.
    expect_writes(traced_writes(with_stdout_closed(command), None), expected_lines)


def case_file_size_limit(command, expected_lines):
    # `ulimit -f`: a write at the limit fails (EFBIG, and SIGXFSZ, which ends
    # the process by default); one that crosses it is cut short, and stays so.
    # Every line is still attempted once, and the file holds what fitted.
    data = b"".join(expected_lines)
    for limit in (0, len(expected_lines[0]), len(expected_lines[0]) + 3):
        with tempfile.TemporaryFile() as file:
            try:
                expect_writes(traced_writes(["prlimit", f"--fsize={limit}", "--", *command], file), expected_lines)
                file.seek(0)
                expect_bytes(file.read(), data[:limit])
            except Failure as failure:
                raise Failure(f"limit {limit} bytes: {failure}") from None


# Errors write(2) can give on a file, pipe, socket or terminal, each with the
# signal the kernel sends along, if any. Injected into every write.
INJECTED_ERRORS = [
    ("EAGAIN", None), ("EBADF", None), ("EDESTADDRREQ", None), ("EDQUOT", None), ("EFBIG", "SIGXFSZ"),
    ("EINTR", None), ("EINVAL", None), ("EIO", None), ("ENOSPC", None), ("EPERM", None),
    ("EPIPE", "SIGPIPE"), ("ECONNRESET", None), ("ENOBUFS", None),
]


def case_injected_write_errors(command, expected_lines):
    for error, signal in INJECTED_ERRORS:
        injection = f"write:error={error}" + (f":signal={signal}" if signal else "")
        try:
            writes = traced_writes(command, subprocess.DEVNULL, ["-e", f"inject={injection}"])
            expect_writes(writes, expected_lines)
        except Failure as failure:
            raise Failure(f"{injection}: {failure}") from None


def main(argv):
    if len(argv) < 5 or argv[3] != "--" or not argv[2].isdigit():
        sys.exit(__doc__)
    with open(argv[1], "rb") as expected:
        lines = expected.read().splitlines(keepends=True)
    global DEADLINE
    DEADLINE = time.monotonic() + int(argv[2])
    command = argv[4:]
    native = len(command) == 1

    cases = [
        (case_pipe, b"".join(lines)),
        (case_arguments, b"".join(lines)),
        (case_file, b"".join(lines)),
        (case_closed, None),
        (case_full, None),
        (case_read_only, None),
        (case_broken_pipe, None),
    ]
    # System calls are only ours to count when no emulator stands between; a
    # terminal is a kind of standard output only a native program is given
    # as such.
    if native:
        cases += [(case_terminal, lines), (case_strace_writes, lines), (case_strace_writes_closed, lines),
                  (case_file_size_limit, lines), (case_injected_write_errors, lines)]

    failed = 0
    for case, expected in cases:
        name = case.__name__.removeprefix("case_")
        if time.monotonic() >= DEADLINE:
            print(f"FAIL: {name}: not run, the run's {argv[2]} s are up")
            failed += 1
            continue
        try:
            case(command, expected)
            print(f"ok: {name}")
        except (Failure, OSError) as error:
            print(f"FAIL: {name}: {error}")
            failed += 1
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
