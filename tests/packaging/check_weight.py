#!/usr/bin/env python3
"""Holds the setup program to its own weight: setup.exe less the data it
carries (its skin, the page pictures, the payload archive, the toolkit's
built-in skin) and less a signature where it has one. What is left is the
program's code, its tables and texts, its resources and its headers: what
it costs the user beyond the reader it brings.

Every data file named must be carried whole, byte for byte: the size of a
file the program does not hold would be taken off for nothing.

Over the bar, the program's sections are listed with their sizes, to show
where the bytes went (the link's symbols in setup.debug say more:
i686-w64-mingw32-nm -C --size-sort -S setup.debug).

usage: check_weight.py --bar BYTES PROGRAM DATA...
"""

import argparse
import pathlib
import sys

import pefile


def signature_size(pe):
    security = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]]
    return security.Size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bar", type=int, required=True)
    parser.add_argument("program", type=pathlib.Path)
    parser.add_argument("data", type=pathlib.Path, nargs="+")
    args = parser.parse_args()

    program = args.program.read_bytes()
    missing = [str(path) for path in args.data if path.read_bytes() not in program]
    for path in missing:
        print(f"{args.program.name} does not carry {path}: its size cannot be taken off")
    if missing:
        return 1

    pe = pefile.PE(data=program, fast_load=True)
    data = sum(path.stat().st_size for path in args.data)
    signature = signature_size(pe)
    weight = len(program) - data - signature
    verdict = "within" if weight <= args.bar else "OVER"
    print(f"{args.program.name}: {len(program)} bytes, of which {data} are the {len(args.data)} data files it "
          f"carries and {signature} its signature; its own weight {weight} bytes, bar {args.bar}: {verdict} "
          f"by {abs(args.bar - weight)} bytes")
    if weight <= args.bar:
        return 0
    print("its sections (bytes in the file; the data files lie in .rdata):")
    for section in pe.sections:
        name = section.Name.rstrip(b"\0").decode("ascii", "replace")
        print(f"  {name:10} {section.SizeOfRawData:8}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
