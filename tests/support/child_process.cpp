#include "tests/support/child_process.h"

namespace lirvo::testing {

std::optional<ChildProcess> StartChildTest(const std::string& test, const char* variable) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Test names are ASCII.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + std::wstring(test.begin(), test.end());
    ::SetEnvironmentVariableA(variable, "1");
    ::SetEnvironmentVariableA(kMustRunVariable, "1");
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    // A prefix that Wine is still setting up, on a loaded machine, can turn
    // a start down once; the child is this very program, so a second try
    // tests the same thing.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) ::Sleep(500);
        started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &info);
    }
    ::SetEnvironmentVariableA(variable, nullptr);
    ::SetEnvironmentVariableA(kMustRunVariable, nullptr);
    if (!started) return std::nullopt;
    return ChildProcess{UniqueHandle(info.hProcess), UniqueHandle(info.hThread), info.dwThreadId};
}

bool IsChildRun(const char* variable) { return ::GetEnvironmentVariableA(variable, nullptr, 0) != 0; }

std::optional<DWORD> WaitForExit(const ChildProcess& child, DWORD milliseconds) {
    if (::WaitForSingleObject(child.process.Get(), milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD exitCode = 0;
    ::GetExitCodeProcess(child.process.Get(), &exitCode);
    return exitCode;
}

}  // namespace lirvo::testing
