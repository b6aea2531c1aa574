/*
 * Creates a new, uniquely named folder under the temporary path and deletes it recursively when
 * the TempFolder is destroyed. RemoveTree handles single files as well as folders.
 */
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace lirvo::testing {

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // Shared by every TempFolder in the process; a name left over by an earlier process with the
    // same id is skipped and the next number tried, while any other error throws.
    static unsigned counter = 0;
    for (;;) {
        path_ = std::wstring(base) + L"lirvo-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        if (::CreateDirectoryW(path_.c_str(), nullptr)) return;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + Utf8(path_));
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void RemoveTree(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Skipping "." and ".." stops the recursion from reaching the folder itself or its
            // parent.
            if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(path.c_str());
}

}  // namespace lirvo::testing
