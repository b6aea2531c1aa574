#!/usr/bin/env python3
"""Prints one value of a key from a file of `reg export` (UTF-16, as Wine and
Windows write it), whatever code page the prefix runs: `reg query` prints to
the console in the system's code page, where Chinese names come out as "?".
A text value prints as it is, a DWORD as 0x..., as `reg query` shows them;
nothing when the key or the value is missing.
usage: reg-value.py FILE.reg KEY [VALUE]   (KEY as the file names it, e.g.
HKEY_CLASSES_ROOT\\.pdf; without VALUE or with an empty one, the key's default value)"""
import re
import sys


def unescape(text):
    return re.sub(r'\\(.)', r'\1', text)


def value(lines, key, name):
    section = None
    wanted = "@" if name is None else '"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'
    for line in lines:
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
            continue
        if section is None or section.lower() != key.lower() or not line.startswith(wanted + "="):
            continue
        data = line[len(wanted) + 1:]
        if data.startswith('"') and data.endswith('"'):
            return unescape(data[1:-1])
        if data.startswith("dword:"):
            return hex(int(data[6:], 16))
        return data
    return None


def main():
    raw = open(sys.argv[1], "rb").read()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
    # Long values go on over lines ending in a backslash.
    lines = re.sub(r"\\\r?\n\s*", "", text).replace("\r", "").split("\n")
    found = value(lines, sys.argv[2], sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None)
    if found is not None:
        print(found)


if __name__ == "__main__":
    main()
