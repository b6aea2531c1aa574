/*
 * Writes, reads and checks the list of what an installation put into its folder.
 * IsPathInsideFolder guards entries in both directions. FormatInstalledList adds every parent
 * folder of each entry and writes all folders before all files, each group sorted.
 * ParseInstalledList accepts only a whole list with the header. SplitInstalledEntries orders the
 * folders so that each is removed after its contents.
 */
#include "payload/installed_files.h"

#include <algorithm>

namespace lirvo::payload {
namespace {

// Values below 32 cover NUL, CR and LF, so an accepted name can never break a list line. The
// backslash is missing from this set because it separates levels.
bool IsForbiddenInName(wchar_t c) {
    return c < 32 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'|' || c == L'?' ||
           c == L'*';
}

// Counts the separators in a path: "a\" gives 1 and "a\b\" gives 2.
std::size_t Depth(std::wstring_view path) { return static_cast<std::size_t>(std::count(path.begin(), path.end(), L'\\')); }

// Keeps the paths sorted, each once. The archive's names and an earlier
// list's come in order already, so nearly every one goes at the end.
void InsertSorted(std::vector<std::wstring>& paths, std::wstring path) {
    // Finds the first entry that is not less than path. An equal entry already there means the
    // path is not inserted a second time.
    const auto at = std::lower_bound(paths.begin(), paths.end(), path);
    if (at == paths.end() || *at != path) paths.insert(at, std::move(path));
}

}  // namespace

bool IsPathInsideFolder(std::wstring_view relative) {
    if (relative.empty() || relative.front() == L'\\') return false;
    std::wstring_view rest = relative;
    // Drops one trailing backslash, the folder mark. In "a\\" the level left before it is empty,
    // so the path is rejected.
    if (rest.back() == L'\\') rest.remove_suffix(1);
    if (rest.empty()) return false;
    std::size_t start = 0;
    // The separator search gives npos past the last level, which min turns into rest.size(). Start
    // then becomes size + 1, which ends the loop. For "a\b" the levels are "a" then "b".
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find(L'\\', start), rest.size());
        const std::wstring_view level = rest.substr(start, end - start);
        // A level ending in a dot or a space is rejected, which also covers forms such as "..."
        // and ". .".
        if (level.empty() || level == L"." || level == L".." || level.back() == L'.' || level.back() == L' ')
            return false;
        for (const wchar_t c : level)
            if (IsForbiddenInName(c)) return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::uint8_t> FormatInstalledList(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> folders;
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths) {
        if (!IsPathInsideFolder(path)) continue;
        // Adds each prefix that ends at a backslash other than the last character. For "a\b\c.txt"
        // it adds "a\" and "a\b\". For "a\b\" it adds only "a\", and the path itself joins the
        // folders below.
        for (std::size_t slash = path.find(L'\\'); slash != std::wstring::npos && slash + 1 < path.size();
             slash = path.find(L'\\', slash + 1))
            InsertSorted(folders, path.substr(0, slash + 1));
        InsertSorted(path.back() == L'\\' ? folders : files, path);
    }
    std::wstring text(kInstalledListHeader);
    text += L"\r\n";
    for (const std::wstring& folder : folders) text += folder + L"\r\n";
    for (const std::wstring& file : files) text += file + L"\r\n";
    // FF FE is the UTF-16LE byte-order mark, followed by each unit low byte first.
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(c) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(c) >> 8));
    }
    return bytes;
}

std::optional<std::vector<std::wstring>> ParseInstalledList(const std::vector<std::uint8_t>& bytes) {
    // An odd byte count cannot be whole UTF-16 units, so it is rejected along with a missing mark.
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE || bytes.size() % 2 != 0) return std::nullopt;
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L"\r\n", start);
        // A last line without CR LF rejects the whole list rather than keeping the lines before
        // it. Bytes holding only the mark give no lines and fail the header check below.
        if (end == std::wstring::npos) return std::nullopt;  // cut short: not the whole list
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.empty() || lines.front() != kInstalledListHeader) return std::nullopt;
    std::vector<std::wstring> paths;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (IsPathInsideFolder(lines[i])) paths.push_back(lines[i]);
    return paths;
}

InstalledEntries SplitInstalledEntries(const std::vector<std::wstring>& paths) {
    InstalledEntries entries;
    // path.back() is always defined here, because every entry that passed IsPathInsideFolder is
    // non-empty.
    for (const std::wstring& path : paths) (path.back() == L'\\' ? entries.folders : entries.files).push_back(path);
    // The sort is stable, so folders of equal depth keep their list order. For example, "a\" and
    // "a\b\" become "a\b\" then "a\".
    std::stable_sort(entries.folders.begin(), entries.folders.end(),
                     [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
    return entries;
}

}  // namespace lirvo::payload
