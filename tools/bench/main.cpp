// Measures the setup program against floors taken side by side in the same
// run under the same Wine, and prints each figure as a ratio:
//   setup_bench SETUP_EXE FLOOR_EXE MEMORY_FLOOR_EXE [PART...]
// FLOOR_EXE is the bare program that does the setup window's visible start;
// MEMORY_FLOOR_EXE the design's own memory cost. PART names the parts to run
// (extraction, start-up, memory, transitions, paste, page-change, painting);
// all of them without. The exit code is 1 when a figure is over its bar.
// Absolute times are noise here; ratios are what to compare. Each figure is
// printed twice: as a table row for a person, and as one
// "bench NAME key=value ..." line for scripts.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/program_text.h"
#include "resources/builtin_skin_data.h"
#include "skin/core/toolkit.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

int main(int argc, char** argv) {
    using namespace lirvo;
    if (argc == 5 && std::string(argv[1]) == "--page-change-run") {
        bench::UseTempPathsOf(static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)));
        ToolkitStartup(BuiltinSkinData());
        const int code = bench::PageChangeRun(std::atoi(argv[2]), argv[3]);
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), code);  // its setup window's close would finish an installation
    }
    if (argc < 4) {
        std::printf("usage: setup_bench SETUP_EXE FLOOR_EXE MEMORY_FLOOR_EXE [PART...]\n");
        return 2;
    }
    const std::wstring setupExe = MakeWideText(argv[1]).ToWString();
    const std::wstring floorExe = MakeWideText(argv[2]).ToWString();
    const std::wstring memoryFloorExe = MakeWideText(argv[3]).ToWString();
    const std::vector<std::string> parts(argv + 4, argv + argc);
    const auto wanted = [&](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    ToolkitStartup(BuiltinSkinData());
    if (wanted("extraction")) bench::BenchExtraction();
    if (wanted("start-up")) bench::BenchStartup(setupExe, floorExe);
    if (wanted("memory")) bench::BenchMemoryAndSize(setupExe, memoryFloorExe);
    if (wanted("transitions")) bench::BenchTransitionFrames();
    if (wanted("paste")) bench::BenchPaste();
    if (wanted("page-change")) {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        bench::BenchPageChange(self);
    }
    if (wanted("painting")) bench::BenchPainting();
    std::fflush(stdout);
    // The windows left would end the process anyway; the code says how the
    // figures went.
    ::TerminateProcess(::GetCurrentProcess(), bench::AnyOver() ? 1 : 0);
    return 0;
}
