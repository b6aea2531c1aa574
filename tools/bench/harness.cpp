/*
 * Provides the benchmark figures with their clock, statistics, reporting and process plumbing. Now
 * gives performance-counter milliseconds. TimeOnce, Alternate and Pairs collect paired program and
 * floor timings. MedianInterval and LeftOut turn those timings into a median with a
 * distribution-free 95 % interval, widened by a coarse clock's tick when Pairs has one. Report and
 * ReportCount print a readable line and a "bench ..." key=value line per figure, and any "over"
 * verdict sets a shared flag that AnyOver reads. The remaining functions start children and find
 * their windows, pump messages while timing timer handlers, name temporary paths per owning
 * process, and end the process through Fail.
 */
#include "tools/bench/harness.h"

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/program_text.h"
#include "runtime/startup_trace.h"

namespace lirvo::bench {
namespace {

// Set by Report, ReportCount and NoteOver, and never cleared for the rest of the process.
bool anyOver = false;
// Owner id used in every TempPath. UseTempPathsOf replaces it so that this process builds the same
// paths as another process.
DWORD tempOwner = ::GetCurrentProcessId();
// Milliseconds spent inside WM_TIMER handlers across every Dispatch call, never reset.
double tickBusy = 0;

std::uint64_t FileTimeValue(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Dispatches one message, adding the time a timer's handler took to the
// busy figure.
void Dispatch(MSG& message) {
    ::TranslateMessage(&message);
    if (message.message != WM_TIMER) {
        ::DispatchMessageW(&message);
        return;
    }
    // Only timer messages are timed, so TickBusy counts nothing else.
    const double start = Now();
    ::DispatchMessageW(&message);
    tickBusy += Now() - start;
}

// The smallest j with P(B <= j) > 0.025 for B ~ Binomial(n, 1/2). The
// interval around the median of n sorted values is then [x(j), x(n+1-j)]
// (1-based ranks), which misses the true median with probability
// 2 P(B <= j - 1) <= 5 %: for 31 values, the 10th and the 22nd.
std::size_t LeftOut(std::size_t n) {
    // P(B <= j) summed in doubles: n stays in the hundreds here.
    double probability = std::pow(0.5, static_cast<double>(n));  // P(B = 0)
    // Worked case n = 10: P(B=0) = 1/1024 is at most 0.025, so the next term is added. The sum
    // becomes 11/1024, still at most 0.025, and then 56/1024 ≈ 0.055, which stops the loop with j
    // = 2. For n = 5, 1/32 already exceeds 0.025, so j = 0.
    double cumulative = probability;
    std::size_t j = 0;
    while (cumulative <= 0.025 && j < n) {
        // Binomial recurrence C(n, j+1) = C(n, j)·(n−j)/(j+1), kept in doubles from P(B=0).
        probability *= static_cast<double>(n - j) / static_cast<double>(j + 1);
        cumulative += probability;
        ++j;
    }
    return j;  // P(B <= j - 1) <= 0.025 < P(B <= j)
}

}  // namespace

double Now() {
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    // Converts to milliseconds as a double, querying the frequency on every call.
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double ProcessCpu(HANDLE process) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return 0;
    // Kernel plus user time, in 100-ns units, divided by 10000 to give milliseconds. The result is
    // 0 when the query fails.
    return static_cast<double>(FileTimeValue(kernel) + FileTimeValue(user)) / 10000.0;
}

double TimeOnce(const std::function<void()>& work) {
    const double start = Now();
    work();
    return Now() - start;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For an even count, the two middle values are averaged: {1, 2, 3, 4} gives 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Interval MedianInterval(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const std::size_t j = LeftOut(n);
    // Rank j as a 0-based index. The high end mirrors it at index n−1−low, which is rank n+1−j.
    // For n = 10, j = 2 picks values[1] and values[8]. For j = 0, the interval is the minimum to
    // the maximum.
    const std::size_t low = j == 0 ? 0 : j - 1;
    return {values[std::min(low, n - 1)], Median(values), values[n - 1 - std::min(low, n - 1)]};
}

void Pairs::Add(double program, double floor) {
    program_.push_back(program);
    floor_.push_back(floor);
    differences_.push_back(program - floor);
    // Ratios are kept only for a positive floor.
    if (floor > 0) ratios_.push_back(program / floor);
    if (tick_ > 0 && floor > 0) {
        // Each bound assumes both timings were off by up to one tick in the worst direction. With
        // a tick of 15.6, a program of 40 and a floor of 20, the bounds are 24.4/35.6 ≈ 0.69 and
        // 55.6/4.4 ≈ 12.6. A floor no longer than a tick gets an unbounded high ratio.
        lowRatios_.push_back(std::max(program - tick_, 0.0) / (floor + tick_));
        highRatios_.push_back(floor > tick_ ? (program + tick_) / (floor - tick_) : HUGE_VAL);
    }
}

// With a coarse clock, the true ratio of each pair lies between its lowest
// and highest bounds; the order statistics of those bounds then hold the
// order statistics of the true ratios, and so the interval of their median.
Interval Pairs::Ratio() const {
    // The median stays that of the plain ratios. Only the ends are taken from the bound lists.
    Interval interval = MedianInterval(ratios_);
    if (tick_ > 0 && !lowRatios_.empty()) {
        interval.low = MedianInterval(lowRatios_).low;
        interval.high = MedianInterval(highRatios_).high;
    }
    return interval;
}

Interval Pairs::Difference() const {
    Interval interval = MedianInterval(differences_);
    if (tick_ > 0) {
        // Each of the two timings can be off by one tick, so their difference can be off by two.
        interval.low -= 2 * tick_;
        interval.high += 2 * tick_;
    }
    return interval;
}

double CpuClockTick() {
    // Measured once per process, spinning for up to two seconds. The result is 0 if the CPU clock
    // never moved.
    static const double tick = [] {
        // Two moves of the clock apart, spinning: the first only finds an edge.
        double edge = ProcessCpu();
        const double start = Now();
        // The first spin only waits for a change, so the measured gap starts right at an edge.
        while (ProcessCpu() == edge && Now() - start < 1000) {
        }
        edge = ProcessCpu();
        double next = edge;
        while ((next = ProcessCpu()) == edge && Now() - start < 2000) {
        }
        return next > edge ? next - edge : 0.0;
    }();
    return tick;
}

void Alternate(Pairs& into, int pairs, const std::function<double(int)>& program,
               const std::function<double(int)>& floor, const std::function<void(int)>& between, int warmUp) {
    // Runs go from −warmUp to pairs−1. Warm-up runs are timed and passed to between, but never
    // added. With a warmUp of 3, runs −3, −2 and −1 are discarded.
    for (int run = -warmUp; run < pairs; ++run) {
        double p = 0, f = 0;
        // The order alternates by run parity, so neither side is always first. −2 and 0 time the
        // program first, while −3 and −1 time the floor first.
        if (run % 2 == 0) {
            p = program(run);
            f = floor(run);
        } else {
            f = floor(run);
            p = program(run);
        }
        if (run >= 0) into.Add(p, f);
        if (between) between(run);
    }
}

void Report(const Figure& figure) {
    const double program = figure.pairs ? figure.pairs->Program() : figure.program;
    const double floor = figure.pairs ? figure.pairs->Floor() : figure.floor;
    // The figure judged: the ratio of each pair, or with `difference` the
    // program less the floor; without pairs, the one value.
    Interval judged{};
    if (figure.pairs) judged = figure.difference ? figure.pairs->Difference() : figure.pairs->Ratio();
    else judged.low = judged.median = judged.high = figure.difference ? program - floor : floor > 0 ? program / floor : 0;
    // "over" needs the whole interval above the bar, and "within" needs all of it at or below.
    // Anything that straddles the bar is "undecided".
    const char* verdict = !figure.bar                ? "none"
                          : judged.low > *figure.bar ? "over"
                          : judged.high <= *figure.bar ? "within"
                                                       : "undecided";
    if (std::string(verdict) == "over") anyOver = true;
    const char* kind = figure.difference ? "difference" : "ratio";
    std::printf("%-19s program %10.2f %s   floor %10.2f %s (%s)   %s %.2f", figure.name, program, figure.unit, floor,
                figure.unit, figure.floorName, kind, judged.median);
    if (figure.pairs)
        std::printf(" [%.2f, %.2f] (median of %zu pairs, 95%% interval%s)", judged.low, judged.high,
                    figure.pairs->Count(),
                    figure.pairs->ClockTick() > 0
                        ? (", widened by the clock's " + std::to_string(std::lround(figure.pairs->ClockTick())) + " ms tick").c_str()
                        : "");
    if (figure.bar) std::printf("   bar %.2f: %s", *figure.bar, verdict);
    std::printf("\n");
    // A key=value line starting with "bench", for scripts to parse.
    std::printf("bench %s program=%.3f floor=%.3f %s=%.3f", figure.name, program, floor, kind, judged.median);
    if (figure.pairs) std::printf(" low=%.3f high=%.3f pairs=%zu", judged.low, judged.high, figure.pairs->Count());
    if (figure.bar) std::printf(" bar=%.2f", *figure.bar);
    std::printf(" unit=%s verdict=%s\n", figure.unit, verdict);
    std::fflush(stdout);
}

bool AnyOver() { return anyOver; }
void NoteOver() { anyOver = true; }

void ReportCount(const char* name, const std::vector<double>& found, double prescribed, const char* what) {
    // The run with the fewest frames is what gets judged. With 51 prescribed and a fewest of 48,
    // missed is 3 and the verdict is "over". With no runs at all, every prescribed frame counts as
    // missed.
    const double fewest = found.empty() ? 0 : *std::min_element(found.begin(), found.end());
    const double missed = std::max(0.0, prescribed - fewest);
    const char* verdict = missed == 0 ? "within" : "over";
    if (missed > 0) anyOver = true;
    std::printf("%-19s %s: fewest %.0f of %.0f prescribed over %zu runs, %.0f missed   bar 0 missed: %s\n", name, what,
                fewest, prescribed, found.size(), missed, verdict);
    std::printf("bench %s program=%.0f floor=%.0f missed=%.0f bar=0 unit=frames verdict=%s\n", name, fewest, prescribed,
                missed, verdict);
    std::fflush(stdout);
}

std::string Utf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // The size includes the terminator. A failed size query leaves a one-byte buffer that trims to
    // an empty string.
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    // Trims at the first NUL, so the terminator the conversion wrote is not part of the string.
    utf8.resize(std::char_traits<char>::length(utf8.c_str()));
    return utf8;
}

void Fail(const std::string& why) {
    // The message is flushed before the process is terminated, since buffered output would
    // otherwise be lost.
    std::printf("bench: %s\n", why.c_str());
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 1);
    std::abort();
}

std::string TempPath(const char* name, int run, const char* extension) {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    // run + 1000 keeps warm-up runs positive: run −3 becomes 997. Without an extension, the path
    // ends in a backslash so it can be used directly as a folder prefix.
    return std::string(base) + "lirvo-bench-" + name + "-" + std::to_string(tempOwner) + "-" +
           std::to_string(run + 1000) + (extension ? extension : "\\");
}

void UseTempPathsOf(DWORD processId) { tempOwner = processId; }

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    // folder must end in a backslash. Read-only attributes are cleared so deletion can proceed,
    // and subfolders are emptied before the folder itself is removed.
    HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path + "\\");
            else ::DeleteFileA(path.c_str());
        } while (::FindNextFileA(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(folder.c_str());
}

double TickBusy() { return tickBusy; }

void PumpFor(int milliseconds) {
    const double end = Now() + milliseconds;
    // Dispatches everything waiting, then sleeps up to 2 ms for new input, until the time is up.
    while (Now() < end) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const double end = Now() + milliseconds;
    // done is checked between messages, so the pump stops right after the message that satisfies
    // it. The function returns false only on timeout.
    while (!done()) {
        if (Now() >= end) return false;
        MSG message;
        while (!done() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
        if (!done()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

Child::Child(const std::wstring& exe, const std::string& traceFile, const std::wstring& arguments) {
    // A trace left by an earlier benchmark that failed half-way (its files
    // are named by its process id, which Wine gives out again) would be
    // read as this program's.
    if (!traceFile.empty()) {
        ::DeleteFileA(traceFile.c_str());
        ::DeleteFileA((traceFile + ".partial").c_str());
    }
    const std::wstring trace = WideFromProgramText(traceFile);
    ::SetEnvironmentVariableW(runtime::kStartupTraceVariable, trace.empty() ? nullptr : trace.c_str());
    // The executable is quoted so a path with spaces stays one argument.
    std::wstring line = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    const bool started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    ::SetEnvironmentVariableW(runtime::kStartupTraceVariable, nullptr);
    if (!started) Fail("cannot start a program, system error " + std::to_string(::GetLastError()));
    process_ = info.hProcess;
    ::CloseHandle(info.hThread);
    id_ = info.dwProcessId;
}

// The child is killed unconditionally, then the destructor waits up to five seconds before closing
// the handle.
Child::~Child() {
    ::TerminateProcess(process_, 0);
    ::WaitForSingleObject(process_, 5000);
    ::CloseHandle(process_);
}

double Child::PeakWorkingSetMB() const {
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    ::GetProcessMemoryInfo(process_, &counters, sizeof(counters));
    // Converts bytes to MiB.
    return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;  // any when null
    bool visibleOnly;
    const wchar_t* title;  // any when null
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[128] = {};
    ::GetClassNameA(window, className, sizeof(className));
    wchar_t title[128] = {};
    // The title is read only when one is asked for, and is limited to 127 characters.
    if (search->title) ::GetWindowTextW(window, title, 128);
    // Any mismatch continues the enumeration. The first window that matches stops it by returning
    // FALSE.
    if (owner != search->processId || (search->className && std::string(className) != search->className) ||
        (search->title && std::wstring(title) != search->title) || (search->visibleOnly && !::IsWindowVisible(window)))
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// Returns the first top-level window that matches, or null when none does.
HWND FindProcessWindow(DWORD processId, const char* className, bool visibleOnly, const wchar_t* title) {
    WindowSearch search{processId, className, visibleOnly, title};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sums the absolute byte differences over all four channels, alpha included. 0xFF000000 against
// 0xFE010000 gives 1 + 1 = 2. look must hold at least as many pixels as pixels.
std::int64_t Distance(const Pixels& pixels, const Pixels& look) {
    std::int64_t distance = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            distance += std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((look[i] >> shift) & 0xFF));
    return distance;
}

}  // namespace lirvo::bench
