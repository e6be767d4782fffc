#!/usr/bin/env python3
"""Compiles each of our C++ units of a MinGW-w64 build again, syntax only,
as if against the Windows SDK's headers, whose <windows.h> defines min and
max as function-like macros unless NOMINMAX is defined, in C++ too: a unit
that includes <windows.h> without the definitions of duo_win32 (its target
links neither it nor anything that carries it) and then uses std::min,
std::max or std::numeric_limits<T>::max() fails to compile. MinGW-w64's
C++ library defines NOMINMAX itself, so our own builds never show it.
SDK_DIR holds the stand-ins that make MinGW-w64's headers act so (first.h,
forced in first, and windows.h, found first). Only a unit whose headers
take in the stand-in <windows.h> can see the macros: the others are listed
(the preprocessor's header list, -M) and not compiled again.

usage: check_sdk_minmax.py BUILD_DIR SOURCE_DIR SDK_DIR
"""

import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def without_outputs(command):
    """The compile command without its object and dependency files, which
    belong to the build."""
    kept, skip = [], False
    for argument in command:
        if skip:
            skip = False
        elif argument in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
        elif argument not in ("-MD", "-MMD"):
            kept.append(argument)
    return kept


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    build_dir, source_dir, sdk_dir = (os.path.realpath(a) for a in argv[1:])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    ours = [e for e in entries
            if os.path.realpath(e["file"]).startswith(source_dir + os.sep) and e["file"].endswith(".cpp")]
    if not ours:
        sys.exit(f"check_sdk_minmax.py: no C++ unit of ours in {build_dir}/compile_commands.json")
    windows_h = os.path.join(sdk_dir, "windows.h")

    def compile_again(entry):
        compiler, *arguments = without_outputs(shlex.split(entry["command"]))
        command = [compiler, "-isystem", sdk_dir, "-include", os.path.join(sdk_dir, "first.h"), *arguments]
        headers = subprocess.run([*command, "-M"], cwd=entry["directory"], capture_output=True, text=True,
                                 check=False)
        if headers.returncode == 0 and windows_h not in headers.stdout.replace("\\\n", " ").split():
            return entry, None
        return entry, subprocess.run([*command, "-fsyntax-only"], cwd=entry["directory"], capture_output=True,
                                     text=True, check=False)

    failed = checked = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for entry, result in pool.map(compile_again, ours):
            name = os.path.relpath(entry["file"], source_dir)
            if result is None:
                print(f"without <windows.h>: {name}")
                continue
            checked += 1
            if result.returncode:
                failed += 1
                print(f"FAIL: {name}\n{result.stderr}")
            else:
                print(f"ok: {name}")
    print(f"{checked - failed} of the {checked} units of {len(ours)} that include <windows.h> "
          "compile with min and max as macros")
    if not checked:
        print("no unit includes <windows.h>: the check saw nothing")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
