#!/usr/bin/env python3
"""Checks that the start-up floor of the benchmark is the bare program its
figures take it for: one that imports nothing but kernel32, user32, gdi32
and the C runtime, directly or delay-loaded.

The floor stands for what the setup window's visible start costs at least.
A library more in its imports (GDI+, ole32, shell32, comctl32, uxtheme...)
is loaded, with everything it brings, before the program's entry, and every
start-up figure would then be measured against a floor raised by it.

usage: check_floor_imports.py PROGRAM...
"""

import re
import sys

import pefile

ALLOWED = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
# The universal C runtime's pieces, which a toolchain that links against it
# names instead of msvcrt.
C_RUNTIME_PIECE = re.compile(r"api-ms-win-crt-[a-z0-9-]+\.dll")


def allowed(name):
    name = name.lower()
    return name in ALLOWED or C_RUNTIME_PIECE.fullmatch(name) is not None


def imported_libraries(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
    ])
    names = [entry.dll.decode("ascii", "replace") for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    delayed = [entry.dll.decode("ascii", "replace") for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])]
    return names, delayed


def check(path):
    names, delayed = imported_libraries(path)
    problems = [f"imports {name}" for name in names if not allowed(name)]
    problems += [f"delay-loads {name}" for name in delayed if not allowed(name)]
    lower = {name.lower() for name in names}
    if not {"user32.dll", "gdi32.dll"} <= lower:
        problems.append(f"does not import both user32 and gdi32, as a program that puts up a window does "
                        f"(it imports {', '.join(names)}): is this the floor program?")
    return names, problems


def main(paths):
    if not paths:
        print("check_floor_imports: no program to check")
        return 1
    failed = False
    for path in paths:
        names, problems = check(path)
        for problem in problems:
            print(f"{path}: {problem}; the floor may use kernel32, user32, gdi32 and the C runtime only")
            failed = True
        if not problems:
            print(f"{path} imports {', '.join(names)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
