// A small program that the process tests start. It records how it was
// started (its command line, in UTF-8, and the show command it was given) in a file
// beside itself named after itself with ".ran" appended, then acts on its
// arguments: "terminate N" ends it through TerminateSelf(N) (exit code 3 if
// that returned), "own-name" adds OwnFileName() to the record in UTF-8, "hold EVENT"
// waits up to 20 s for the named event and then writes "<itself>.done".

#include <windows.h>

#include <cstdlib>
#include <string>

#include "runtime/files.h"
#include "runtime/process.h"

namespace {

// The record is UTF-8, so that the tests read it back whatever the code
// page they run under.
std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(std::char_traits<char>::length(utf8.c_str()));
    return utf8;
}

}  // namespace

int main(int argc, char** argv) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOA startup{};
    ::GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

    std::string record = Utf8(::GetCommandLineW()) + "\n" + std::to_string(show) + "\n";
    const std::string action = argc > 1 ? argv[1] : "";
    if (action == "own-name") record += Utf8(lirvo::runtime::OwnFileName().c_str()) + "\n";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
    if (!lirvo::runtime::WriteFile(std::wstring(self) + L".ran", bytes)) return 2;

    if (action == "terminate" && argc > 2) {
        lirvo::runtime::TerminateSelf(std::atoi(argv[2]));
        return 3;
    }
    if (action == "hold" && argc > 2) {
        if (HANDLE event = ::OpenEventA(SYNCHRONIZE, FALSE, argv[2])) {
            ::WaitForSingleObject(event, 20000);
            ::CloseHandle(event);
        }
        if (!lirvo::runtime::WriteFile(std::wstring(self) + L".done", std::span<const std::uint8_t>{})) return 2;
    }
    return 0;
}
