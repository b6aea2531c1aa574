#!/usr/bin/env python3
"""Gives built programs another version, as a product team's new build of
the reader would carry: the version resource's fixed numbers and its
FileVersion text, rewritten in place (the new text must be as long as the
old, "1.0.0.0" to "1.2.0.0").

usage: set_version.py OLD NEW PROGRAM...
"""

import struct
import sys

import pefile


def set_version(path, old, new):
    numbers = [int(part) for part in new.split(".")]
    pe = pefile.PE(path)
    fixed = pe.VS_FIXEDFILEINFO[0]
    at = fixed.get_file_offset()
    resources = [section for section in pe.sections if section.Name.rstrip(b"\0") == b".rsrc"][0]
    start, end = resources.PointerToRawData, resources.PointerToRawData + resources.SizeOfRawData
    pe.close()
    data = bytearray(open(path, "rb").read())
    ms, ls = (numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3]
    # After the signature and the structure's version: FileVersionMS, LS, ProductVersionMS, LS.
    struct.pack_into("<IIII", data, at + 8, ms, ls, ms, ls)
    old_text, new_text = old.encode("utf-16-le") + b"\0\0", new.encode("utf-16-le") + b"\0\0"
    if len(old_text) != len(new_text):
        sys.exit("set_version: the new version must be as long as the old")
    section = data[start:end]
    if section.count(old_text) < 1:
        sys.exit(f"set_version: {path} has no version text {old}")
    data[start:end] = section.replace(old_text, new_text)
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    for program in sys.argv[3:]:
        set_version(program, sys.argv[1], sys.argv[2])
