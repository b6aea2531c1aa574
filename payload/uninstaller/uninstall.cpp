#include "payload/uninstaller/uninstall.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <sddl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "payload/association_record.h"
#include "payload/association_store.h"
#include "payload/installed_files.h"
#include "payload/payload_files.h"
#include "platform/com_apartment.h"
#include "platform/com_ptr.h"
#include "platform/registry_key.h"
#include "platform/unique_handle.h"

namespace lirvo::payload {
namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> ShellFolder(int csidl) {
    std::array<wchar_t, MAX_PATH> path{};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path.data()))) return std::nullopt;
    std::wstring folder = path.data();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

// Where a shortcut file leads, or nothing when it is no readable shortcut.
std::optional<std::wstring> ShortcutTarget(const std::wstring& link) {
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(shellLink.Put()))) ||
        !shellLink)
        return std::nullopt;
    ComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) || !file)
        return std::nullopt;
    if (FAILED(file->Load(link.c_str(), STGM_READ))) return std::nullopt;
    // The item list names the target in UTF-16 on every system; the raw path
    // of the link's location block may be kept in the system's ANSI code
    // page, where a folder such as "LirvoPDF阅读器" reads "LirvoPDF???" under
    // code page 1252 and would never match.
    ITEMIDLIST* items = nullptr;
    if (SUCCEEDED(shellLink->GetIDList(&items)) && items) {
        std::array<wchar_t, MAX_PATH> path{};
        const bool found = ::SHGetPathFromIDListW(items, path.data()) != FALSE;
        ::CoTaskMemFree(items);
        if (found && path[0]) return std::wstring(path.data());
    }
    std::array<wchar_t, MAX_PATH * 4> target{};
    if (FAILED(shellLink->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH)))
        return std::nullopt;
    return std::wstring(target.data());
}

void RemoveShortcutTo(const std::wstring& link, const std::wstring& target) {
    const auto leadsTo = ShortcutTarget(link);
    if (leadsTo && SamePath(*leadsTo, target)) ::DeleteFileW(link.c_str());
}

// Every place a setup has put the shortcuts: every user's desktop and
// Programs folder (an installation with administrator rights), the running
// user's (one without), and the user's Start Menu itself, where earlier
// setups put the group. Each goes only while it leads to this installation.
void RemoveShortcuts(const std::wstring& folder) {
    const std::wstring reader = folder + std::wstring(kReader.wideName);
    const std::wstring uninstaller = folder + std::wstring(kUninstaller.wideName);
    for (const int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY})
        if (const auto desktop = ShellFolder(csidl)) RemoveShortcutTo(*desktop + std::wstring(kShortcutName), reader);
    for (const int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, CSIDL_STARTMENU}) {
        const auto programs = ShellFolder(csidl);
        if (!programs) continue;
        const std::wstring group = *programs + std::wstring(kProductName) + L"\\";
        RemoveShortcutTo(group + std::wstring(kShortcutName), reader);
        RemoveShortcutTo(group + std::wstring(kUninstallShortcutName), uninstaller);
        ::RemoveDirectoryW(group.c_str());  // only succeeds when nothing else is in it
    }
}

// The association and the registration in one hive (association_record.h):
// what this installation's copy still holds goes back to what the record
// says stood there, and only while the verbs on ".pdf" start this copy;
// what another program or another copy holds stays.
void RemoveAssociation(HKEY hive, const std::wstring& folder) {
    const std::wstring reader = folder + std::wstring(kReader.wideName);
    const ReaderCopyTest isThisCopy = [&](std::wstring_view program) {
        return SamePath(std::wstring(program), reader);
    };
    UnregisterReader(hive, isThisCopy);
    const Restoration restoration = RestorationFor(ReadAssociation(hive), ReadRecord(hive), isThisCopy);
    ApplyRestoration(hive, restoration);
    if (restoration.dropRecord) DropRecord(hive);
    RemoveProductKeyIfEmpty(hive);
}

