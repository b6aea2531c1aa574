#!/usr/bin/env python3
"""Checks that no shipped program can be made to load a library planted
beside it.

Windows takes a library on its list of known libraries (the KnownDLLs key)
from System32 whatever folder the program runs from; any other library a
program imports is looked for first in the program's own folder. Setup and
the uninstaller run with administrator rights from folders the user can write
(Downloads, a temporary folder), so every library they or the reader import
must be on that list as every supported Windows (7 to 11) keeps it; all
others are loaded at run time from System32 by their full paths.

Each program must also:
- restrict the search of every later load to System32 before it loads
  anything (it names SetDefaultDllDirectories, which it resolves at run time
  because Windows 7 without its 2011 loader update lacks it);
- be marked Terminal-Server-aware, or on a Remote Desktop host Windows gives
  it a per-user folder for the Windows folder and setup's check of the
  installation folder against it would pass System32.

The programs' sources load libraries in one place only
(platform/system_library.cpp, from System32 by full path), but for the
reader's own libraries, which it loads by their full paths in its folder.

usage: check_imports.py [--sources ROOT] PROGRAM...
"""

import pathlib
import re
import sys

import pefile

# The libraries Windows 7, 8, 8.1, 10 and 11 all list under KnownDLLs (and,
# for 32-bit programs on 64-bit Windows, KnownDLLs32), lower case.
KNOWN_LIBRARIES = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
    "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
    "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}

TERMINAL_SERVER_AWARE = 0x8000
RESTRICTING_CALL = b"SetDefaultDllDirectories"


def check(path):
    problems = []
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
    ])
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        name = entry.dll.decode("ascii", "replace")
        if name.lower() not in KNOWN_LIBRARIES:
            problems.append(
                f"imports {name}, which is not on Windows' list of known libraries: Windows looks for it "
                f"in the program's own folder first, so a {name} planted beside the program would run "
                f"with its rights (load it from System32 by its full path at first use)")
    for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []):
        name = entry.dll.decode("ascii", "replace")
        if name.lower() not in KNOWN_LIBRARIES:
            problems.append(f"delay-loads {name} by its bare name, which Windows looks for in the program's "
                            f"own folder first")
    if not pe.is_dll():
        if not pe.OPTIONAL_HEADER.DllCharacteristics & TERMINAL_SERVER_AWARE:
            problems.append("not marked Terminal-Server-aware: on a Remote Desktop host Windows gives it a "
                            "per-user Windows folder (link with --tsaware)")
        if pe.__data__.find(RESTRICTING_CALL) < 0:
            problems.append("never restricts its library search to System32 (SetDefaultDllDirectories): "
                            "a library it loads later by name would be looked for beside it")
    return problems


SOURCE_FOLDERS = ("platform", "runtime", "setup", "skin", "payload")
LOADERS = {"platform/system_library.cpp", "payload/reader/support_libraries.cpp"}
LOAD_CALL = re.compile(r"\bLoadLibrary(?:Ex)?[AW]?\s*\(")


def check_sources(root):
    problems = []
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.relative_to(root).as_posix() in LOADERS:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if LOAD_CALL.search(line):
                    problems.append(f"{path.relative_to(root)}:{number}: loads a library itself; a bare name is "
                                    f"looked for beside the program first (use LoadSystemLibrary)")
    return problems


def main(arguments):
    failed = False
    if arguments[:1] == ["--sources"]:
        for problem in check_sources(pathlib.Path(arguments[1])):
            print(problem)
            failed = True
        arguments = arguments[2:]
    paths = arguments
    if not paths:
        print("check_imports: no program to check")
        return 1
    for path in paths:
        for problem in check(path):
            print(f"{path}: {problem}")
            failed = True
    if not failed:
        print(f"{len(paths)} programs and libraries import only Windows' known libraries")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
