// page-selection, installation and page-install: the setup window's page
// changes, watched frame by frame in this process, each run in a fresh
// setup window torn down after it; and the work behind them: the CPU time
// and the time in handlers up to the complete frame, and the frames of the
// prescribed fades that reached the screen.
//
// From the click on 立即安装 to the frame that shows the selection page
// complete: the background's cross-fade over and every control built and
// faded in. The click on 下一步 first installs the files into a new folder
// (so that a failure keeps the selection page), then changes the page: the
// two are timed apart, split at the first frame of the cross-fade.
//
// The floors do the same visible jobs with bare calls: the new page's
// picture decoded from the same file with the system's codec, a bare
// layered 600 x 392 window cross-faded to it in the same ten steps, then the
// part the new controls cover faded in over the same 51 ticks of a 2 ms
// timer, each tick pushing only that part; to the install page, the bar's
// part drawn and pushed. The installation's floor writes the archive out,
// inflates it and writes each file with its time. Both folders are checked.

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/program_text.h"
#include "resources/setup_data.h"
#include "runtime/files.h"
#include "setup/setup_application.h"
#include "skin/core/gdiplus_api.h"
#include "skin/window/frame_presented.h"
#include "skin/window/surface.h"
#include "tools/bench/extracted_files.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"
#include "tools/bench/setup_pages.h"