// Why `path` cannot be deleted now, or ERROR_SUCCESS when it can (or is
// not there). Asks the file system the question a deletion asks: the file is
// opened for deletion and marked to go on close, which fails for a running
// program's image, a loaded library and a file open without
// FILE_SHARE_DELETE, and the mark is taken back before the handle closes.
DWORD DeletionBlocker(const std::wstring& path) {
    const UniqueHandle file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    // The removal clears a read-only attribute before it deletes; the probe
    // must not take that attribute for a file in use.
    FILE_BASIC_INFO kept{};
    if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &kept, sizeof(kept))) return ::GetLastError();
    const bool readOnly = (kept.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        FILE_BASIC_INFO writable{};  // zero times: left as they are
        writable.FileAttributes = kept.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
        if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // 0 keeps them as they are
        if (!::SetFileInformationByHandle(file.Get(), FileBasicInfo, &writable, sizeof(writable)))
            return ::GetLastError();
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    DWORD blocker = ERROR_SUCCESS;
    if (::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition))) {
        disposition.DeleteFile = FALSE;
        if (!::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)))
            blocker = ::GetLastError();
    } else {
        blocker = ::GetLastError();
    }
    if (readOnly) {
        FILE_BASIC_INFO attributes{};
        attributes.FileAttributes = kept.FileAttributes;
        ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &attributes, sizeof(attributes));
    }
    return blocker;
}

// ERROR_SUCCESS once `path` is gone (or was never there), else why not.
DWORD RemoveFile(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return ERROR_SUCCESS;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileW(path.c_str())) return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::wstring& path) {
    const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    // A list of a whole installation's names is far below this.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > 16 * 1024 * 1024) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    return bytes;
}

// What the installation wrote, from the list its setup left; an
// installation made before there were lists is the fixed set of files.
InstalledEntries WhatWasInstalled(const std::wstring& folder) {
    if (const auto bytes = ReadSmallFile(folder + std::wstring(kInstalledListName)))
        if (const auto paths = ParseInstalledList(*bytes)) return SplitInstalledEntries(*paths);
    InstalledEntries fixed;
    for (const PayloadFile& file : kPayloadFiles) fixed.files.emplace_back(file.wideName);
    return fixed;
}

// Every file of the installation but the uninstaller, which is still
// running and goes after it has ended.
template <typename Visit>
void ForEachRemovableFile(const std::wstring& folder, const InstalledEntries& installed, Visit visit) {
    for (const std::wstring& file : installed.files)
        if (file != kUninstaller.wideName) visit(folder + file);
}

}  // namespace

std::vector<HeldFile> FilesInUse(const std::wstring& folder) {
    std::vector<HeldFile> held;
    ForEachRemovableFile(folder, WhatWasInstalled(folder), [&](const std::wstring& path) {
        if (const DWORD error = DeletionBlocker(path); error != ERROR_SUCCESS) held.push_back({path, error});
    });
    return held;
}

UninstallResult Uninstall(const std::wstring& folder) {
    const ComApartment com;  // for the shortcut object
    UninstallResult result;
    const InstalledEntries installed = WhatWasInstalled(folder);
    ForEachRemovableFile(folder, installed, [&](const std::wstring& path) {
        if (const DWORD error = RemoveFile(path); error != ERROR_SUCCESS) result.leftOver.push_back({path, error});
    });
    // With files left over, the shortcuts, the association, the list and
    // this program stay, so that the user can run the uninstaller again once
    // they are free.
    if (!result.leftOver.empty()) return result;
    // Sub-folders go once empty, deepest first; what the user put in one keeps it.
    for (const std::wstring& sub : installed.folders) ::RemoveDirectoryW((folder + sub).c_str());
    RemoveFile(folder + std::wstring(kInstalledListName));
    // Setups with administrator rights wrote the machine's classes; one
    // without, or an earlier one whose writes to HKEY_CLASSES_ROOT landed in
    // the user's own classes, the user's.
    for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RemoveAssociation(hive, folder);
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    RemoveShortcuts(folder);
    return result;
}

