// A library planted beside a program under a system library's name, as a
// web page could save one into Downloads beside setup.exe. It does nothing
// but leave a mark when something loads it: "<its own path>.loaded", with
// the path of the program that loaded it.

#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    std::wstring path(MAX_PATH * 4, L'\0');
    path.resize(::GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size())));
    std::wstring program(MAX_PATH * 4, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const HANDLE mark = ::CreateFileW((path + L".loaded").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) {
        program += L"\r\n";
        DWORD written = 0;
        ::WriteFile(mark, program.data(), static_cast<DWORD>(program.size() * sizeof(wchar_t)), &written, nullptr);
        ::CloseHandle(mark);
    }
    // Refused, so that the program goes on with the system's own copy where
    // it can: the mark is what the test reads.
    return FALSE;
}
