#!/usr/bin/env python3
"""Checks a release archive against the tree it was packed from, the one the
tests ran: the archive must hold those very files and nothing else, and
depend on nothing but them and the commit's time.

usage: check_archive.py ARCHIVE TREE SOURCE_DATE_EPOCH

- every member under one top folder named as the archive (duo-0.1.0-win64/);
- the members in name order, so that no file system's order gets in;
- the same folders and files as TREE, each file byte for byte;
- owned by root (a tar's numbers and names; a ZIP made on Unix, with no
  extra fields that could carry an owner);
- mode 755 for folders and for files executable in TREE, 644 for the rest;
- every time the commit's: a tar's exactly, a ZIP's the same moment in UTC
  (ZIP stores local time, to two seconds).
"""

import os
import stat
import sys
import tarfile
import time
import zipfile


class Member:
    def __init__(self, name, is_folder, mode, data):
        self.name, self.is_folder, self.mode, self.data = name, is_folder, mode, data


def tar_members(archive, epoch, problems):
    members = []
    with tarfile.open(archive, "r:gz") as tar:
        for info in tar.getmembers():
            if not (info.isdir() or info.isfile()):
                problems.append(f"{info.name}: neither a folder nor a file")
                continue
            if (info.uid, info.gid, info.uname, info.gname) != (0, 0, "root", "root"):
                problems.append(f"{info.name}: owned by {info.uname}:{info.gname} ({info.uid}:{info.gid}), not root")
            if info.mtime != epoch:
                problems.append(f"{info.name}: time {info.mtime}, not the commit's {epoch}")
            data = tar.extractfile(info).read() if info.isfile() else None
            members.append(Member(info.name, info.isdir(), info.mode, data))
    return members


def zip_members(archive, epoch, problems):
    # A ZIP holds nothing before 1980 and counts seconds in twos.
    expected_time = time.gmtime(max(epoch, 315532800))[:6]
    expected_time = expected_time[:5] + (expected_time[5] // 2 * 2,)
    members = []
    with zipfile.ZipFile(archive) as zipped:
        for info in zipped.infolist():
            name = info.filename.rstrip("/")
            mode = info.external_attr >> 16
            if info.create_system != 3:
                problems.append(f"{name}: made on system {info.create_system}, not Unix: its modes do not count")
            if info.extra:
                problems.append(f"{name}: has extra fields {info.extra!r}")
            if info.date_time != expected_time:
                problems.append(f"{name}: time {info.date_time}, not the commit's in UTC {expected_time}")
            is_folder = info.is_dir()
            if stat.S_IFMT(mode) != (stat.S_IFDIR if is_folder else stat.S_IFREG):
                problems.append(f"{name}: file type {stat.S_IFMT(mode):o} does not match the name")
            members.append(Member(name, is_folder, stat.S_IMODE(mode), None if is_folder else zipped.read(info)))
    return members


def tree_entries(tree):
    """{path relative to TREE: is a folder}"""
    found = {}
    for folder, folders, files in os.walk(tree):
        for name in folders + files:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, tree).replace(os.sep, "/")] = os.path.isdir(path)
    return found


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    archive, tree, epoch = argv[1], argv[2], int(argv[3])
    top = os.path.basename(archive).removesuffix(".tar.gz").removesuffix(".zip")
    problems = []
    members = (zip_members if archive.endswith(".zip") else tar_members)(archive, epoch, problems)

    names = [member.name for member in members]
    if names != sorted(names):
        problems.append(f"members out of name order: {names}")
    entries = tree_entries(tree)
    held = {}
    for member in members:
        if not member.name.startswith(top + "/"):
            problems.append(f"{member.name}: not under {top}/")
            continue
        held[member.name.removeprefix(top + "/")] = member
    if sorted(held) != sorted(entries):
        problems.append(f"holds {sorted(held)}, the tree {sorted(entries)}")

    for relative, member in sorted(held.items()):
        path = os.path.join(tree, relative)
        if relative not in entries:
            continue
        if member.is_folder != entries[relative]:
            problems.append(f"{member.name}: a {'folder' if member.is_folder else 'file'} in the archive only")
            continue
        executable = member.is_folder or bool(os.stat(path).st_mode & stat.S_IXUSR)
        expected_mode = 0o755 if executable else 0o644
        if member.mode != expected_mode:
            problems.append(f"{member.name}: mode {member.mode:o}, not {expected_mode:o}")
        if not member.is_folder:
            with open(path, "rb") as file:
                if member.data != file.read():
                    problems.append(f"{member.name}: differs from {path}, the file the tests ran")

    for problem in problems:
        print(f"{archive}: {problem}")
    if not problems:
        print(f"{archive}: ok, {len(members)} members, the same as {tree}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
