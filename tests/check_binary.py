#!/usr/bin/env python3
"""Checks what a shipped program is, read from its image as a reviewer's
scanner reads it.

usage: check_binary.py [--cet] OBJDUMP EXECUTABLE

ELF: it loads nothing beyond the C library (the C++ runtime would cost most
of a run).

PE: a 64-bit x86 console program that needs no C runtime and carries the
hardening Windows applies:
- nothing only a C runtime would act on: no import but KERNEL32.dll, no TLS
  directory, no table of static constructors or destructors;
- ASLR as Windows applies it: DYNAMIC_BASE, and a base relocation table with
  at least one entry (without one, Windows loads the image at its preferred
  base every time, whatever the flag says), and relocations not stripped;
- HIGH_ENTROPY_VA, NX_COMPAT, TERMINAL_SERVER_AWARE;
- no section both writable and executable, no shared writable section;
- with --cet, marked compatible with CET shadow stacks.
"""

import re
import struct
import subprocess
import sys

# ELF: the C library alone.
ELF_LIBRARIES = {"libc.so.6"}
# PE: the system itself, and no C runtime (our own entry point starts it).
PE_LIBRARIES = {"kernel32.dll"}

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
PE32_PLUS = 0x20B
MACHINE_AMD64 = 0x8664
SUBSYSTEM_CONSOLE = 3
DLL_CHARACTERISTICS = {
    0x0020: "HIGH_ENTROPY_VA",
    0x0040: "DYNAMIC_BASE",
    0x0100: "NX_COMPAT",
    0x8000: "TERMINAL_SERVER_AWARE",
}
SCN_MEM_SHARED, SCN_MEM_EXECUTE, SCN_MEM_WRITE = 0x10000000, 0x20000000, 0x80000000
DIRECTORY_IMPORT, DIRECTORY_BASERELOC, DIRECTORY_DEBUG, DIRECTORY_TLS = 1, 5, 6, 9
DEBUG_TYPE_EX_DLLCHARACTERISTICS, EX_CET_COMPAT = 20, 0x01
# What GCC and Clang name the functions that run a unit's static
# constructors and destructors.
STATIC_INITIALIZER = re.compile(r"^_GLOBAL__(sub_)?[ID]_")


