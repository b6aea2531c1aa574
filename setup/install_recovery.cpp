/*
 * Keeps the installation journal as one REG_MULTI_SZ value under HKEY_LOCAL_MACHINE and replays it
 * on the next run. SaveJournal turns the journal's lines into a double-terminated list, and
 * LoadJournal reads it back through MultiString and ParseJournal. RecoverUnfinishedInstallation
 * loads the journal, carries out its recovery steps with CarryOutRecovery, and removes the journal
 * only when every step succeeded. Whatever could not be set right is returned as LeftBehind
 * entries for RecoveryMessage to describe, and it stays in the journal so the next run tries
 * again.
 */
#include "setup/install_recovery.h"

#include <windows.h>

#include "platform/registry_key.h"
#include "runtime/files.h"

namespace lirvo::setup {
namespace {

constexpr wchar_t kJournalValue[] = L"Journal";

// Splits a multi-string at each zero unit, and the first empty string ends it: "a\0bc\0\0x" gives
// {"a", "bc"}.
std::vector<std::wstring> MultiString(const std::vector<wchar_t>& units) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t unit : units) {
        if (unit != L'\0') {
            line += unit;
            continue;
        }
        if (line.empty()) break;  // the empty string that ends the list
        lines.push_back(std::move(line));
        line.clear();
    }
    // Keeps a last string whose terminator is missing.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Deleted now, or when the system next starts for a file a running program
// still holds (an old library of a reader left open): either way it goes.
bool DeleteOrScheduled(const std::wstring& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileW(path.c_str())) return true;
    // A file that is already gone counts as deleted. Any other error is set again so the caller's
    // GetLastError still reports it.
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;
    ::SetLastError(error);
    return false;
}

}  // namespace

// Each line is followed by a zero, then one more zero ends the list: lines "a" and "bc" give 6
// units, so 12 bytes are written.
bool SaveJournal(const InstallJournal& journal) {
    std::vector<wchar_t> units;
    for (const std::wstring& line : JournalLines(journal)) {
        units.insert(units.end(), line.begin(), line.end());
        units.push_back(L'\0');
    }
    units.push_back(L'\0');
    RegistryKey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kJournalKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    if (::RegSetValueExW(key.Get(), kJournalValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(units.data()),
                         static_cast<DWORD>(units.size() * sizeof(wchar_t))) != ERROR_SUCCESS)
        return false;
    // A power cut must not take the note of a change that is about to be made.
    return ::RegFlushKey(key.Get()) == ERROR_SUCCESS;
}

std::optional<InstallJournal> LoadJournal() {
    const RegistryKey key(HKEY_LOCAL_MACHINE, kJournalKey, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key.Get(), kJournalValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        return std::nullopt;
    // Two zero units beyond the reported size mean that a value stored without its terminators
    // still ends the list for MultiString.
    std::vector<wchar_t> units(size / sizeof(wchar_t) + 2, L'\0');
    DWORD room = static_cast<DWORD>(units.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), kJournalValue, nullptr, &type, reinterpret_cast<BYTE*>(units.data()), &room) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Fails if the value changed size between the two queries.
    return ParseJournal(MultiString(units));
}

void RemoveJournal() {
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kJournalKey);
    // If the key is still there after the delete, the parent is left alone.
    if (const RegistryKey key(HKEY_LOCAL_MACHINE, kJournalKey, KEY_QUERY_VALUE); key) return;
    if (RegistryKey(HKEY_LOCAL_MACHINE, L"Software\\LirvoPDF阅读器", KEY_READ).IsEmpty())
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\LirvoPDF阅读器");
}

std::vector<LeftBehind> CarryOutRecovery(const InstallJournal& journal) {
    std::vector<LeftBehind> left;
    // RecoverySteps is given PathExists to decide which steps still apply.
    for (const RecoveryStep& step : RecoverySteps(journal, runtime::PathExists)) {
        switch (step.kind) {
        case RecoveryStep::Kind::DeleteFile:
            if (!DeleteOrScheduled(step.path)) left.push_back({step.path, {}, ::GetLastError()});
            break;
        case RecoveryStep::Kind::MoveBack:
            // The file of before replaces whatever now holds its name. On failure it stays under
            // its temporary name, and its entry records both names.
            if (!::MoveFileExW(step.aside.c_str(), step.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                left.push_back({step.aside, step.path, ::GetLastError()});
            break;
        case RecoveryStep::Kind::RemoveEmptyFolder:
            if (!::RemoveDirectoryW(step.path.c_str())) {
                const DWORD error = ::GetLastError();
                // A folder that still holds other files, or is already gone, is not a failure.
                if (error != ERROR_DIR_NOT_EMPTY && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                    left.push_back({step.path, {}, error});
            }
            break;
        }
    }
    return left;
}

RecoveryResult RecoverUnfinishedInstallation() {
    RecoveryResult result;
    const std::optional<InstallJournal> journal = LoadJournal();
    if (!journal) {
        // A journal this program cannot read is no use to anyone.
        if (const RegistryKey key(HKEY_LOCAL_MACHINE, kJournalKey, KEY_QUERY_VALUE); key) RemoveJournal();
        return result;
    }
    result.found = true;
    result.folder = journal->folder;
    result.keptInstallation = journal->phase == InstallJournal::Phase::Installed;
    result.leftBehind = CarryOutRecovery(*journal);
    // Something left behind keeps the journal, so the next run retries it.
    if (result.leftBehind.empty()) RemoveJournal();
    return result;
}

std::wstring RecoveryMessage(const RecoveryResult& result) {
    if (result.leftBehind.empty()) return {};
    return L"上次安装到“" + result.folder + L"”时被中断，以下内容未能恢复原状：" + LeftBehindLines(result.leftBehind) +
           L"\r\n\r\n安装程序下次启动时会再试一次。";
}

}  // namespace lirvo::setup
