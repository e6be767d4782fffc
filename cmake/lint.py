#!/usr/bin/env python3
"""Runs an analyzer over the project's own translation units in a compile
database, quietly: a clean pass prints nothing but a summary line.

usage: lint.py tidy CLANG_TIDY BUILD_DIR SOURCE_DIR
       lint.py cppcheck CPPCHECK BUILD_DIR SOURCE_DIR [CPPCHECK_OPTION...]

Exits with the analyzer's status: any finding is an error.
"""

import json
import os
import re
import subprocess
import sys

# clang-tidy counts the warnings it found and suppressed in system headers.
TIDY_NOISE = re.compile(r"^(\d+ warnings? generated\.|Suppressed \d+ warnings?.*|Use -header-filter=.*)$")


def own_sources(build_dir, source_dir):
    """Our .cpp files in the database: not third-party code, not generated."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
        files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(database)}
    source_dir = os.path.realpath(source_dir) + os.sep
    build_dirs = (os.path.realpath(build_dir) + os.sep, os.path.join(source_dir, "build") + os.sep)
    return sorted(f for f in files if f.startswith(source_dir) and not f.startswith(build_dirs))


def main(argv):
    if len(argv) < 5 or argv[1] not in ("tidy", "cppcheck"):
        sys.exit(__doc__)
    kind, tool, build_dir, source_dir, extra = argv[1], argv[2], argv[3], argv[4], argv[5:]
    sources = own_sources(build_dir, source_dir)
    if not sources:
        sys.exit(f"lint.py: no translation unit of ours in {build_dir}/compile_commands.json")
    if kind == "tidy":
        command = [tool, "-p", build_dir, "--quiet", *sources]
    else:
        command = [tool, f"--project={build_dir}/compile_commands.json", *extra,
                   *(f"--file-filter={f}" for f in sources)]
    result = subprocess.run(command, cwd=source_dir, capture_output=True, text=True, check=False)
    for stream, out in ((result.stdout, sys.stdout), (result.stderr, sys.stderr)):
        for line in stream.splitlines():
            if not TIDY_NOISE.match(line):
                print(line, file=out)
    print(f"{os.path.basename(tool)}: {len(sources)} files from {build_dir}: "
          f"{'clean' if result.returncode == 0 else 'FINDINGS'}")
    return result.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