namespace lirvo::bench {
namespace {

constexpr int kCrossFadeSteps = 10;  // the setup window's background cross-fade
constexpr UINT kFadePeriod = 2;      // ms, as an image button's Create fades it in
constexpr int kFadeTicks = 51;       // 5 more alpha a tick

// What the page-change figures watch, told of every frame the process
// presents: the first frame of the setup window, once the click was
// handled, that shows the new page complete; the first frame without the
// old page; how many frames came before the new page's first control
// (the cross-fade's); which fade levels of one new control were shown.
struct PageWatch {
    bool armed = false;
    HWND window = nullptr;
    std::function<bool()> oldPageGone, newPageStarted, complete;
    const SkinControl* fading = nullptr;
    std::optional<double> goneAt, completeAt;
    double cpuAtGone = 0;
    int crossFadeFrames = 0;
    std::set<int> fadeLevels;
};
PageWatch pageWatch;

void WatchPage(HWND presented) {
    PageWatch& watch = pageWatch;
    if (!watch.armed || watch.completeAt || presented != watch.window) return;
    const double now = Now();
    if (!watch.goneAt && watch.oldPageGone()) {
        watch.goneAt = now;
        watch.cpuAtGone = ProcessCpu();
    }
    if (watch.goneAt && !watch.newPageStarted()) ++watch.crossFadeFrames;
    if (watch.fading && watch.fading->IsAttached())
        watch.fadeLevels.insert(watch.fading->IsFading() ? watch.fading->FadeAlpha() : 255);
    if (watch.complete()) watch.completeAt = now;
}

// The program's side of a page change: times and work from the click's
// release.
struct ProgramChange {
    double toGone = 0, toComplete = 0;  // ms from the release
    double cpuToGone = 0, cpuToComplete = 0;
    double handled = 0, busyToComplete = 0;
    int crossFadeFrames = 0, fadeLevels = 0;
};

// Presses at the point with sent messages, lets the pressed look's fade
// end, then releases and watches the frames up to the new page complete.
// The handler itself presents the cross-fade and the page as it builds it.
ProgramChange TimePageChange(HWND window, POINT at, PageWatch watch) {
    const LPARAM point = MAKELPARAM(at.x, at.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, point);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PumpFor(150);
    watch.armed = true;
    watch.window = window;
    pageWatch = std::move(watch);
    SetFramePresentedHook(WatchPage);
    ProgramChange change;
    const double cpu = ProcessCpu(), busy = TickBusy();
    const double start = Now();
    ::SendMessageW(window, WM_LBUTTONUP, 0, point);
    const double handled = Now() - start;
    if (!pageWatch.goneAt && pageWatch.oldPageGone()) {
        pageWatch.goneAt = Now();
        pageWatch.cpuAtGone = ProcessCpu();
    }
    if (!pageWatch.completeAt && pageWatch.complete()) pageWatch.completeAt = Now();
    if (!PumpUntil([] { return pageWatch.completeAt.has_value(); }, 5000))
        Fail("page change: the new page was not complete within 5 s");
    change.cpuToComplete = ProcessCpu() - cpu;
    SetFramePresentedHook(nullptr);
    pageWatch.armed = false;
    if (!pageWatch.goneAt) Fail("page change: no frame showed the old page gone");
    change.toGone = *pageWatch.goneAt - start;
    change.toComplete = *pageWatch.completeAt - start;
    // The release's handler runs up to the page built; the ticks after it.
    change.busyToComplete = handled + (TickBusy() - busy);
    change.handled = handled;
    change.cpuToGone = pageWatch.cpuAtGone - cpu;
    change.crossFadeFrames = pageWatch.crossFadeFrames;
    change.fadeLevels = static_cast<int>(std::count_if(pageWatch.fadeLevels.begin(), pageWatch.fadeLevels.end(),
                                                       [](int level) { return level > 0; }));
    return change;
}

// The floor's window: a bare layered 600 x 392 window, its picture
// cross-faded and its controls' part faded in with bare calls.
class PageChangeFloor {
public:
    PageChangeFloor()
        : window_(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 80, 80, kWidth,
                                    kHeight, nullptr, nullptr, nullptr, nullptr),
                  &::DestroyWindow),
          from_(kWidth, kHeight), to_(kWidth, kHeight), frame_(kWidth, kHeight), part_(kPart.width, kPart.height) {
        if (!window_) Fail("no window for the page change's floor");
        std::vector<std::uint32_t> controls(static_cast<std::size_t>(kPart.width) * kPart.height, 0xFFFFFFFFu);
        for (std::size_t i = 0; i < controls.size(); i += 7) controls[i] = 0xFF1E78D2u;
        part_.StoreRows(reinterpret_cast<const std::uint8_t*>(controls.data()), kPart.width * 4);
        LoadPicture(WelcomeImage(), from_);
        ::BitBlt(frame_.Dc(), 0, 0, kWidth, kHeight, from_.Dc(), 0, 0, SRCCOPY);
        ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
        Push(nullptr);
    }
    // The new page's picture decoded from its file, as the system's codec
    // gives it through bare GDI+.
    void LoadPicture(std::span<const std::uint8_t> file) { LoadPicture(file, to_); }
    // The cross-fade from the shown picture to the new one; the first step
    // apart, as the figure splits the installation from the page there.
    void CrossFadeStep(int step) {
        ::BitBlt(frame_.Dc(), 0, 0, kWidth, kHeight, from_.Dc(), 0, 0, SRCCOPY);
        BLENDFUNCTION part{AC_SRC_OVER, 0, static_cast<BYTE>(255 * step / kCrossFadeSteps), AC_SRC_ALPHA};
        ::GdiAlphaBlend(frame_.Dc(), 0, 0, kWidth, kHeight, to_.Dc(), 0, 0, kWidth, kHeight, part);
        Push(nullptr);
        if (step == kCrossFadeSteps) {
            ::GdiFlush();
            if (frame_.PixelAt(300, 200) != to_.PixelAt(300, 200))
                Fail("the page change's floor did not end on its picture");
        }
    }
    // A control drawn over the picture and only its part pushed: the page
    // is complete only once its control shows.
    void ShowControl(const Rect& where) {
        ::BitBlt(frame_.Dc(), where.left, where.top, where.width, where.height, part_.Dc(), 0, 0, SRCCOPY);
        Push(&where);
        ::GdiFlush();
        if (frame_.PixelAt(where.left, where.top) != part_.PixelAt(0, 0))
            Fail("the page change's floor did not show its control");
    }
    // The controls' part fading in over the new picture: 51 ticks of a 2 ms
    // timer, the messages of the thread handled meanwhile as the setup
    // window's loop would; each tick blends and pushes only the part. The
    // result is the time the ticks' work took.
    double FadeIn() {
        constexpr UINT_PTR kTimer = 1;
        double busy = 0;
        ::SetTimer(window_.get(), kTimer, kFadePeriod, nullptr);
        for (int tick = 1; tick <= kFadeTicks;) {
            MSG message;
            if (::GetMessageW(&message, nullptr, 0, 0) <= 0) Fail("the page change's floor lost its message loop");
            if (message.message != WM_TIMER || message.hwnd != window_.get() || message.wParam != kTimer) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
                continue;
            }
            const double start = Now();
            ::BitBlt(frame_.Dc(), kPart.left, kPart.top, kPart.width, kPart.height, to_.Dc(), kPart.left, kPart.top,
                     SRCCOPY);
            BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(255 * tick / kFadeTicks), AC_SRC_ALPHA};
            ::GdiAlphaBlend(frame_.Dc(), kPart.left, kPart.top, kPart.width, kPart.height, part_.Dc(), 0, 0,
                            kPart.width, kPart.height, blend);
            Push(&kPart);
            busy += Now() - start;
            ++tick;
        }
        ::KillTimer(window_.get(), kTimer);
        ::GdiFlush();
        if (frame_.PixelAt(kPart.left, kPart.top) != part_.PixelAt(0, 0))
            Fail("the page change's floor did not end with its controls' part faded in");
        return busy;
    }
    // Back to the first picture for the next run, untimed.
    void Reset() {
        ::BitBlt(from_.Dc(), 0, 0, kWidth, kHeight, to_.Dc(), 0, 0, SRCCOPY);
        ::BitBlt(frame_.Dc(), 0, 0, kWidth, kHeight, from_.Dc(), 0, 0, SRCCOPY);
        Push(nullptr);
    }
    const std::vector<double>& DecodeTimes() const { return decodeTimes_; }

