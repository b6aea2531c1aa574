/*
 * Helpers that build an installation by hand and then run and watch its programs for tests.
 * ExtractPayload writes the embedded archive to disk, unpacks each entry with minizip and then
 * deletes the archive. RunningProgram owns the process and thread handles that Start fills in, and
 * its destructor kills a process that is still running. WaitForWindow and WaitForDialog enumerate
 * the top-level windows every 100 ms, up to 100 times, through CheckWindow. CheckWindow matches
 * the owning process, the class and visibility, and for dialogs also the text gathered by
 * DialogText.
 */
#include "tests/payload/installation.h"

#include <unzip.h>

#include <vector>

#include "platform/program_text.h"
#include "resources/setup_data.h"
#include "skin/core/file_io.h"

namespace lirvo::testing {

// The archive goes next to the extracted files as ins.zip and is removed again whether extraction
// succeeds or not.
bool ExtractPayload(const std::wstring& folder) {
    const std::wstring archivePath = folder + L"\\ins.zip";
    const auto payload = Payload();
    if (!WriteWholeFile(archivePath, ByteArray(payload.begin(), payload.end()))) return false;
    // The library opens by narrow name: the archive gets an ASCII one.
    unzFile archive = nullptr;
    {
        zlib_filefunc64_def files{};
        fill_fopen64_filefunc(&files);
        // The open hook casts the name back to a wide string and opens it with _wfopen for binary
        // reading, ignoring the mode argument, so the UTF-16 archivePath reaches the file system
        // intact.
        files.zopen64_file = [](voidpf, const void* name, int) -> voidpf {
            return ::_wfopen(static_cast<const wchar_t*>(name), L"rb");
        };
        archive = unzOpen2_64(archivePath.c_str(), &files);
    }
    if (!archive) return false;
    bool ok = true;
    // The loop runs while the previous entry succeeded and the status is UNZ_OK, so it ends at the
    // first failure or when no entry follows the last one.
    for (int status = unzGoToFirstFile(archive); ok && status == UNZ_OK; status = unzGoToNextFile(archive)) {
        char name[MAX_PATH] = {};
        unz_file_info info{};
        // Each entry's name arrives as narrow bytes and is widened with WideFromProgramText when
        // it becomes the output path.
        ok = unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) == UNZ_OK &&
             unzOpenCurrentFile(archive) == UNZ_OK;
        if (!ok) break;
        // The buffer is sized from the entry header's uncompressed size, and a read returning any
        // other count fails the whole extraction.
        ByteArray data(info.uncompressed_size);
        ok = unzReadCurrentFile(archive, data.data(), static_cast<unsigned>(data.size())) ==
                 static_cast<int>(data.size()) &&
             unzCloseCurrentFile(archive) == UNZ_OK && WriteWholeFile(folder + L"\\" + WideFromProgramText(name), data);
    }
    // The handle is closed and the archive file deleted on both success and failure before the
    // result is returned.
    unzClose(archive);
    ::DeleteFileW(archivePath.c_str());
    return ok;
}

std::wstring Wide(const std::string& programText) { return WideFromProgramText(programText); }

// A process that was never started owns no handles. For a started one, WaitForExit(0) returning -1
// means it is still running, so it is terminated with code 99 before both handles are closed.
RunningProgram::~RunningProgram() {
    if (!started) return;
    if (WaitForExit(0) == -1) ::TerminateProcess(process.hProcess, 99);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

long RunningProgram::WaitForExit(DWORD milliseconds) {
    // -1 covers a process that was never started, a timeout and a failed wait alike.
    if (!started || ::WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    return static_cast<long>(code);
}

void Start(RunningProgram& running, const std::wstring& program, const std::wstring& arguments, bool inheritHandles,
           DWORD flags) {
    // The program path is quoted as the first token so spaces in it survive. The line is built in
    // a writable string because CreateProcessW may modify the buffer it is given.
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // The braces set cb, the first member, to the structure's size and zero the rest.
    STARTUPINFOW startup{sizeof(startup)};
    running.started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, inheritHandles, flags,
                                       nullptr, nullptr, &startup, &running.process);
}

}  // namespace lirvo::testing

namespace lirvo::testing {
namespace {

// One search's criteria and result, passed to CheckWindow through lParam.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found = nullptr;
    // When set, a window must also show this text.
    const std::wstring_view* text = nullptr;
};

BOOL CALLBACK AddChildText(HWND child, LPARAM lParam) {
    auto* text = reinterpret_cast<std::wstring*>(lParam);
    *text += TextOf(child) + L"\n";
    return TRUE;
}

// Returning FALSE stops EnumWindows, so the first matching window is the one recorded in found.
BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    // A window is made visible once it is ready: a dialog after it has set
    // its texts, the reader after it has filled in its report.
    if (owner != search->processId || std::wstring(className) != search->className || !::IsWindowVisible(window))
        return TRUE;
    // The text test reads every child's text on each candidate, so it runs only after the cheaper
    // process, class and visibility tests pass.
    if (search->text && DialogText(window).find(*search->text) == std::wstring::npos) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND WaitForWindow(const RunningProgram& running, const wchar_t* className) {
    WindowSearch search{running.process.dwProcessId, className};
    // 100 attempts with a 100 ms sleep between them give about ten seconds.
    for (int attempt = 0; attempt < 100 && !search.found; ++attempt) {
        ::EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    return search.found;
}

HWND WaitForDialog(const RunningProgram& running, std::wstring_view text) {
    WindowSearch search{running.process.dwProcessId, L"#32770", nullptr, &text};
    for (int attempt = 0; attempt < 100 && !search.found; ++attempt) {
        ::EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    return search.found;
}

std::wstring TextOf(HWND window) {
    // One extra character leaves room for the terminator, and the resize keeps only the count
    // GetWindowTextW actually copied.
    std::wstring text(::GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(::GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return text;
}

std::wstring DialogText(HWND dialog) {
    std::wstring text;
    ::EnumChildWindows(dialog, AddChildText, reinterpret_cast<LPARAM>(&text));
    return text;
}

}  // namespace lirvo::testing
