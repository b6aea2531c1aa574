#!/usr/bin/env python3
"""The programs work whatever the system's ANSI code page.

The program's own texts are GBK and are decoded as code page 936; paths stay
UTF-16 from the system to the system. Three things would break that, and
this check fails on each:

1. a conversion of text through the system's code page (CP_ACP, CP_OEMCP,
   CP_THREAD_ACP, CP_MACCP) or a lead-byte test of the system's code page,
   anywhere in the shipped sources;
2. a conversion outside the one unit that owns the program's code page, or
   one there that breaks the UTF-8 code page's rules: WideCharToMultiByte with
   CP_UTF8 (or CP_UTF7) takes neither WC_NO_BEST_FIT_CHARS nor a default
   character nor a used-default flag, and fails when given them;
3. a shipped program that imports or resolves by name the ANSI form of a
   function taking a path, a registry name, a shell item or a text to show
   (CreateFileA, RegSetValueExA, SHGetPathFromIDListA, VerQueryValueA,
   MessageBoxA, ...). Each other ANSI import must be one of the few that take
   no text or plain ASCII only, listed below with the reason.

usage: check_code_pages.py SOURCE_ROOT PROGRAM...
"""
import re
import sys
from pathlib import Path

import pefile

SHIPPED_SOURCES = ["platform", "runtime", "setup", "skin", "payload"]
CONVERSION_UNIT = "platform/program_text.cpp"
SYSTEM_CODE_PAGES = re.compile(r"\b(CP_ACP|CP_OEMCP|CP_THREAD_ACP|CP_MACCP|IsDBCSLeadByte(Ex)?|CharNextA|CharPrevA)\b")
CONVERSIONS = re.compile(r"\b(MultiByteToWideChar|WideCharToMultiByte)\s*\(")

# ANSI functions of text, paths, names and shell items: never in a shipped program.
FORBIDDEN = {
    # files and folders
    "CreateFileA", "DeleteFileA", "MoveFileA", "MoveFileExA", "CopyFileA", "CopyFileExA", "ReplaceFileA",
    "GetFileAttributesA", "GetFileAttributesExA", "SetFileAttributesA", "CreateDirectoryA", "RemoveDirectoryA",
    "FindFirstFileA", "FindFirstFileExA", "FindNextFileA", "GetLongPathNameA", "GetShortPathNameA",
    "GetFullPathNameA", "GetTempPathA", "GetTempFileNameA", "GetWindowsDirectoryA", "GetSystemDirectoryA",
    "GetSystemWindowsDirectoryA", "GetCurrentDirectoryA", "SetCurrentDirectoryA", "GetDiskFreeSpaceA",
    "GetDiskFreeSpaceExA", "GetModuleFileNameA", "LoadLibraryExA", "CreateProcessA", "GetEnvironmentVariableA",
    "SetEnvironmentVariableA", "GetCommandLineA", "SearchPathA", "OpenFile", "_lopen", "_lcreat",
    # registry
    "RegOpenKeyA", "RegOpenKeyExA", "RegCreateKeyA", "RegCreateKeyExA", "RegSetValueA", "RegSetValueExA",
    "RegSetKeyValueA", "RegQueryValueA", "RegQueryValueExA", "RegGetValueA", "RegDeleteKeyA", "RegDeleteKeyExA",
    "RegDeleteTreeA", "RegDeleteValueA", "RegEnumKeyA", "RegEnumKeyExA", "RegEnumValueA", "RegQueryInfoKeyA",
    # shell
    "SHGetSpecialFolderPathA", "SHGetFolderPathA", "SHGetPathFromIDListA", "SHBrowseForFolderA", "ShellExecuteA",
    "ShellExecuteExA", "SHFileOperationA", "SHCreateDirectoryExA", "ExtractIconExA", "CommandLineToArgvA",
    # versions
    "GetFileVersionInfoA", "GetFileVersionInfoSizeA", "GetFileVersionInfoExA", "GetFileVersionInfoSizeExA",
    "VerQueryValueA",
    # texts the user sees
    "MessageBoxA", "MessageBoxExA", "MessageBoxIndirectA", "FormatMessageA", "OutputDebugStringA",
    "SetWindowTextA", "GetWindowTextA", "DrawTextA", "DrawTextExA", "TextOutA", "ExtTextOutA",
    "GetTextExtentPoint32A", "CreateWindowExA", "DefWindowProcA", "CreateFontA", "CreateFontIndirectA",
    "GetObjectA", "AddFontResourceA", "AddFontResourceExA", "GetClassNameA", "FindWindowA", "FindWindowExA",
}

