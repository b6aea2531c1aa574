#pragma once
// The rules for the folder a user types or picks on the selection page. The
// folder is written into with administrator rights and ends up in the .pdf
// open command and the shortcuts, so only a plain absolute folder on a drive
// is taken: anything else is refused with a message before anything is
// written. The folder is UTF-16 from the box or the dialog to the system, so
// any name Windows can hold is taken, whatever the system's code page. Free
// of system calls: the Windows folder is handed in.

#include <cstdint>
#include <string>
#include <string_view>

namespace lirvo::setup {

enum class FolderProblem {
    None,
    Empty,              // nothing typed
    NotAbsolute,        // no "X:\" at the start: relative, "\x", "D:x", a UNC path
    DriveRoot,          // "X:\" itself
    WindowsFolder,      // the Windows folder or anything below it
    ForbiddenCharacter, // a character Windows does not allow in a name, or half of a surrogate pair
    BadName,            // an empty level ("\\"), a reserved device name, a name ending in a dot or space
    TooLong,            // the reader's files would not fit in the system's path limit
};

// The folder as the installation uses it: with one backslash appended when
// it lacks one.
std::wstring WithTrailingBackslash(std::wstring folder);

// The install folder for a folder picked in the folder dialog: the product's
// own folder inside it ("D:\" gives "D:\LirvoPDF阅读器\", "D:\Tools" gives
// "D:\Tools\LirvoPDF阅读器\").
std::wstring InstallFolderInside(const std::wstring& picked);

// Checks a folder that already ends with a backslash (and is in its long
// form: a short name would pass for another folder). `windowsFolder` is the
// system's Windows folder, with or without its trailing backslash; letter
// case is ignored in comparing with it.
FolderProblem CheckInstallFolder(std::wstring_view folder, std::wstring_view windowsFolder);

// True when `folder` is `outer` or lies anywhere below it, both absolute;
// letter case is ignored for the Latin letters, as the file system ignores
// it. False when either is empty.
bool IsSameFolderOrInside(std::wstring_view folder, std::wstring_view outer);

// What to tell the user, in one or two sentences: what is wrong and what to
// do. `folder` is shown as typed.
std::wstring FolderProblemMessage(FolderProblem problem, std::wstring_view folder);

// The longest folder path accepted, in UTF-16 units: the reader's longest
// file name and the archive must still fit in the 259 a path may have.
inline constexpr std::size_t kMaxInstallFolderLength = 200;

}  // namespace lirvo::setup
