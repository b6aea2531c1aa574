#include "runtime/process.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/unique_handle.h"
#include "runtime/command_line.h"
#include "runtime/files.h"

namespace lirvo::runtime {
namespace {

// Show modes 1..6 and the show command each one names.
constexpr std::array<WORD, 6> kShowCommands = {
    SW_HIDE, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE, SW_MINIMIZE,
};

WORD ShowCommand(std::optional<std::int32_t> showMode) {
    if (!showMode) return SW_SHOWNORMAL;
    return kShowCommands[static_cast<std::size_t>(std::clamp(*showMode, 1, 6) - 1)];
}

}  // namespace

// The start-up record that programs started by the runtime receive: 68 bytes
// in a 32-bit program; it holds pointers and handles, so it is wider in a
// 64-bit build.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOW) == 68, "STARTUPINFOW of a 32-bit program is 68 bytes");

bool RunProgram(std::wstring_view commandLine, bool wait, std::optional<std::int32_t> showMode) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = ShowCommand(showMode);

    // CreateProcessW may write into the command line, so it gets its own copy.
    const std::wstring command = QuoteProgramPath(commandLine, IsFile);
    std::vector<wchar_t> writable(command.begin(), command.end());
    writable.push_back(L'\0');

    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return false;
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    if (wait) {
        ::WaitForSingleObject(process.Get(), INFINITE);
    } else {
        ::WaitForInputIdle(process.Get(), 1000);
    }
    return true;
}

std::wstring OwnFileName() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            const std::wstring_view full(path.data(), length);
            const std::size_t slash = full.find_last_of(L'\\');
            return std::wstring(slash == std::wstring_view::npos ? full : full.substr(slash + 1));
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

void TerminateSelf(std::int32_t exitCode) {
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exitCode));
    // Not reached: a process that terminates itself does not come back.
    ::ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace lirvo::runtime