private:
    static constexpr int kWidth = 600, kHeight = 392;
    // Where the selection page's controls are: from the folder box down to
    // the row of buttons.
    static constexpr Rect kPart{55, 165, 500, 212};

    void LoadPicture(std::span<const std::uint8_t> file, Surface& into) {
        const double start = Now();
        const ComPtr<IStream> stream(::SHCreateMemStream(file.data(), static_cast<UINT>(file.size())));
        Gdiplus::GpBitmap* decoded = nullptr;
        if (!stream || gdip::GdipCreateBitmapFromStream(stream.Get(), &decoded) != Gdiplus::Ok)
            Fail("the page change's floor could not decode its picture");
        const GdipBitmap picture(decoded);
        UINT width = 0, height = 0;
        gdip::GdipGetImageWidth(picture.get(), &width);
        gdip::GdipGetImageHeight(picture.get(), &height);
        const Gdiplus::GpRect all{0, 0, kWidth, kHeight};
        Gdiplus::BitmapData locked{};
        if (width != kWidth || height != kHeight ||
            gdip::GdipBitmapLockBits(picture.get(), &all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB,
                                     &locked) != Gdiplus::Ok)
            Fail("the page change's floor got no 600 x 392 picture");
        into.StoreRows(static_cast<const std::uint8_t*>(locked.Scan0), locked.Stride);
        gdip::GdipBitmapUnlockBits(picture.get(), &locked);
        decodeTimes_.push_back(Now() - start);
    }
    // Pushes the frame; with a dirty rectangle, only that part changed.
    void Push(const Rect* dirty) {
        POINT position{80, 80}, origin{0, 0};
        SIZE size{kWidth, kHeight};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        RECT changed{};
        UPDATELAYEREDWINDOWINFO info{sizeof(info), nullptr, &position, &size, frame_.Dc(), &origin, 0, &blend,
                                     ULW_ALPHA, nullptr};
        if (dirty) {
            changed = {dirty->left, dirty->top, dirty->left + dirty->width, dirty->top + dirty->height};
            info.prcDirty = &changed;
        }
        if (!::UpdateLayeredWindowIndirect(window_.get(), &info))
            Fail("the page change's floor could not push a frame");
    }

    std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> window_;
    Surface from_, to_, frame_, part_;
    std::vector<double> decodeTimes_;
};

// The floor's side, timed like the program's.
struct FloorChange {
    double toGone = 0, toComplete = 0, cpuToGone = 0, cpuToComplete = 0, busyToComplete = 0;
};

// A page change's figures: what the user waits for, and the work.
struct WorkPairs {
    Pairs waiting, cpu{CpuClockTick()}, busy;
};

}  // namespace

