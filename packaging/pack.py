#!/usr/bin/env python3
"""Packs an installed tree into a release archive, with a SHA-256 file beside
it, so that the archive depends on the files alone: members in name order,
owned by root, their modes 755 or 644, every time the given one (UTC in a ZIP,
which stores local time), no packer's name, user, umask or clock.

usage: pack.py TREE ARCHIVE SOURCE_DATE_EPOCH

TREE's contents go into the archive under the archive's base name
(duo-0.1.0-Linux.tar.gz holds duo-0.1.0-Linux/...). ARCHIVE ends in .tar.gz
or .zip.
"""

import gzip
import hashlib
import os
import stat
import sys
import tarfile
import time
import zipfile


def members(tree):
    """(path in the archive's folder, path on disk, is a folder), in order."""
    found = []
    for folder, folders, files in os.walk(tree):
        for name in folders + files:
            path = os.path.join(folder, name)
            found.append((os.path.relpath(path, tree), path, os.path.isdir(path)))
    return sorted(found)


def mode(path, is_folder):
    return 0o755 if is_folder or os.stat(path).st_mode & stat.S_IXUSR else 0o644


def pack_tar(entries, top, archive, mtime):
    with open(archive, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0) as zipped, \
            tarfile.open(fileobj=zipped, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name, path, is_folder in entries:
            info = tarfile.TarInfo(f"{top}/{name}")
            info.type = tarfile.DIRTYPE if is_folder else tarfile.REGTYPE
            info.mode, info.mtime = mode(path, is_folder), mtime
            info.uid, info.gid, info.uname, info.gname = 0, 0, "root", "root"
            if is_folder:
                tar.addfile(info)
            else:
                info.size = os.path.getsize(path)
                with open(path, "rb") as file:
                    tar.addfile(info, file)


def pack_zip(entries, top, archive, mtime):
    date_time = time.gmtime(max(mtime, 315532800))[:6]  # a ZIP holds nothing before 1980
    with zipfile.ZipFile(archive, "w") as zipped:
        for name, path, is_folder in entries:
            info = zipfile.ZipInfo(f"{top}/{name}" + ("/" if is_folder else ""), date_time)
            info.create_system = 3  # Unix, so that the modes below count
            kind = stat.S_IFDIR if is_folder else stat.S_IFREG
            info.external_attr = (kind | mode(path, is_folder)) << 16
            if is_folder:
                zipped.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as file:
                    zipped.writestr(info, file.read(), compresslevel=9)


def main(argv):
    if len(argv) != 4 or not argv[2].endswith((".tar.gz", ".zip")):
        sys.exit(__doc__)
    tree, archive, mtime = argv[1], argv[2], int(argv[3])
    name = os.path.basename(archive)
    top = name.removesuffix(".tar.gz").removesuffix(".zip")
    entries = members(tree)
    (pack_zip if name.endswith(".zip") else pack_tar)(entries, top, archive, mtime)
    with open(archive, "rb") as file:
        digest = hashlib.sha256(file.read()).hexdigest()
    with open(archive + ".sha256", "w", encoding="ascii") as file:
        file.write(f"{digest}  {name}\n")
    print(f"{archive}: {len(entries)} entries, sha256 {digest}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