std::wstring CleanUpFolderPrefix() {
    std::array<wchar_t, MAX_PATH + 1> windows{};
    const UINT length = ::GetSystemWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size()));
    if (length == 0 || length >= windows.size()) return {};
    std::wstring prefix(windows.data(), length);
    if (prefix.back() != L'\\') prefix += L'\\';
    return prefix + L"Temp\\LirvoUninstall-";
}

namespace {

std::optional<std::wstring> MakeCleanUpFolder() {
    const std::wstring prefix = CleanUpFolderPrefix();
    if (prefix.empty()) return std::nullopt;
    // Full control for the system and the administrators, nobody else, and
    // nothing inherited from the folder above.
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", SDDL_REVISION_1,
                                                              &made, nullptr))
        return std::nullopt;
    const std::unique_ptr<void, decltype(&::LocalFree)> descriptor(made, &::LocalFree);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.get(), FALSE};
    const std::wstring stem =
        prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring folder = stem + L"-" + std::to_wstring(attempt);
        // Only a folder made here and now: one that exists already was made
        // by someone else, who may have put something in it.
        if (::CreateDirectoryW(folder.c_str(), &attributes)) return folder + L"\\";
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool RemoveAfterExit(const std::wstring& program, const std::wstring& folder) {
    // Not the user's temporary folder: the copy runs with the uninstaller's
    // administrator rights, and the user (or anything running as the user)
    // could plant a library or a program of the same name beside it there.
    const std::optional<std::wstring> cleanUpFolder = MakeCleanUpFolder();
    if (!cleanUpFolder) return false;
    const std::wstring copy = *cleanUpFolder + std::wstring(kUninstaller.wideName);
    if (!::CopyFileW(program.c_str(), copy.c_str(), TRUE)) {
        ::RemoveDirectoryW(cleanUpFolder->c_str());
        return false;
    }

    HANDLE duplicate = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &duplicate,
                           SYNCHRONIZE, TRUE, 0))
        return false;
    const UniqueHandle self(duplicate);
    // No trailing backslash inside the quotes: the argument parser would
    // read it as an escaped quote.
    std::wstring bareFolder = folder;
    while (!bareFolder.empty() && bareFolder.back() == L'\\') bareFolder.pop_back();
    std::wstring commandLine = L"\"" + copy + L"\" /finish " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(self.Get())) + L" \"" + bareFolder + L"\"";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          cleanUpFolder->c_str(), &startup, &process)) {
        ::DeleteFileW(copy.c_str());
        ::RemoveDirectoryW(cleanUpFolder->c_str());
        return false;
    }
    const UniqueHandle thread(process.hThread), child(process.hProcess);
    return true;
}

void FinishRemoval(UniqueHandle process, const std::wstring& program, const std::wstring& folder) {
    // However long: the uninstaller's last message stays open until the
    // user answers it, and its file cannot go before.
    ::WaitForSingleObject(process.Get(), INFINITE);
    process.Reset();
    const std::wstring uninstaller = folder + L"\\" + std::wstring(kUninstaller.wideName);
    // The system may hold the image a moment after the process has ended.
    for (int attempt = 0; attempt < 50 && RemoveFile(uninstaller) != ERROR_SUCCESS; ++attempt) ::Sleep(100);
    ::RemoveDirectoryW(folder.c_str());  // only succeeds when nothing else is in it
    // This copy cannot delete itself while it runs: it goes at the next
    // start of Windows, and its folder after it.
    ::MoveFileExW(program.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const std::size_t slash = program.find_last_of(L'\\');
    if (slash != std::wstring::npos && program.compare(0, CleanUpFolderPrefix().size(), CleanUpFolderPrefix()) == 0)
        ::MoveFileExW(program.substr(0, slash).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace lirvo::payload
