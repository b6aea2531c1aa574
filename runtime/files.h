#pragma once
// File and folder operations of the runtime. Paths are UTF-16 from the
// system to the system, so any path Windows can hold works, whatever the
// system's code page; every failure is reported by the result, and no handle
// outlives a call.
//
// <windows.h> defines DeleteFile as a macro for DeleteFileA/W; this header
// pulls it in first and removes the macro so that the runtime's DeleteFile
// keeps its name in every unit that includes both.

#include <windows.h>
#undef DeleteFile

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lirvo::runtime {

// Kilobytes available to the caller where the path would be written: on
// the volume of its nearest existing level (a volume may be mounted in a
// folder of another), or on the current drive when the path names no
// drive; -1 on failure.
std::int32_t DiskFreeSpaceKB(std::wstring_view path);

// The deepest level of the path that exists as a folder, with a trailing
// backslash ("X:\" when only the drive does); "" when not even that.
std::wstring NearestExistingFolder(std::wstring_view path);

// The folder with its existing levels in their long form ("C:\PROGRA~1\x\"
// gives "C:\Program Files\x\"); the levels that do not exist yet stay as
// they are. The folder unchanged when the system cannot tell.
std::wstring LongFolderPath(std::wstring_view folder);

// The folder as the file system resolves it: its nearest existing level by
// its final path, through junctions, mount points and subst drives, in "X:\"
// form (or "\\server\share\" for a network folder), and the levels that do
// not exist yet appended as they are. "" when the nearest existing level
// cannot be opened.
std::wstring FinalFolderPath(std::wstring_view folder);

// Creates one folder level; false when it exists already or its parent is missing.
bool CreateFolder(std::wstring_view path);

// Creates every missing level of a folder path from the root down; false at
// the first level that cannot be created.
bool CreateFolderLevels(std::wstring_view path);

// Creates or truncates the file (no sharing while it is open) and writes the
// pieces in order. False for an empty name or any failure to open or write.
bool WriteFile(std::wstring_view fileName, std::initializer_list<std::span<const std::uint8_t>> pieces);
bool WriteFile(std::wstring_view fileName, std::span<const std::uint8_t> bytes);

bool DeleteFile(std::wstring_view fileName);

// True when the path names an existing file or folder.
bool PathExists(std::wstring_view path);
// True when the path names an existing file (not a folder).
bool IsFile(std::wstring_view path);

}  // namespace lirvo::runtime