class Image:
    """The parts of a PE32+ image the checks read."""

    def __init__(self, data):
        self.data = data
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        (self.machine, sections, _, self.symbols_at, self.symbol_count, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = self.u16(optional)
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, optional + 68)
        directory_count = self.u32(optional + 108)
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i) for i in range(directory_count)]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            name = data[at:at + 8].rstrip(b"\0").decode(errors="replace")
            size, address, raw_size, raw_at = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((name, address, max(size, raw_size), raw_at, self.u32(at + 36)))

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, rva):
        for _, address, size, raw_at, _ in self.sections:
            if address <= rva < address + size:
                return raw_at + rva - address
        raise ValueError(f"RVA {rva:#x} is in no section")

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode(errors="replace")

    def imports(self):
        rva, _ = self.directory(DIRECTORY_IMPORT)
        names = []
        while rva:
            name_rva = self.u32(self.offset(rva) + 12)
            if not name_rva:
                break
            names.append(self.string(name_rva))
            rva += 20
        return names

    def relocation_count(self):
        """Base relocations that do something (type 0 only pads a block)."""
        rva, size = self.directory(DIRECTORY_BASERELOC)
        count, done = 0, 0
        while done + 8 <= size:
            block_size = self.u32(self.offset(rva + done + 4))
            if block_size < 8:
                break
            at = self.offset(rva + done + 8)
            entries = struct.unpack_from(f"<{(block_size - 8) // 2}H", self.data, at)
            count += sum(1 for entry in entries if entry >> 12)
            done += block_size
        return count

    def cet_compatible(self):
        rva, size = self.directory(DIRECTORY_DEBUG)
        for i in range(size // 28 if rva else 0):
            entry = self.offset(rva + 28 * i)
            kind, data_size, _, data_at = struct.unpack_from("<IIII", self.data, entry + 12)
            if kind == DEBUG_TYPE_EX_DLLCHARACTERISTICS and data_size >= 4:
                return bool(self.u32(data_at) & EX_CET_COMPAT)
        return False

    def symbols(self):
        """(name, RVA) of the COFF symbol table, which unstripped MinGW
        programs keep."""
        strings = self.symbols_at + 18 * self.symbol_count
        found, i = [], 0
        while i < self.symbol_count:
            at = self.symbols_at + 18 * i
            raw = self.data[at:at + 8]
            if raw[:4] == b"\0\0\0\0":
                start = strings + struct.unpack_from("<I", raw, 4)[0]
                name = self.data[start:self.data.index(b"\0", start)]
            else:
                name = raw.rstrip(b"\0")
            value, section, _, _, aux = struct.unpack_from("<IhHBB", self.data, at + 8)
            if 0 < section <= len(self.sections):
                found.append((name.decode(errors="replace"), self.sections[section - 1][1] + value))
            i += 1 + aux
        return found

    def pointer_list_length(self, rva):
        """Entries of a GNU ld constructor or destructor list: -1, the
        pointers, 0."""
        at, count = self.offset(rva) + 8, 0
        while struct.unpack_from("<Q", self.data, at + 8 * count)[0]:
            count += 1
        return count


def pe_problems(image, require_cet):
    problems = []
    if image.machine != MACHINE_AMD64 or image.magic != PE32_PLUS:
        problems.append("not a PE32+ program for x86-64")
    if image.subsystem != SUBSYSTEM_CONSOLE:
        problems.append(f"not a console program (subsystem {image.subsystem}, not {SUBSYSTEM_CONSOLE})")

    # What only a C runtime would act on.
    dlls = sorted(name.lower() for name in image.imports())
    if set(dlls) != PE_LIBRARIES:
        problems.append(f"imports {dlls}, not KERNEL32.dll alone")
    if image.directory(DIRECTORY_TLS)[1]:
        problems.append("has a TLS directory: its callbacks would need a runtime to matter")
    if not image.symbol_count:
        problems.append("has no symbol table to look for static constructors in (stripped?)")
    symbols = image.symbols()
    initializers = sorted({name for name, _ in symbols if STATIC_INITIALIZER.match(name)})
    if initializers:
        problems.append(f"has static constructors or destructors, which only a C runtime would run: {initializers}")
    for name, rva in symbols:
        if name in ("__CTOR_LIST__", "__DTOR_LIST__") and image.pointer_list_length(rva):
            problems.append(f"has a table of static constructors or destructors ({name} is not empty)")

    # Hardening.
    missing = [flag for bit, flag in DLL_CHARACTERISTICS.items() if not image.dll_characteristics & bit]
    if missing:
        problems.append(f"lacks DllCharacteristics {missing}")
    if image.characteristics & IMAGE_FILE_RELOCS_STRIPPED:
        problems.append("has its relocations stripped: Windows cannot move it (no ASLR)")
    if not image.relocation_count():
        problems.append("has no base relocation table: Windows loads it at its preferred base (no ASLR)")
    for name, _, _, _, flags in image.sections:
        if flags & SCN_MEM_WRITE and flags & SCN_MEM_EXECUTE:
            problems.append(f"section {name} is both writable and executable")
        if flags & SCN_MEM_WRITE and flags & SCN_MEM_SHARED:
            problems.append(f"section {name} is writable and shared between processes")
    if require_cet and not image.cet_compatible():
        problems.append("is not marked compatible with CET shadow stacks")
    return problems


def elf_problems(objdump, executable):
    headers = subprocess.run([objdump, "-p", executable], capture_output=True, text=True, check=True).stdout
    needed = set(re.findall(r"^\s*NEEDED\s+(\S+)", headers, re.MULTILINE))
    return [f"needs {sorted(needed - ELF_LIBRARIES)}"] if not needed <= ELF_LIBRARIES else []


def main(argv):
    require_cet = "--cet" in argv
    arguments = [a for a in argv[1:] if a != "--cet"]
    if len(arguments) != 2:
        sys.exit(__doc__)
    objdump, executable = arguments
    with open(executable, "rb") as file:
        data = file.read()
    if data[:4] == b"\x7fELF":
        problems = elf_problems(objdump, executable)
    elif data[:2] == b"MZ":
        problems = pe_problems(Image(data), require_cet)
    else:
        problems = ["neither an ELF program nor a PE program"]
    for problem in problems:
        print(f"{executable}: {problem}")
    if not problems:
        print(f"{executable}: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
