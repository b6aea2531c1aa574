// start-up, first-page and their work: from the process's creation to the
// first frame on the screen and to the frame that shows the welcome page
// whole, the CPU time the process spent and the time its timer handlers
// took up to that frame, and the install button's fade frames presented;
// against the bare floor program doing the same visible start.

#include <windows.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {
namespace {

constexpr wchar_t kSetupTitle[] = L"LirvoPDF阅读器 安装";
// The install button fades in over 51 levels, 5 more alpha a tick.
constexpr double kFadeLevels = 51;

// Lines of a trace that are values at the complete first page, not steps.
bool IsValue(const std::string& name) { return name == "cpu-ms" || name == "busy-ms" || name == "fade-frames"; }

using Noted = std::vector<std::pair<std::string, double>>;

// The steps and values a program's start-up trace names, once it wrote the
// last (its first page complete on the screen). The program stamps the
// times itself, so how often the file is looked for changes nothing in
// them; looking seldom keeps this process, and the system's server that
// every file open goes through, out of the way of the start measured.
std::map<std::string, double> AwaitTrace(const Child& child, const std::string& traceFile, Noted& noted) {
    constexpr DWORD kLookEvery = 50;  // ms
    for (DWORD waited = 0; waited < 30000; waited += kLookEvery) {
        // Closed before the wait: the program replaces the file when its
        // first page is complete, which an open reader would stop.
        if (std::ifstream file(traceFile); file) {
            noted.clear();
            std::string name;
            double value = 0;
            while (file >> name >> value) noted.emplace_back(name, value);
            if (!noted.empty() && noted.back().first == "first-page") {
                std::map<std::string, double> steps(noted.begin(), noted.end());
                for (const char* needed : {"first-frame", "cpu-ms", "busy-ms", "fade-frames"})
                    if (!steps.count(needed)) Fail(std::string("a program's trace has its first page but no ") + needed);
                return steps;
            }
        }
        if (::WaitForSingleObject(child.Process(), kLookEvery) != WAIT_TIMEOUT)
            Fail("a program ended before its first page was complete");
    }
    std::string steps;
    for (const auto& [name, value] : noted) steps += " " + name;
    Fail("no complete first page within 30 s; the trace noted:" + (steps.empty() ? std::string(" nothing") : steps));
}

// Fails unless the program's window of this class or title is on the
// screen, whole and at its full size, once the program says its first page
// is. Only the program's own windows count.
void CheckShownWhole(const Child& child, const char* className, const wchar_t* title) {
    const HWND window = FindProcessWindow(child.Id(), className, false, title);
    if (!window) Fail("start-up: a program noted its first page complete but has no such window");
    RECT rect{};
    ::GetWindowRect(window, &rect);
    if (!::IsWindowVisible(window) || rect.right - rect.left != 600 || rect.bottom - rect.top != 392)
        Fail("start-up: a program noted its first page complete but its window is shown at " +
             std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top) +
             (::IsWindowVisible(window) ? "" : ", hidden") + ", not at 600 x 392");
}

// The median of each step over the runs, in the order the steps come.
class StepMedians {
public:
    void Add(const Noted& noted) {
        for (const auto& [name, milliseconds] : noted) {
            if (IsValue(name)) continue;
            if (!steps_.count(name)) order_.push_back(name);
            steps_[name].push_back(milliseconds);
        }
    }
    void Print(const char* program) {
        std::printf("  steps of %s (median ms from process creation):", program);
        for (const std::string& name : order_) std::printf(" %s %.1f", name.c_str(), Median(steps_[name]));
        std::printf("\n");
    }

private:
    std::map<std::string, std::vector<double>> steps_;
    std::vector<std::string> order_;
};

}  // namespace

void BenchStartup(const std::wstring& setupExe, const std::wstring& floorExe) {
    Pairs firstPixels, firstPage, cpu(CpuClockTick()), busy;
    StepMedians programSteps, floorSteps;
    std::vector<double> fadeFrames;
    std::map<std::string, double> program, floor;
    const auto start = [](const std::wstring& exe, const std::string& trace, const char* className,
                          const wchar_t* title, StepMedians& steps) {
        const Child child(exe, trace);
        Noted noted;
        std::map<std::string, double> found = AwaitTrace(child, trace, noted);
        CheckShownWhole(child, className, title);
        steps.Add(noted);
        ::DeleteFileA(trace.c_str());
        return found;
    };
    // A start moves with the machine's load far more than a repaint does:
    // the median is taken over many pairs. Which starts first alternates:
    // the second starts while the first one's end is still being cleared up.
    Pairs ignored;
    Alternate(
        ignored, kPairs,
        [&](int run) {
            program = start(setupExe, TempPath("trace", 2 * run, ".txt"), nullptr, kSetupTitle, programSteps);
            return 0.0;
        },
        [&](int run) {
            floor = start(floorExe, TempPath("trace", 2 * run + 1, ".txt"), "LirvoBenchFloor", nullptr, floorSteps);
            if (floor["fade-frames"] != kFadeLevels)
                Fail("start-up: the floor presented " + std::to_string(floor["fade-frames"]) + " of its part's " +
                     "51 fade levels");
            return 1.0;
        },
        [&](int run) {
            if (run < 0) return;
            firstPixels.Add(program["first-frame"], floor["first-frame"]);
            firstPage.Add(program["first-page"], floor["first-page"]);
            cpu.Add(program["cpu-ms"], floor["cpu-ms"]);
            busy.Add(program["busy-ms"], floor["busy-ms"]);
            fadeFrames.push_back(program["fade-frames"]);
        });
    Report({"start-up", "ms", "a bare layered 600 x 392 window's first zoom step; both from process creation", 1.5,
            &firstPixels});
    Report({"first-page", "ms",
            "the bare window's zoom in as many steps on the same timer, its part faded in over 51 ticks", 1.3,
            &firstPage});
    Report({"first-page-cpu", "ms", "the floor's CPU time up to its complete frame", 1.3, &cpu});
    Report({"first-page-busy", "ms", "time in the floor's timer handlers up to its complete frame", 1.3, &busy});
    ReportCount("first-page-frames", fadeFrames, kFadeLevels, "the install button's fade levels presented");
    programSteps.Print("start-up");
    floorSteps.Print("the floor");
}

}  // namespace lirvo::bench
