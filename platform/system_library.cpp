#include "platform/system_library.h"

namespace lirvo {

bool RestrictLibrarySearchToSystem() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    // kernel32 is a known library, and already loaded in every process.
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto restrict = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(kernel ? ::GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr));
    // The current folder also leaves the older search, for any load that
    // still goes through it.
    ::SetDllDirectoryW(L"");
    return restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

std::wstring SystemLibraryPath(const wchar_t* name) {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (length == 0 || length >= folder.size()) return {};
    folder.resize(length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder + name;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    const std::wstring path = SystemLibraryPath(name);
    if (path.empty()) return nullptr;
    // With a full path, the altered search looks for the library's own
    // dependencies in System32 before anywhere else, also where the
    // restriction above is not available.
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace lirvo
