#!/usr/bin/env python3
"""Runs an analyzer over the project's own translation units in a compile
database, quietly: a clean pass prints nothing but a summary line.

usage: lint.py tidy CLANG_TIDY BUILD_DIR SOURCE_DIR [--windows-side]
       lint.py cppcheck CPPCHECK BUILD_DIR SOURCE_DIR [--windows-side] [CPPCHECK_OPTION...]
       lint.py format-check CLANG_FORMAT SOURCE_DIR
       lint.py format CLANG_FORMAT SOURCE_DIR

The analyzers take our translation units from the compile database (with
--windows-side, only those whose Windows build differs in its text), and
the headers those include from anywhere in the source tree; clang-format takes
every tracked C and C++ file, whatever its folder. Exits with the tool's
status: any finding is an error.
"""

import fnmatch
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


SOURCE_PATTERNS = ["*.c", "*.cpp", "*.h", "*.hpp"]


def tracked_sources(source_dir):
    """Every C and C++ file git tracks or would (not ignored); outside a git
    checkout, every one in the source tree but its build folders."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--",
                             *SOURCE_PATTERNS], cwd=source_dir, capture_output=True, check=False)
    if listed.returncode == 0:
        files = {os.path.join(source_dir, f) for f in listed.stdout.decode().split("\0") if f}
        return sorted(f for f in files if os.path.isfile(f))  # not those deleted meanwhile
    top = os.path.join(source_dir, "build")
    return sorted(os.path.join(folder, f) for folder, _, files in os.walk(source_dir)
                  if not folder.startswith(top) and "/." not in folder
                  for f in files if any(fnmatch.fnmatch(f, p) for p in SOURCE_PATTERNS))


def format_sources(kind, tool, source_dir):
    sources = tracked_sources(source_dir)
    fix = ["-i"] if kind == "format" else ["--dry-run", "--Werror"]
    result = subprocess.run([tool, *fix, *sources], cwd=source_dir, check=False)
    print(f"{os.path.basename(tool)}: {len(sources)} files: "
          f"{'clean' if result.returncode == 0 else 'FINDINGS'}")
    return result.returncode


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
WINDOWS_BRANCH = re.compile(r"\b(_WIN32|_WIN64|__MINGW32__|_MSC_VER)\b|platform/win32\.h")


def windows_side(sources, source_dir):
    """The units whose Windows build differs from the native one in its
    text: those the native build lacks, and those that, or whose headers of
    ours, have a Windows branch. The others the native analysis covers."""
    headers = {}
    for path in tracked_sources(source_dir):
        headers.setdefault(os.path.basename(path), []).append(path)

    def has_windows_branch(path, seen):
        if path in seen:
            return False
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        return bool(WINDOWS_BRANCH.search(text)) or any(
            has_windows_branch(header, seen) for name in INCLUDE.findall(text)
            for header in headers.get(os.path.basename(name), []))

    return [s for s in sources if "/windows/" in s or has_windows_branch(s, set())]


def main(argv):
    if len(argv) == 4 and argv[1] in ("format-check", "format"):
        return format_sources(*argv[1:])
    if len(argv) < 5 or argv[1] not in ("tidy", "cppcheck"):
        sys.exit(__doc__)
    kind, tool, build_dir, source_dir, extra = argv[1], argv[2], argv[3], argv[4], argv[5:]
    sources = own_sources(build_dir, source_dir)
    if "--windows-side" in extra:
        extra.remove("--windows-side")
        sources = windows_side(sources, source_dir)
    if not sources:
        sys.exit(f"lint.py: no translation unit of ours in {build_dir}/compile_commands.json")
    if kind == "tidy":
        # Headers in any folder that holds tracked sources (the build
        # folders hold only generated ones).
        top = os.path.realpath(source_dir)
        folders = sorted({os.path.relpath(f, top).split(os.sep)[0] for f in tracked_sources(top)} - {"build"})
        header_filter = f"^{re.escape(top)}/({'|'.join(map(re.escape, folders))})/"
        command = [tool, "-p", build_dir, "--quiet", f"--header-filter={header_filter}", *sources]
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