# ANSI imports that take no text, or ASCII alone: the reason each may stay.
ALLOWED = {
    "GetModuleHandleA": "the C runtime's start-up asks for system DLLs by ASCII name",
    "LoadLibraryA": "the C runtime's start-up loads system DLLs by ASCII name",
    "GetStartupInfoA": "the C runtime's start-up reads the show flags; its strings are not used",
    "CryptAcquireContextA": "the stack protector's random guard; no container name is given",
    "GetPropA": "window property names are the toolkit's ASCII constants",
    "SetPropA": "window property names are the toolkit's ASCII constants",
    "RemovePropA": "window property names are the toolkit's ASCII constants",
    "LoadCursorA": "predefined cursors by number (IDC_ARROW, IDC_HAND)",
    "RegisterWindowMessageA": "the toolkit's ASCII message name",
    "SetClassLongA": "sets a cursor handle; no text",
    "SetClassLongPtrA": "sets a cursor handle; no text",
    "GetClassLongA": "reads a handle; no text",
    "wsprintfA": "formats the program's own bytes; converts nothing",
}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def call_arguments(text, start):
    """The top-level arguments of the call whose "(" is at `start`."""
    depth, current, arguments = 0, "", []
    for char in text[start:]:
        if char in "([{":
            depth += 1
            if depth == 1:
                continue
        elif char in ")]}":
            depth -= 1
            if depth == 0:
                arguments.append(current.strip())
                return arguments
        elif char == "," and depth == 1:
            arguments.append(current.strip())
            current = ""
            continue
        current += char
    return arguments


def check_sources(root):
    problems = []
    for folder in SHIPPED_SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            relative = path.relative_to(root).as_posix()
            text = strip_comments(path.read_text(encoding="utf-8"))
            for match in SYSTEM_CODE_PAGES.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                problems.append(f"{relative}:{line}: {match.group(1)} reads text through the system's code page")
            for match in CONVERSIONS.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                if relative != CONVERSION_UNIT:
                    problems.append(f"{relative}:{line}: {match.group(1)} outside {CONVERSION_UNIT}")
                    continue
                arguments = call_arguments(text, match.end() - 1)
                code_page, flags = arguments[0], arguments[1] if len(arguments) > 1 else ""
                if code_page not in ("kProgramCodePage", "codePage", "CP_UTF8"):
                    problems.append(f"{relative}:{line}: {match.group(1)} with code page {code_page}")
                if match.group(1) == "WideCharToMultiByte" and code_page in ("CP_UTF8", "CP_UTF7"):
                    if flags not in ("0", "WC_ERR_INVALID_CHARS") or arguments[6:8] != ["nullptr", "nullptr"]:
                        problems.append(f"{relative}:{line}: UTF-8 takes no best-fit switch nor default character")
    # The one caller that passes a code page through decides it from these alone.
    unit = strip_comments((root / CONVERSION_UNIT).read_text(encoding="utf-8"))
    for match in re.finditer(r"\bDecode\s*\(", unit):
        arguments = call_arguments(unit, match.end() - 1)
        if len(arguments) != 3 or arguments[1].startswith("UINT "):
            continue  # the definition
        if not re.fullmatch(r"kProgramCodePage|\w+ \? CP_UTF8 : kProgramCodePage", arguments[1]):
            problems.append(f"{CONVERSION_UNIT}: Decode with code page {arguments[1]}")
    return problems


def check_program(path):
    problems = []
    pe = pefile.PE(str(path), fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    imported = set()
    for library in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        for function in library.imports:
            if function.name:
                imported.add(function.name.decode())
    # Functions resolved by name at run time are in the file as strings.
    data = path.read_bytes()
    resolved = {name.decode() for name in re.findall(rb"(?<![A-Za-z0-9_])([A-Z_][A-Za-z0-9_]{3,}A)\x00", data)}
    for name in sorted(imported | resolved):
        how = "imports" if name in imported else "resolves by name"
        if name in FORBIDDEN:
            problems.append(f"{path.name} {how} {name}: a path or text through the system's code page")
        elif name in imported and re.search(r"[a-z0-9]A$", name) and name not in ALLOWED:
            problems.append(f"{path.name} imports {name}, an ANSI function this check does not know to be harmless")
    return problems


def main():
    root = Path(sys.argv[1])
    programs = [Path(p) for p in sys.argv[2:]]
    problems = check_sources(root)
    for program in programs:
        problems += check_program(program)
    for problem in problems:
        print("FAILED:", problem)
    checked = f"{len(programs)} programs and the sources of {', '.join(SHIPPED_SOURCES)}"
    if problems:
        print(f"{len(problems)} problems in {checked}")
        return 1
    print(f"no text goes through the system's code page in {checked}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
