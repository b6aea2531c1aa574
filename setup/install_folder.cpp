/*
 * Decides whether a typed or picked install folder is acceptable, checking in a fixed order so
 * that the first problem found is the one reported: empty, not a drive path, the drive root,
 * inside the Windows folder, then each backslash-separated level for forbidden characters and bad
 * names, and last the overall length. The message function turns that problem into text that
 * quotes the folder as typed.
 */
#include "setup/install_folder.h"

#include <algorithm>
#include <vector>

#include "runtime/archive_paths.h"
#include "setup/setup_options.h"

namespace lirvo::setup {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// "/" would be taken for a separator, and the folder then written into the
// association and the shortcuts with it.
bool IsForbidden(wchar_t c) { return c == L'/' || runtime::IsForbiddenNameCharacter(c); }

}  // namespace

// Trailing backslashes are stripped from both, so "C:\Windows\" and "c:\windows" compare equal;
// the test after the prefix keeps "C:\WindowsApps" from counting as inside "C:\Windows", since its
// next character is 'A', not a backslash.
bool IsSameFolderOrInside(std::wstring_view folder, std::wstring_view outer) {
    while (folder.ends_with(L'\\')) folder.remove_suffix(1);
    while (outer.ends_with(L'\\')) outer.remove_suffix(1);
    if (outer.empty() || folder.size() < outer.size()) return false;
    if (!std::equal(outer.begin(), outer.end(), folder.begin(),
                    [](wchar_t x, wchar_t y) { return AsciiUpper(x) == AsciiUpper(y); }))
        return false;
    return folder.size() == outer.size() || folder[outer.size()] == L'\\';
}

std::wstring WithTrailingBackslash(std::wstring folder) { return runtime::WithTrailingBackslash(std::move(folder)); }

std::wstring InstallFolderInside(const std::wstring& picked) {
    return WithTrailingBackslash(picked) + std::wstring(kProductNameW) + L"\\";
}

FolderProblem CheckInstallFolder(std::wstring_view folder, std::wstring_view windowsFolder) {
    std::wstring_view bare = folder;
    if (bare.ends_with(L'\\')) bare.remove_suffix(1);
    if (bare.empty()) return FolderProblem::Empty;
    // Only one trailing backslash was dropped, so "C:" and "C:\" both pass here and are refused as
    // DriveRoot below; a UNC path fails on its first character and "D:x" on its third.
    if (bare.size() < 2 || !IsAsciiLetter(bare[0]) || bare[1] != L':' || (bare.size() > 2 && bare[2] != L'\\'))
        return FolderProblem::NotAbsolute;
    if (bare.size() <= 3) return FolderProblem::DriveRoot;
    // Nothing of the system's: on 64-bit Windows a 32-bit program's writes to
    // System32 land in SysWOW64, while the association would name System32.
    if (IsSameFolderOrInside(bare, windowsFolder)) return FolderProblem::WindowsFolder;

    // The levels start after "X:\"; two backslashes in a row leave an empty level between them,
    // which the loop below refuses as BadName.
    const std::wstring_view rest = bare.substr(3);
    if (!runtime::SurrogatesArePaired(rest)) return FolderProblem::ForbiddenCharacter;
    std::vector<std::wstring_view> levels;
    std::size_t start = 0;
    for (std::size_t offset = 0; offset < rest.size(); ++offset) {
        if (IsForbidden(rest[offset])) return FolderProblem::ForbiddenCharacter;
        if (rest[offset] != L'\\') continue;
        levels.push_back(rest.substr(start, offset - start));
        start = offset + 1;
    }
    // The text after the last backslash is a level too; since only one trailing backslash was
    // stripped, it is empty only when the folder ended in two.
    levels.push_back(rest.substr(start));
    for (std::wstring_view level : levels) {
        // Windows drops a trailing dot or space, so "a." would be a different folder.
        if (level.empty() || level.back() == L'.' || level.back() == L' ' || runtime::IsReservedDeviceName(level))
            return FolderProblem::BadName;
    }
    // Measured on the folder as given, trailing backslash included, and tested last, so a folder
    // that is both too long and badly named is reported as BadName.
    if (folder.size() > kMaxInstallFolderLength) return FolderProblem::TooLong;
    return FolderProblem::None;
}

std::wstring FolderProblemMessage(FolderProblem problem, std::wstring_view folder) {
    // The folder is shown between curly quotation marks, exactly as typed.
    const std::wstring shown = L"“" + std::wstring(folder) + L"”";
    switch (problem) {
    case FolderProblem::None:
        return {};
    case FolderProblem::Empty:
        return L"没有填写安装目录。请输入或选择一个文件夹，例如 C:\\Program Files\\LirvoPDF阅读器\\。";
    case FolderProblem::NotAbsolute:
        return shown + L"不是以盘符开头的完整路径。请输入完整的文件夹路径，例如 D:\\LirvoPDF阅读器\\。";
    // The suggestion reuses the folder's first three characters, so "E:\" leads to an example
    // under "E:\".
    case FolderProblem::DriveRoot:
        return L"不能直接安装到磁盘根目录" + shown + L"。请在其中选择或新建一个文件夹，例如 " +
               std::wstring(folder.substr(0, 3)) + L"LirvoPDF阅读器\\。";
    case FolderProblem::WindowsFolder:
        return L"不能安装到 Windows 系统文件夹或其中的文件夹" + shown + L"。请选择其他文件夹。";
    case FolderProblem::ForbiddenCharacter:
        return L"安装目录" + shown + L"中含有文件名不允许的字符（< > : \" / | ? * 等）。请去掉这些字符后再试。";
    case FolderProblem::BadName:
        return L"安装目录" + shown +
               L"中有无效的文件夹名称（空名称、以点或空格结尾，或 CON、NUL 等保留名称）。请修改安装目录。";
    case FolderProblem::TooLong:
        return L"安装目录" + shown + L"太长。请选择一个较短的路径。";
    }
    // Reached only for a value outside the enumerators, which gets no message, as None does.
    return {};
}

}  // namespace lirvo::setup