// One run, in a process of its own so that nothing of it (the setup
// window, its progress and fades, its installation's timers) outlives it
// into the next: the two page changes, each a pair, the program first on
// even runs. The program's page is complete (its fades over) before its
// floor is timed, and the floor's frame complete before the program's
// click. The figures go to `results`, one "name value" a line.
int PageChangeRun(int run, const std::string& results) {
    constexpr Rect kProgressBar{55, 170, 488, 37};  // the install page's one control
    PageChangeFloor floor;
    SetupPages pages;
    setup::SetupState& s = pages.State();
    ProgramChange toSelection, toInstall;
    FloorChange floorSelection, floorInstall;
    std::string floorFailure;
    const std::string folder = TempPath("install", run), floorFolder = TempPath("install-floor", run);
    const std::string floorArchive = TempPath("install-floor", run, ".zip");

    const auto programSelection = [&] {
        toSelection = TimePageChange(pages.Handle(), SetupPages::Centre(s.buttons[1]),
                                     {.oldPageGone = [&] { return !s.buttons[1].IsAttached(); },
                                      .newPageStarted = [&] { return s.folderBox.IsAttached(); },
                                      .complete = [&] { return pages.SelectionComplete(); },
                                      .fading = &s.buttons[4]});
    };
    const auto floorToSelection = [&] {
        const double cpu = ProcessCpu();
        const double start = Now();
        floor.LoadPicture(SelectionImage());
        for (int step = 1; step <= kCrossFadeSteps; ++step) floor.CrossFadeStep(step);
        const double beforeFade = Now() - start;
        const double fadeBusy = floor.FadeIn();
        floorSelection.toComplete = Now() - start;
        floorSelection.cpuToComplete = ProcessCpu() - cpu;
        floorSelection.busyToComplete = beforeFade + fadeBusy;
    };
    const auto programInstall = [&] {
        s.folderBox.SetTextW(MakeWideText(folder.substr(0, folder.size() - 1)));
        toInstall = TimePageChange(pages.Handle(), SetupPages::Centre(s.buttons[4]),
                                   {.oldPageGone = [&] { return !s.folderBox.IsAttached(); },
                                    .newPageStarted = [&] { return s.progressBar.IsAttached(); },
                                    .complete = [&] { return pages.InstallComplete(); }});
    };
    const auto floorToInstall = [&] {
        const double cpu = ProcessCpu();
        const double start = Now();
        if (!runtime::WriteFile(WideFromProgramText(floorArchive), Payload())) floorFailure = "cannot write the archive";
        else floorFailure = InflateAndWrite(floorArchive, floorFolder);
        floor.LoadPicture(InstallImage());
        floor.CrossFadeStep(1);
        floorInstall.toGone = Now() - start;
        floorInstall.cpuToGone = ProcessCpu() - cpu;
        for (int step = 2; step <= kCrossFadeSteps; ++step) floor.CrossFadeStep(step);
        floor.ShowControl(kProgressBar);
        floorInstall.toComplete = Now() - start;
        floorInstall.cpuToComplete = ProcessCpu() - cpu;
    };
    if (run % 2 == 0) {
        programSelection();
        floorToSelection();
        programInstall();
        floorToInstall();
    } else {
        floorToSelection();
        programSelection();
        floorToInstall();
        programInstall();
    }
    if (!floorFailure.empty()) Fail("page change: the install floor failed at " + floorFailure);

    std::string text;
    const auto note = [&text](const char* name, double value) {
        text += std::string(name) + " " + std::to_string(value) + "\n";
    };
    note("selection", toSelection.toComplete);
    note("selection-floor", floorSelection.toComplete);
    note("selection-cpu", toSelection.cpuToComplete);
    note("selection-cpu-floor", floorSelection.cpuToComplete);
    note("selection-busy", toSelection.busyToComplete);
    note("selection-busy-floor", floorSelection.busyToComplete);
    note("selection-handled", toSelection.handled);
    note("selection-cross-fade", toSelection.crossFadeFrames);
    note("selection-fade", toSelection.fadeLevels);
    note("installation", toInstall.toGone);
    note("installation-floor", floorInstall.toGone);
    note("installation-cpu", toInstall.cpuToGone);
    note("installation-cpu-floor", floorInstall.cpuToGone);
    note("install", toInstall.toComplete - toInstall.toGone);
    note("install-floor", floorInstall.toComplete - floorInstall.toGone);
    note("install-cpu", toInstall.cpuToComplete - toInstall.cpuToGone);
    note("install-cpu-floor", floorInstall.cpuToComplete - floorInstall.cpuToGone);
    note("install-cross-fade", toInstall.crossFadeFrames);
    note("decode", Median(floor.DecodeTimes()));
    if (!runtime::WriteFile(WideFromProgramText(results), std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                                     text.size())))
        Fail("page change: the run could not write its figures");
    return 0;
}

