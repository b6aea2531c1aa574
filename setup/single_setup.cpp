#include "setup/single_setup.h"

#include <windows.h>

#include <string>

#include "platform/program_text.h"
#include "runtime/form.h"
#include "setup/setup_options.h"

namespace lirvo::setup {
namespace {

// In the global namespace: the lock is the machine's, not the session's.
constexpr wchar_t kLockName[] = L"Global\\Lirvo.PdfReader.Setup";

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindSetupWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId() || !::IsWindowVisible(window)) return TRUE;
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (std::wstring_view(name) != runtime::kFormClassName) return TRUE;
    std::wstring title(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    if (title != search.title) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

SingleSetup::SingleSetup() {
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kLockName);
    // Another setup holds it, or (no rights to the global name) another
    // setup of a different user made it: either way this one is second.
    first_ = mutex && ::GetLastError() != ERROR_ALREADY_EXISTS;
    // Only the first keeps the name alive: a setup that gives way must not
    // hold it for a third after the first has gone.
    if (first_)
        mutex_ = mutex;
    else if (mutex)
        ::CloseHandle(mutex);
}

SingleSetup::~SingleSetup() {
    if (mutex_) ::CloseHandle(static_cast<HANDLE>(mutex_));
}

bool SingleSetup::ShowRunningSetup() {
    Search search{WideFromProgramText(std::string(kProductName) + " 安装")};
    // Two setups started together: the first may not have shown its window yet.
    for (int attempt = 0; attempt < 50 && !search.found; ++attempt) {
        ::EnumWindows(FindSetupWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    if (!search.found) return false;
    if (::IsIconic(search.found)) ::ShowWindow(search.found, SW_RESTORE);
    ::SetForegroundWindow(search.found);
    return true;
}

}  // namespace lirvo::setup
