/*
 * Wraps Win32 file and folder calls on UTF-16 paths. NearestExistingFolder tries the path's levels
 * from last to first and falls back to the drive root. LongFolderPath, FinalFolderPath and
 * DiskFreeSpaceKB all start from that nearest existing level: they rewrite or query it, and the
 * first two append the rest of the typed path unchanged. The write, delete and attribute helpers
 * open and close whatever they use within one call.
 */
#include "runtime/files.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "runtime/archive_paths.h"
#include "platform/unique_handle.h"

namespace lirvo::runtime {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Any path starting with an ASCII letter gives that letter's root, even a relative "data\x" giving
// "D:\". Callers that need a real drive also check for ':' at index 1.
std::wstring DriveRoot(std::wstring_view path) {
    wchar_t letter = 0;
    if (!path.empty() && IsAsciiLetter(path[0])) {
        letter = path[0];
    } else {
        std::vector<wchar_t> current(MAX_PATH + 1);
        DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
        // When the buffer is too small, GetCurrentDirectoryW returns the size it needs, terminator
        // included. The buffer is grown once and the call retried.
        if (length >= current.size()) {
            current.resize(length + 1);
            length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
        }
        // A current directory that changed in between, or a network one such as "\\server\share",
        // gives "".
        if (length == 0 || length >= current.size() || !IsAsciiLetter(current[0])) return {};
        letter = current[0];
    }
    // A lowercase letter is raised, so "c:\x" gives "C:\".
    return {AsciiUpper(letter), L':', L'\\'};
}

std::int32_t ClampToInt32(std::uint64_t value) {
    // Values above 2147483647 are capped; 3 TiB free, about 3.2e9 KB, reports 2147483647.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

DWORD Attributes(std::wstring_view path) { return ::GetFileAttributesW(std::wstring(path).c_str()); }

}  // namespace

std::wstring NearestExistingFolder(std::wstring_view path) {
    const std::vector<std::wstring> levels = FolderLevels(path);
    // The levels are tried last to first, and the first that exists as a folder is returned; a
    // file of the same name is passed over.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const DWORD attributes = Attributes(*level);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return *level + L'\\';
    }
    // No level below the root exists: the root itself, when it is a drive's.
    const std::wstring root = DriveRoot(path);
    // Only a path of the form "X:..." can fall back to its root, and only when that root exists;
    // relative and network paths give "".
    return !root.empty() && path.size() >= 2 && path[1] == L':' && PathExists(root) ? root : std::wstring();
}

std::wstring LongFolderPath(std::wstring_view folder) {
    const std::wstring existing = NearestExistingFolder(folder);
    // A result of "" or "X:\" has at most 3 characters.
    if (existing.size() <= 3) return std::wstring(folder);  // nothing below the root to lengthen
    // A zero-size call gives the needed size, terminator included. The second call gives the
    // length without it, and a larger length means the path changed in between.
    const DWORD size = ::GetLongPathNameW(existing.c_str(), nullptr, 0);
    if (size == 0) return std::wstring(folder);
    std::wstring longForm(size, L'\0');
    const DWORD length = ::GetLongPathNameW(existing.c_str(), longForm.data(), size);
    if (length == 0 || length >= size) return std::wstring(folder);
    longForm.resize(length);
    longForm = WithTrailingBackslash(std::move(longForm));
    // The levels that do not exist yet are created as typed.
    const std::size_t known = std::min(existing.size(), folder.size());
    return longForm + std::wstring(folder.substr(known));
}

std::wstring FinalFolderPath(std::wstring_view folder) {
    const std::wstring existing = NearestExistingFolder(folder);
    if (existing.empty()) return {};
    // Opening a folder needs backup semantics; no access beyond its
    // attributes is asked for, so a folder the user may not read resolves too.
    const HANDLE opened = ::CreateFileW(existing.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return {};
    const UniqueHandle handle(opened);
    // Buffer sizing and the retry work as in DriveRoot: a too-small buffer gets back the needed
    // size, terminator included.
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= final.size()) return {};
    final.resize(length);
    // The network prefix is tested first because the local one is its prefix.
    // "\\?\UNC\srv\share\x" gives "\\srv\share\x", and "\\?\C:\x" gives "C:\x".
    constexpr std::wstring_view kLocal = L"\\\\?\\", kNetwork = L"\\\\?\\UNC\\";
    if (final.starts_with(kNetwork))
        final = L"\\\\" + final.substr(kNetwork.size());
    else if (final.starts_with(kLocal))
        final.erase(0, kLocal.size());
    const std::size_t known = std::min(existing.size(), folder.size());
    return WithTrailingBackslash(std::move(final)) + std::wstring(folder.substr(known));
}

std::int32_t DiskFreeSpaceKB(std::wstring_view path) {
    // A folder may sit on a volume mounted inside its drive: the nearest
    // level that exists tells which volume the files would go to.
    std::wstring where = NearestExistingFolder(path);
    // A path without "X:" at its start, such as a relative or network one, is measured on the
    // current drive's root.
    if (where.empty() || !(path.size() >= 2 && path[1] == L':')) where = DriveRoot(path);
    if (where.empty()) return -1;
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(where.c_str(), &available, &total, &free)) return -1;
    // Shifting by 10 turns bytes into kilobytes.
    return ClampToInt32(available.QuadPart >> 10);
}

bool CreateFolder(std::wstring_view path) { return ::CreateDirectoryW(std::wstring(path).c_str(), nullptr) != FALSE; }

bool CreateFolderLevels(std::wstring_view path) {
    for (const std::wstring& folder : FolderLevels(path)) {
        // A file in the way also counts as existing, so creating the next level below it fails.
        if (PathExists(folder)) continue;
        if (!CreateFolder(folder)) return false;
    }
    return true;
}

bool WriteFile(std::wstring_view fileName, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    if (fileName.empty()) return false;
    // Share mode 0 keeps others from opening the file while it is written; CREATE_ALWAYS truncates
    // an existing file.
    UniqueHandle file(::CreateFileW(std::wstring(fileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    for (std::span<const std::uint8_t> piece : pieces) {
        while (!piece.empty()) {
            // WriteFile takes a DWORD count, so a piece is written in chunks of at most 1 GiB. A
            // short write moves on by what was written, and a zero write fails instead of looping
            // forever.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file.Get(), piece.data(), chunk, &written, nullptr) || written == 0) return false;
            piece = piece.subspan(written);
        }
    }
    return true;
}

bool WriteFile(std::wstring_view fileName, std::span<const std::uint8_t> bytes) { return WriteFile(fileName, {bytes}); }

bool DeleteFile(std::wstring_view fileName) { return ::DeleteFileW(std::wstring(fileName).c_str()) != FALSE; }

// A path that is missing or whose attributes cannot be read counts as not existing.
bool PathExists(std::wstring_view path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFile(std::wstring_view path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace lirvo::runtime