void BenchPageChange(const std::wstring& benchExe) {
    const FileRecords payload = [] {
        const std::string archive = TempPath("page-payload", 0, ".zip");
        runtime::WriteFile(WideFromProgramText(archive), Payload());
        FileRecords records = ArchiveRecords(archive);
        ::DeleteFileA(archive.c_str());
        return records;
    }();
    WorkPairs selection, installation, install;
    std::map<std::string, std::vector<double>> counts;
    // The first run warms up.
    for (int run = -1; run < kPairs; ++run) {
        const std::string results = TempPath("page-change", run, ".txt");
        ::DeleteFileA(results.c_str());
        {
            const Child child(benchExe, "",
                              L"--page-change-run " + std::to_wstring(run) + L" \"" +
                                  WideFromProgramText(results) + L"\" " + std::to_wstring(::GetCurrentProcessId()));
            if (::WaitForSingleObject(child.Process(), 60000) != WAIT_OBJECT_0)
                Fail("page change: a run did not end within a minute");
            DWORD code = 1;
            ::GetExitCodeProcess(child.Process(), &code);
            if (code != 0) Fail("page change: a run failed (see above)");
        }
        std::map<std::string, double> found;
        {
            std::ifstream file(results);
            std::string name;
            double value = 0;
            while (file >> name >> value) found[name] = value;
        }
        ::DeleteFileA(results.c_str());
        if (!found.count("decode")) Fail("page change: a run gave no figures");
        CheckExtracted("the setup program", payload, TempPath("install", run), true);
        CheckExtracted("the install floor", payload, TempPath("install-floor", run));
        RemoveTree(TempPath("install", run));
        RemoveTree(TempPath("install-floor", run));
        ::DeleteFileA(TempPath("install-floor", run, ".zip").c_str());
        if (run < 0) continue;
        selection.waiting.Add(found["selection"], found["selection-floor"]);
        selection.cpu.Add(found["selection-cpu"], found["selection-cpu-floor"]);
        selection.busy.Add(found["selection-busy"], found["selection-busy-floor"]);
        installation.waiting.Add(found["installation"], found["installation-floor"]);
        installation.cpu.Add(found["installation-cpu"], found["installation-cpu-floor"]);
        install.waiting.Add(found["install"], found["install-floor"]);
        install.cpu.Add(found["install-cpu"], found["install-cpu-floor"]);
        for (const char* name : {"selection-handled", "selection-cross-fade", "selection-fade", "install-cross-fade", "decode"})
            counts[name].push_back(found[name]);
    }

    const char* selectionFloor =
        "the new picture decoded, a bare layered 600 x 392 window cross-faded to it in 10 steps, then the controls' "
        "part faded in over 51 ticks of a 2 ms timer, only the part pushed";
    Report({"page-selection", "ms", selectionFloor, 1.3, &selection.waiting});
    Report({"page-selection-cpu", "ms", "the floor's CPU time for the same", 1.3, &selection.cpu});
    Report({"page-selection-busy", "ms", "the floor's time at work (decoding, cross-fade, ticks)", 1.3,
            &selection.busy});
    ReportCount("page-selection-frames", counts["selection-cross-fade"], kCrossFadeSteps, "cross-fade frames presented");
    ReportCount("page-selection-fade", counts["selection-fade"], kFadeTicks, "下一步's fade levels presented");
    std::printf("  page-selection: the click handled (cross-fade and page built) after a median %.1f ms\n",
                Median(counts["selection-handled"]));
    Report({"installation", "ms",
            "the same files installed (archive written, inflated, each file written with its time), the new picture "
            "decoded, the first cross-fade frame",
            1.3, &installation.waiting});
    Report({"installation-cpu", "ms", "the floor's CPU time for the same", 1.3, &installation.cpu});
    Report({"page-install", "ms",
            "from the first cross-fade frame: the other 9 steps, then the progress bar's part drawn and pushed", 1.3,
            &install.waiting});
    Report({"page-install-cpu", "ms", "the floor's CPU time for the same", 1.3, &install.cpu});
    ReportCount("page-install-frames", counts["install-cross-fade"], kCrossFadeSteps, "cross-fade frames presented");
    std::printf("  page floors: each decodes its new page's picture with the system's codec, a median %.1f ms\n",
                Median(counts["decode"]));
}

}  // namespace lirvo::bench
