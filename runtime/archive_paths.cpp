/*
 * Checks an archive's first bytes and splits paths into levels at backslashes, which both the
 * folder list and the entry test walk. The entry test first refuses unpaired surrogates and
 * forbidden characters and maps "/" to "\". It then refuses a level made only of dots and spaces,
 * or one that names a device.
 */
#include "runtime/archive_paths.h"

#include <algorithm>
#include <array>

namespace lirvo::runtime {
namespace {

constexpr std::uint32_t kLocalFileHeaderSignature = 0x04034B50;

// The byte at offset is the least significant; the caller must supply four bytes from offset,
// which IsArchiveHeaderAccepted ensures by checking the size first.
std::uint32_t ReadLittleEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index)
        value |= static_cast<std::uint32_t>(bytes[offset + index]) << (8 * index);
    return value;
}

// A leading, trailing or doubled backslash yields an empty level, so "\a" gives "" and "a"; an
// empty path gives one empty level.
std::vector<std::wstring_view> SplitLevels(std::wstring_view path) {
    std::vector<std::wstring_view> levels;
    std::size_t start = 0;
    for (std::size_t offset = 0; offset < path.size(); ++offset) {
        if (path[offset] != L'\\') continue;
        levels.push_back(path.substr(start, offset - start));
        start = offset + 1;
    }
    levels.push_back(path.substr(start));
    return levels;
}

bool IsMadeOfDotsAndSpaces(std::wstring_view level) {
    return !level.empty() &&
           std::all_of(level.begin(), level.end(), [](wchar_t c) { return c == L'.' || c == L' '; });
}

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

}  // namespace

// Windows opens these devices whatever folder and extension precede them.
bool IsReservedDeviceName(std::wstring_view level) {
    // Only the part before the first dot counts, trailing spaces removed and uppercased, so "nul
    // .txt" gives the stem "NUL".
    std::wstring stem(level.substr(0, level.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), AsciiUpper);
    static constexpr std::array<std::wstring_view, 6> kNames = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(kNames.begin(), kNames.end(), stem) != kNames.end()) return true;
    // COM or LPT followed by exactly one digit, so "COM1" and "LPT0" match but "COM10" does not.
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'0' &&
           stem[3] <= L'9';
}

bool IsForbiddenNameCharacter(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' || c == L':';
}

bool SurrogatesArePaired(std::wstring_view text) {
    const auto isHigh = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isLow = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        // A high unit followed by a low one is a pair and both are skipped; any other surrogate
        // unit fails.
        if (isHigh(text[offset]) && offset + 1 < text.size() && isLow(text[offset + 1])) {
            ++offset;
            continue;
        }
        if (isHigh(text[offset]) || isLow(text[offset])) return false;
    }
    return true;
}

bool IsArchiveHeaderAccepted(std::span<const std::uint8_t> firstBytes) {
    if (firstBytes.size() < kArchiveHeaderSize) return false;
    if (ReadLittleEndian32(firstBytes, 0) != kLocalFileHeaderSignature) return false;
    // Read as signed, so a value of 0x80000000 or more is negative and refused.
    return static_cast<std::int32_t>(ReadLittleEndian32(firstBytes, 24)) >= 1;
}

std::wstring WithTrailingBackslash(std::wstring path) {
    if (!path.ends_with(L'\\')) path += L'\\';
    return path;
}

std::vector<std::wstring> FolderLevels(std::wstring_view path) {
    const std::vector<std::wstring_view> levels = SplitLevels(path);
    // Levels that make up the root: "C:", or "", "", server and share of a
    // UNC path, or the empty level before a leading backslash.
    std::size_t rootLevels = 0;
    if (path.starts_with(L"\\\\")) {
        rootLevels = 4;
    } else if (!levels.empty() && (levels[0].empty() || (levels[0].size() == 2 && levels[0][1] == L':'))) {
        rootLevels = 1;
    }

    std::vector<std::wstring> folders;
    std::size_t end = 0;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        // end is the prefix length through this level, adding one for the backslash before every
        // level but the first; for "C:\A\B" it runs 2, 5, 7.
        end += levels[index].size() + (index == 0 ? 0 : 1);
        // Root levels, and the empty ones from doubled or trailing backslashes, add no folder.
        if (index < rootLevels || levels[index].empty()) continue;
        folders.emplace_back(path.substr(0, end));
    }
    return folders;
}

std::optional<std::wstring> EntryPathInsideTarget(std::wstring_view entryName) {
    if (!SurrogatesArePaired(entryName)) return std::nullopt;
    std::wstring relative;
    relative.reserve(entryName.size());
    for (const wchar_t c : entryName) {
        if (IsForbiddenNameCharacter(c)) return std::nullopt;
        relative += (c == L'/') ? L'\\' : c;
    }
    // Checked after the mapping, so a leading "/" is refused too.
    if (relative.empty() || relative.front() == L'\\') return std::nullopt;

    for (std::wstring_view level : SplitLevels(relative))
        if (IsMadeOfDotsAndSpaces(level) || IsReservedDeviceName(level)) return std::nullopt;
    return relative;
}

}  // namespace lirvo::runtime
