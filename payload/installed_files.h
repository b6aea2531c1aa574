#pragma once
// The list of what an installation wrote into its folder, kept in the folder
// beside the files ("卸载.lst"), so that the uninstaller removes exactly
// that: the files of whatever payload the setup carried, sub-folders
// included, and nothing the user put there. Setup writes it once the files
// are in, taking over what an earlier installation's list names that is
// still there; an uninstaller of any later version reads a list of this
// version. An installation without a list (made before there were lists)
// is the fixed set of kPayloadFiles.
//
// The file is UTF-16LE with a byte-order mark: a first line naming the
// format, then one path per line, relative to the folder, with "\" between
// levels and a trailing "\" for a folder, ended by CR LF. Free of system
// calls, so that it can be checked natively.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirvo::payload {

inline constexpr std::wstring_view kInstalledListName = L"卸载.lst";
inline constexpr std::wstring_view kInstalledListHeader = L"LirvoPDF阅读器 installed files 1";

// True for a path that stays inside the folder: relative, no drive, no empty,
// "." or ".." level, no character Windows forbids in a name. A list entry
// that is not is ignored, so a damaged or altered list cannot make the
// uninstaller delete anything outside the installation.
bool IsPathInsideFolder(std::wstring_view relative);

// The list's bytes for `paths`: the folders each path lies in first (each
// once), then the paths, in a stable order.
std::vector<std::uint8_t> FormatInstalledList(const std::vector<std::wstring>& paths);

// The paths of a list, in the order stored; nullopt when the bytes are not a
// list of this format. Entries that would leave the folder are dropped.
std::optional<std::vector<std::wstring>> ParseInstalledList(const std::vector<std::uint8_t>& bytes);

// Files (no trailing "\") and folders of a parsed list, folders deepest first,
// so that each is removed after what it holds.
struct InstalledEntries {
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};
InstalledEntries SplitInstalledEntries(const std::vector<std::wstring>& paths);

}  // namespace lirvo::payload
