#!/usr/bin/env python3
"""Checks that a Windows program carries its version resource (product and
file version, description, product name) and its application manifest
(asInvoker, the supported Windows versions).

usage: check_resources.py OBJDUMP EXECUTABLE VERSION
"""

import re
import subprocess
import sys


def utf16(text):
    return text.encode("utf-16-le")


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    objdump, executable, version = argv[1:]
    headers = subprocess.run([objdump, "-p", executable], capture_output=True, text=True, check=True).stdout
    with open(executable, "rb") as file:
        image = file.read()
    problems = []
    resources = re.search(r"^Entry 2 [0-9a-f]+ ([0-9a-f]+) Resource Directory", headers, re.MULTILINE)
    if not resources or int(resources[1], 16) == 0:
        problems.append("has no resources at all")
    # Version strings are UTF-16 in the resource: each key followed by its value.
    for key, value in (("FileVersion", version), ("ProductVersion", version), ("ProductName", "duo")):
        if not re.search(re.escape(utf16(key)) + rb"(\x00\x00)+" + re.escape(utf16(value)) + rb"\x00\x00", image):
            problems.append(f"no version string {key} = {value}")
    if utf16("FileDescription") not in image:
        problems.append("no FileDescription")
    # The manifest is stored as its own bytes.
    if b'requestedExecutionLevel level="asInvoker"' not in image:
        problems.append("no manifest asking to run asInvoker")
    if b'<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' not in image:
        problems.append("no manifest naming Windows 10 and 11 as supported")
    for problem in problems:
        print(f"{executable}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
