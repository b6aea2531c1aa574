// memory: the setup process's peak working set over the whole walk of its
// pages, less the design's own cost (the memory floor program: GDI+ started,
// the layered window zoomed in, the system's folder dialog opened); and
// weight: setup.exe less its embedded data.

#include <windows.h>

#include <string>
#include <vector>

#include "resources/builtin_skin_data.h"
#include "resources/setup_data.h"
#include "skin/core/toolkit.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {
namespace {

constexpr wchar_t kSetupTitle[] = L"LirvoPDF阅读器 安装";

// The setup program's own weight, without the data it carries, for each
// instruction set (the static check setup_keeps_its_weight holds the same
// bars): 64-bit code and its tables take more bytes for the same program.
constexpr double kWeightBar = sizeof(void*) == 8 ? 348560 : 327680;

// Clicks inside a window the way the mouse would, through its queue.
void PostClick(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
}

HWND AwaitWindow(const std::function<HWND()>& find, int milliseconds) {
    HWND found = nullptr;
    for (int waited = 0; waited < milliseconds && !found; waited += 10) {
        found = find();
        if (!found) ::Sleep(10);
    }
    return found;
}

HWND FindDialog(DWORD processId) { return FindProcessWindow(processId, "#32770", true); }

// The toggle is on the selection and finish pages only: a click on it shows
// the panel there and nowhere else, which tells the pages apart from outside.
// The click is posted: where no toggle is, a press starts dragging the
// window, and the drag only ends on the release that follows in the queue.
bool ToggleShowsPanel(HWND window, HWND panel) {
    PostClick(window, 50, 372);
    for (int i = 0; i < 100; ++i) {
        if (::IsWindowVisible(panel)) {
            PostClick(window, 50, 372);  // and off again
            for (int j = 0; j < 100 && ::IsWindowVisible(panel); ++j) ::Sleep(10);
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

// Opens the folder dialog by a click, lets it settle, cancels it; the
// dialog runs its own loop inside the click's handler.
void OpenAndCancelDialog(const Child& child, HWND owner, const std::function<void()>& open, const char* who) {
    open();
    const HWND dialog = AwaitWindow([&] { return FindDialog(child.Id()); }, 10000);
    if (!dialog) Fail(std::string("memory: ") + who + "'s folder dialog did not come");
    ::Sleep(500);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 500 && ::IsWindow(dialog); ++i) ::Sleep(10);
    if (::IsWindow(dialog)) Fail(std::string("memory: ") + who + "'s folder dialog did not close");
    (void)owner;
}

// The setup program walked through every page: welcome, selection with its
// folder dialog opened and cancelled, install, finish. Each page is proved:
// the custom-install toggle, there only on the selection and finish pages,
// must show its panel.
double SetupPeak(const std::wstring& setupExe) {
    const Child setup(setupExe, "");
    const HWND window = AwaitWindow(
        [&] {
            const HWND found = FindProcessWindow(setup.Id(), nullptr, true, kSetupTitle);
            return found;
        },
        10000);
    const HWND panel = AwaitWindow([&] { return FindProcessWindow(setup.Id(), kWindowClassName, false); }, 10000);
    if (!window || !panel) Fail("the setup window did not come up for the memory walk");
    ::Sleep(1000);  // the zoom and the install button's fade
    PostClick(window, 300, 320);  // install: the selection page
    ::Sleep(500);
    if (!ToggleShowsPanel(window, panel)) Fail("memory walk: the selection page did not come");
    OpenAndCancelDialog(setup, window, [&] { PostClick(window, 505, 186); }, "the setup program");
    ::Sleep(300);
    PostClick(window, 430, 359);  // next: installs, then the progress runs to the finish page
    bool finished = false;
    for (int i = 0; i < 60 && !finished; ++i) {
        ::Sleep(500);
        finished = ToggleShowsPanel(window, panel);
    }
    if (!finished) Fail("memory walk: the finish page did not come");
    return setup.PeakWorkingSetMB();
}

// The design's own cost: the memory floor zoomed in, then its folder dialog.
double DesignPeak(const std::wstring& floorExe) {
    const std::string trace = TempPath("design", 0, ".txt");
    const Child floor(floorExe, trace);
    const HWND window = AwaitWindow([&] { return FindProcessWindow(floor.Id(), "LirvoBenchFloor", true); }, 10000);
    if (!window) Fail("memory: the floor's window did not come");
    ::Sleep(1000);
    OpenAndCancelDialog(floor, window, [&] { ::PostMessageW(window, WM_APP, 0, 0); }, "the floor");
    const double peak = floor.PeakWorkingSetMB();
    ::DeleteFileA(trace.c_str());
    return peak;
}

}  // namespace

void BenchMemoryAndSize(const std::wstring& setupExe, const std::wstring& memoryFloorExe) {
    Pairs memory;
    Alternate(
        memory, kPairs, [&](int) { return SetupPeak(setupExe); }, [&](int) { return DesignPeak(memoryFloorExe); });
    Report({"memory", "MB",
            "peak working set over welcome, selection and its folder dialog, install and finish, less the design's: "
            "GDI+, the window zoomed in, the folder dialog",
            10.0, &memory, 0, 0, true});

    std::size_t embedded = 0;
    for (const auto data : {SkinData(), WelcomeImage(), SelectionImage(), InstallImage(), FinishImage(), Payload(),
                            BuiltinSkinData()})
        embedded += data.size();
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    ::GetFileAttributesExW(setupExe.c_str(), GetFileExInfoStandard, &attributes);
    const double file = attributes.nFileSizeLow;
    const bool within = file - embedded <= kWeightBar;
    std::printf("%-19s setup.exe %.0f bytes, embedded data %zu bytes, the program's own weight %.0f bytes, bar %.0f: %s\n",
                "weight", file, embedded, file - embedded, kWeightBar, within ? "within" : "over");
    std::printf("bench weight program=%.0f floor=0 bar=%.0f unit=bytes verdict=%s\n", file - embedded, kWeightBar,
                within ? "within" : "over");
    if (!within) NoteOver();
}

}  // namespace lirvo::bench
