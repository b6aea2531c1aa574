#!/usr/bin/env python3
"""Checks a folder of the reader's files and packs it into the payload
archive setup carries, for a release built from a folder rather than from
this project's own programs.

usage: package_folder.py check FOLDER VERSION
       package_folder.py pack FOLDER VERSION OUTPUT.zip [--sign CERT KEY TIME STAGING]

check refuses, each with a message of its own and before anything is
written, what would make a broken setup:
  - a name the archive's code page (GBK, as setup reads it) cannot hold;
  - two names that differ only in letter case (Windows would write both
    into one file);
  - no reader (LirvoPDF阅读器.exe) or no uninstaller (卸载.exe) at the top;
  - a program (.exe or .dll) without the product's version strings
    (CompanyName "Lirvo", ProductName "LirvoPDF阅读器": setup and the
    uninstaller recognise the reader's files by them), or of another
    version than VERSION;
  - more than the stated limits (see LIMITS below).
pack checks, then writes the archive: the folder's sub-folders as entries of
their own before their files, every file deflated, names in GBK, one fixed
time, sorted, so that the same folder always gives the same archive. With
--sign, every program is first copied to STAGING and signed there (the
folder itself is left as it is) with Authenticode SHA-256 at the fixed
signing time TIME (seconds since 1970), and the signed copies are packed.
Prints each packed file's SHA-256.
"""

import hashlib
import pathlib
import shutil
import subprocess
import sys

import pefile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pack_payload  # noqa: E402

READER = "LirvoPDF阅读器.exe"
UNINSTALLER = "卸载.exe"
COMPANY = "Lirvo"
PRODUCT = "LirvoPDF阅读器"
PROGRAM_SUFFIXES = (".exe", ".dll")

# LIMITS. The archive travels inside setup.exe, a 32-bit program whose whole
# image Windows maps into an address space of 2 GB shared with everything
# else the process loads; 256 MB is still reliably free as one piece there.
# The files are written out through a progress page the user watches: about
# a gigabyte is a minute of waiting on a slow disk. Both are far below the
# archive format's own limits (4 GB per file and per archive, 65,535 entries).
MAX_ARCHIVE_BYTES = 256 * 1024 * 1024
MAX_FILES_BYTES = 1024 * 1024 * 1024
MAX_ENTRIES = 10000


class Refusal(Exception):
    pass


def parse_version(text):
    parts = text.split(".")
    if len(parts) != 4 or not all(part.isdigit() and int(part) <= 65535 for part in parts):
        raise Refusal(f"版本号“{text}”不是 A.B.C.D 形式（每段 0 到 65535）。")
    return tuple(int(part) for part in parts)


def folder_entries(folder):
    """(archive name, path) of every sub-folder and file, sorted, folders
    before the files and folders inside them."""
    entries = []
    for path in sorted(folder.rglob("*"), key=lambda p: p.relative_to(folder).as_posix()):
        name = path.relative_to(folder).as_posix()
        if path.is_symlink():
            raise Refusal(f"“{name}”是符号链接：安装包只收普通文件和文件夹。")
        entries.append((name + "/" if path.is_dir() else name, path))
    return entries


