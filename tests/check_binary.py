#!/usr/bin/env python3
"""Checks what a shipped program is, read from its image as a reviewer's
scanner reads it.

usage: check_binary.py OBJDUMP EXECUTABLE [FLAG...]

ELF: it loads nothing beyond the C library (the C++ runtime would cost most
of a run).

PE: a 64-bit x86 console program that needs no C runtime and carries the
hardening Windows applies:
- nothing only a C runtime would act on: no import but KERNEL32.dll, no TLS
  directory, no list of static constructors or destructors (found through
  the relocation table, so a stripped image, as shipped, is read as well);
- what the start code and the writer call, imported: a program that never
  calls ExitProcess or SetErrorMode does not start and end as ours do;
- each FLAG set: a DllCharacteristics flag (DYNAMIC_BASE, NX_COMPAT...) or
  CET_COMPAT, the extended one for CET shadow stacks;
- ASLR as Windows applies it: a base relocation table with at least one entry
  (without one, Windows loads the image at its preferred base every time,
  whatever DYNAMIC_BASE says), and relocations not stripped;
- no section both writable and executable, no shared writable section.
"""

import re
import subprocess
import sys

try:
    import pefile
except ImportError:  # ELF images are read without it
    pefile = None

# ELF: the C library alone.
ELF_LIBRARIES = {"libc.so.6"}
# PE: the system itself, and no C runtime (our own entry point starts it).
PE_LIBRARIES = {"kernel32.dll"}
# What DuoStart calls to start and end the process, and the writer to print.
START_IMPORTS = {"ExitProcess", "GetErrorMode", "SetErrorMode", "GetStdHandle", "WriteFile"}
# A pointer-sized word that the loader relocates (IMAGE_REL_BASED_DIR64).
DIR64 = 10
# What GNU ld and lld put before and after a list of static constructors or
# destructors (.ctors, .dtors): -1, the functions' addresses, 0.
LIST_START = 0xFFFFFFFFFFFFFFFF
# The extended DllCharacteristics.
EX_FLAGS = {"CET_COMPAT": 0x01}


def relocated_words(pe):
    """The RVAs of the absolute addresses in the image: what its base
    relocation table lists, which a stripped image keeps."""
    return sorted(entry.rva for block in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []) for entry in block.entries
                  if entry.type == DIR64)


def constructor_lists(pe, relocated):
    """(RVA, entries) of each non-empty list of static constructors or
    destructors: a run of absolute addresses between -1 and 0. Read from the
    sections and the relocation table, so a stripped image shows it too."""
    words = set(relocated)
    found = []
    for first in relocated:
        if first - 8 in words:
            continue  # inside a run
        last = first
        while last + 8 in words:
            last += 8
        if pe.get_qword_at_rva(first - 8) == LIST_START and pe.get_qword_at_rva(last + 8) == 0:
            found.append((first, (last - first) // 8 + 1))
    return found


def has_flag(pe, flag):
    """Whether a DllCharacteristics flag is set; the extended ones are kept in
    a debug directory entry."""
    if flag not in EX_FLAGS:
        return getattr(pe.OPTIONAL_HEADER, f"IMAGE_DLLCHARACTERISTICS_{flag}")
    for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        if entry.struct.Type == pefile.DEBUG_TYPE["IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS"]:
            return pe.get_dword_at_rva(entry.struct.AddressOfRawData) & EX_FLAGS[flag]
    return False


def pe_problems(pe, flags):
    problems = []
    if (pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]
            or pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS):
        problems.append("not a PE32+ program for x86-64")
    console = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]
    if pe.OPTIONAL_HEADER.Subsystem != console:
        problems.append(f"not a console program (subsystem {pe.OPTIONAL_HEADER.Subsystem}, not {console})")

    # What only a C runtime would act on.
    imports = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    dlls = sorted(dll.dll.decode().lower() for dll in imports)
    if set(dlls) != PE_LIBRARIES:
        problems.append(f"imports {dlls}, not KERNEL32.dll alone")
    functions = {function.name.decode() for dll in imports for function in dll.imports if function.name}
    if not START_IMPORTS <= functions:
        problems.append(f"does not import {sorted(START_IMPORTS - functions)}: not started and ended as ours are")
    if hasattr(pe, "DIRECTORY_ENTRY_TLS"):
        problems.append("has a TLS directory: its callbacks would need a runtime to matter")
    relocated = relocated_words(pe)
    for rva, entries in constructor_lists(pe, relocated):
        problems.append(f"has static constructors or destructors, which only a C runtime would run: "
                        f"a list of {entries} at RVA {rva:#x}")

    # Hardening.
    missing = [flag for flag in flags if not has_flag(pe, flag)]
    if missing:
        problems.append(f"lacks DllCharacteristics {missing}")
    if pe.FILE_HEADER.IMAGE_FILE_RELOCS_STRIPPED:
        problems.append("has its relocations stripped: Windows cannot move it (no ASLR)")
    if not relocated:
        problems.append("has no base relocation table: Windows loads it at its preferred base (no ASLR)")
    for section in pe.sections:
        name = section.Name.rstrip(b"\0").decode(errors="replace")
        if section.IMAGE_SCN_MEM_WRITE and section.IMAGE_SCN_MEM_EXECUTE:
            problems.append(f"section {name} is both writable and executable")
        if section.IMAGE_SCN_MEM_WRITE and section.IMAGE_SCN_MEM_SHARED:
            problems.append(f"section {name} is writable and shared between processes")
    return problems


def elf_problems(objdump, executable):
    headers = subprocess.run([objdump, "-p", executable], capture_output=True, text=True, check=True).stdout
    needed = set(re.findall(r"^\s*NEEDED\s+(\S+)", headers, re.MULTILINE))
    return [f"needs {sorted(needed - ELF_LIBRARIES)}"] if not needed <= ELF_LIBRARIES else []


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    objdump, executable, flags = argv[1], argv[2], argv[3:]
    with open(executable, "rb") as file:
        magic = file.read(4)
    if magic == b"\x7fELF":
        problems = elf_problems(objdump, executable)
    elif magic[:2] == b"MZ":
        if not pefile:
            sys.exit(f"{executable}: reading a PE image needs pefile (Debian: python3-pefile)")
        problems = pe_problems(pefile.PE(executable), flags)
    else:
        problems = ["neither an ELF program nor a PE program"]
    for problem in problems:
        print(f"{executable}: {problem}")
    if not problems:
        print(f"{executable}: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
