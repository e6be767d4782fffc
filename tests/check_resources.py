#!/usr/bin/env python3
"""Checks a Windows program's application manifest and version resource, as
Windows and the file's properties read them.

usage: check_resources.py EXECUTABLE PROGRAM VERSION DESCRIPTION

The manifest (the RT_MANIFEST resource Windows reads at process creation):
manifest version 1.0 (Windows refuses to start a program whose manifest
says otherwise), asInvoker without UI access, and every supported Windows
version listed.
The version resource: its binary file and product versions are VERSION (as
four numbers); its one string table is the language and code page its
Translation names (else the file's properties show none of it); its strings
give VERSION, the product name, DESCRIPTION, PROGRAM as the internal name
and PROGRAM.exe, the name it ships under, as the original file name.
"""

import sys
import xml.etree.ElementTree as ElementTree

import pefile

NAMESPACES = {
    "asm": "urn:schemas-microsoft-com:asm.v1",
    "asmv3": "urn:schemas-microsoft-com:asm.v3",
    "compatibility": "urn:schemas-microsoft-com:compatibility.v1",
}
EXECUTION_LEVEL = "asmv3:trustInfo/asmv3:security/asmv3:requestedPrivileges/asmv3:requestedExecutionLevel"
SUPPORTED_OS = "compatibility:compatibility/compatibility:application/compatibility:supportedOS"
WINDOWS_VERSIONS = {
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "Windows 7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
}
# The one manifest Windows reads for a program.
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1


def manifests(pe):
    """{resource id: bytes} of the RT_MANIFEST resources."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    found[name.id] = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
    return found


def manifest_problems(pe):
    found = manifests(pe)
    if list(found) != [CREATEPROCESS_MANIFEST_RESOURCE_ID]:
        return [f"has manifests {list(found)}, not one with the id {CREATEPROCESS_MANIFEST_RESOURCE_ID}"]
    assembly = ElementTree.fromstring(found[CREATEPROCESS_MANIFEST_RESOURCE_ID])
    if assembly.tag != f"{{{NAMESPACES['asm']}}}assembly":
        return [f"has a manifest whose root is {assembly.tag}, not an assembly"]
    problems = []
    if assembly.get("manifestVersion") != "1.0":
        problems.append(f"has a manifest of version {assembly.get('manifestVersion')!r}, not '1.0'")
    levels = [level.attrib for level in assembly.findall(EXECUTION_LEVEL, NAMESPACES)]
    if levels != [{"level": "asInvoker", "uiAccess": "false"}]:
        problems.append(f"asks for the execution levels {levels}, not asInvoker without UI access")
    listed = {entry.get("Id") for entry in assembly.findall(SUPPORTED_OS, NAMESPACES)}
    missing = [name for name, guid in WINDOWS_VERSIONS.items() if guid not in listed]
    if missing:
        problems.append(f"has a manifest that does not list {missing} as supported")
    return problems


def version_problems(pe, program, version, description):
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return ["has no version resource"]
    problems = []
    expected = ".".join((version.split(".") + ["0"] * 4)[:4])
    fixed = pe.VS_FIXEDFILEINFO[0]
    for kind in ("File", "Product"):
        high, low = getattr(fixed, f"{kind}VersionMS"), getattr(fixed, f"{kind}VersionLS")
        binary = f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
        if binary != expected:
            problems.append(f"has the binary {kind}Version {binary}, not {expected}")
    strings = {}
    tables = []
    translations = []
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            tables.append(table.LangID.decode().upper())
            strings.update({key.decode(): value.decode() for key, value in table.entries.items()})
        for var in getattr(info, "Var", []):
            translations += var.entry.get(b"Translation", "").split()
    # Translation gives "0x0409 0x04b0" pairs; a string table is named 040904B0.
    named = [f"{int(pair[0], 16):04X}{int(pair[1], 16):04X}"
             for pair in zip(translations[0::2], translations[1::2])]
    if len(tables) != 1 or named != tables:
        problems.append(f"has the string tables {tables} under the Translation {named}: they must be the same one")
    expected_strings = {
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": "duo",
        "FileDescription": description,
        "InternalName": program,
        "OriginalFilename": f"{program}.exe",
    }
    for key, value in expected_strings.items():
        if strings.get(key) != value:
            problems.append(f"has the version string {key} = {strings.get(key)!r}, not {value!r}")
    return problems


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    executable, program, version, description = argv[1:]
    pe = pefile.PE(executable)
    problems = manifest_problems(pe) + version_problems(pe, program, version, description)
    for problem in problems:
        print(f"{executable}: {problem}")
    if not problems:
        print(f"{executable}: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