def version_strings(path):
    pe = pefile.PE(str(path), fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    strings = {}
    fixed = None
    for info in getattr(pe, "FileInfo", None) or []:
        for block in info:
            for table in getattr(block, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode("utf-8", "replace")] = value.decode("utf-8", "replace")
    if getattr(pe, "VS_FIXEDFILEINFO", None):
        info = pe.VS_FIXEDFILEINFO[0]
        fixed = (info.FileVersionMS >> 16, info.FileVersionMS & 0xFFFF, info.FileVersionLS >> 16,
                 info.FileVersionLS & 0xFFFF)
    pe.close()
    return strings, fixed


def check(folder, version_text):
    version = parse_version(version_text)
    if not folder.is_dir():
        raise Refusal(f"找不到文件夹“{folder}”。")
    entries = folder_entries(folder)
    if not entries:
        raise Refusal(f"文件夹“{folder}”是空的。")
    if len(entries) > MAX_ENTRIES:
        raise Refusal(f"文件夹中有 {len(entries)} 个文件和文件夹，超过了安装包的上限 {MAX_ENTRIES}。")
    seen = {}
    for name, _ in entries:
        try:
            name.encode("gbk")
        except UnicodeEncodeError:
            raise Refusal(f"文件名“{name}”含有 GBK 编码无法表示的字符：安装包的文件名以 GBK 保存。请改名。")
        folded = name.rstrip("/").casefold()
        if folded in seen:
            raise Refusal(f"“{seen[folded]}”和“{name.rstrip('/')}”只有大小写不同：Windows 会把它们写成同一个文件。")
        seen[folded] = name.rstrip("/")
    for required, what in ((READER, "阅读器"), (UNINSTALLER, "卸载程序")):
        if not (folder / required).is_file():
            raise Refusal(f"文件夹中没有{what}“{required}”。")
    total = 0
    for name, path in entries:
        if name.endswith("/"):
            continue
        total += path.stat().st_size
        if path.suffix.lower() not in PROGRAM_SUFFIXES:
            continue
        try:
            strings, fixed = version_strings(path)
        except pefile.PEFormatError:
            raise Refusal(f"“{name}”不是 Windows 程序文件。")
        if strings.get("CompanyName") != COMPANY or strings.get("ProductName") != PRODUCT:
            raise Refusal(f"“{name}”的版本信息中没有本产品的公司名“{COMPANY}”和产品名“{PRODUCT}”：安装程序和卸载程序"
                          f"靠它们认出阅读器的文件。")
        if fixed != version or strings.get("FileVersion") != version_text:
            shown = ".".join(map(str, fixed)) if fixed else strings.get("FileVersion", "无")
            raise Refusal(f"“{name}”的版本是 {shown}，不是要打包的版本 {version_text}。")
    if total > MAX_FILES_BYTES:
        raise Refusal(f"文件共 {total} 字节，超过了上限 {MAX_FILES_BYTES} 字节（1 GB）。")
    return entries


def sign(path, certificate, key, signing_time):
    signed = path.with_name(path.name + ".signed")
    command = ["osslsigncode", "sign", "-h", "sha256", "-time", str(signing_time), "-in", str(path),
               "-out", str(signed)]
    if certificate.suffix.lower() in (".p12", ".pfx"):
        command[2:2] = ["-pkcs12", str(certificate)] + (["-readpass", str(key)] if str(key) != "-" else [])
    else:
        command[2:2] = ["-certs", str(certificate), "-key", str(key)]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise Refusal(f"无法为“{path.name}”签名：{result.stdout.strip()} {result.stderr.strip()}")
    signed.replace(path)


def pack(folder, version_text, output, signing=None):
    entries = check(folder, version_text)
    if signing:
        certificate, key, signing_time, staging = signing
        if staging.exists():
            shutil.rmtree(staging)
        shutil.copytree(folder, staging, symlinks=False)
        for name, _ in entries:
            if not name.endswith("/") and pathlib.PurePosixPath(name).suffix.lower() in PROGRAM_SUFFIXES:
                sign(staging / name, certificate, key, signing_time)
        folder = staging
    contents = []
    for name, _ in entries:
        data = b"" if name.endswith("/") else (folder / name).read_bytes()
        contents.append((name, data))
    archive = pack_payload.pack(contents)
    if len(archive) > MAX_ARCHIVE_BYTES:
        raise Refusal(f"压缩后的安装包有 {len(archive)} 字节，超过了上限 {MAX_ARCHIVE_BYTES} 字节（256 MB）。")
    if not output.exists() or output.read_bytes() != archive:
        output.write_bytes(archive)
    for name, data in contents:
        if not name.endswith("/"):
            print(f"{hashlib.sha256(data).hexdigest()}  {name}")


def main(arguments):
    try:
        if len(arguments) == 3 and arguments[0] == "check":
            check(pathlib.Path(arguments[1]), arguments[2])
        elif len(arguments) == 4 and arguments[0] == "pack":
            pack(pathlib.Path(arguments[1]), arguments[2], pathlib.Path(arguments[3]))
        elif len(arguments) == 9 and arguments[0] == "pack" and arguments[4] == "--sign":
            pack(pathlib.Path(arguments[1]), arguments[2], pathlib.Path(arguments[3]),
                 (pathlib.Path(arguments[5]), pathlib.Path(arguments[6]), int(arguments[7]),
                  pathlib.Path(arguments[8])))
        else:
            sys.exit(__doc__)
    except Refusal as refusal:
        print(f"package: {refusal}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
