#pragma once
// What every figure of the benchmark shares: the clock and the work
// counters, pairs of program and floor taken side by side, the median with
// its confidence interval, the report lines, and the message pumps that
// account for the time spent in handlers.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lirvo::bench {

// Milliseconds on the precise clock.
double Now();
// The CPU time (kernel and user) this process has used so far, in ms.
double ProcessCpu(HANDLE process = ::GetCurrentProcess());
// The step in which ProcessCpu moves on this system (10 ms under Wine,
// about 15.6 on Windows), measured once.
double CpuClockTick();
double TimeOnce(const std::function<void()>& work);

double Median(std::vector<double> values);

// A distribution-free interval around a median: the order statistics whose
// ranks the binomial distribution of n fair coins puts at 2.5 % either side,
// so that the true median lies inside with at least 95 % confidence.
struct Interval {
    double low = 0, median = 0, high = 0;
};
Interval MedianInterval(std::vector<double> values);

// Each pair's values, one right after the other under the same load. The
// figure is the median of the pairs' own ratios (the machine's load drifts
// from second to second; both halves of a pair see about the same).
class Pairs {
public:
    Pairs() = default;
    // Values read off a clock that moves in ticks of `clockTick` ms: each
    // value lies within a tick of the truth, and the interval is widened
    // to hold every ratio (or difference) the true values could have had.
    explicit Pairs(double clockTick) : tick_(clockTick) {}
    void Add(double program, double floor);
    double Program() const { return Median(program_); }
    double Floor() const { return Median(floor_); }
    Interval Ratio() const;
    Interval Difference() const;
    std::size_t Count() const { return program_.size(); }
    double ClockTick() const { return tick_; }

private:
    double tick_ = 0;
    std::vector<double> program_, floor_, ratios_, differences_;
    std::vector<double> lowRatios_, highRatios_;
};

// Every figure takes at least this many pairs after one warm-up pair.
inline constexpr int kPairs = 31;

// Runs `pairs` timed pairs after `warmUp` untimed ones, the program first
// on even runs and the floor first on odd ones: the second of a pair finds
// the caches, and the machine's load, as the first one left them. Each side
// returns its measured value; `between` runs after every pair, untimed.
void Alternate(Pairs& into, int pairs, const std::function<double(int run)>& program,
               const std::function<double(int run)>& floor, const std::function<void(int run)>& between = {},
               int warmUp = 1);

// One figure, as a table row for a person and a "bench NAME key=value"
// line for scripts. A figure of pairs is judged by the interval of the
// median of its pairs' ratios (with `difference`, of the program less the
// floor): over only when the whole interval lies above the bar, within when
// the whole interval is at or below it, undecided otherwise. A figure
// without pairs is judged by its one value.
struct Figure {
    const char* name;
    const char* unit;
    const char* floorName;
    std::optional<double> bar;
    const Pairs* pairs = nullptr;
    double program = 0, floor = 0;
    bool difference = false;
};
void Report(const Figure& figure);
// Whether any figure reported so far was over its bar; NoteOver says one
// reported by other means was.
bool AnyOver();
void NoteOver();

// A count that must match what is prescribed (frames presented): printed,
// and over when any is missing.
void ReportCount(const char* name, const std::vector<double>& found, double prescribed, const char* what);

[[noreturn]] void Fail(const std::string& why);
std::string Utf8(const std::wstring& text);

// A path of this run in the temporary folder; with no extension, a folder
// (ending with a backslash).
std::string TempPath(const char* name, int run, const char* extension = nullptr);
// The paths are those of another process's run: the benchmark's own, in a
// process it started for one run.
void UseTempPathsOf(DWORD processId);
void RemoveTree(const std::string& folder);

// Time spent inside dispatched timer messages while the pumps run, in ms;
// the busy figure of work done on ticks.
double TickBusy();

// Handles what is queued for a while.
void PumpFor(int milliseconds);
// Handles what is queued until `done` says so or the time is up, waking as
// soon as a message (a timer's included) comes, the way a message loop does.
bool PumpUntil(const std::function<bool()>& done, int milliseconds);

// A started program, ended (by its id) when this goes.
class Child {
public:
    Child(const std::wstring& exe, const std::string& traceFile, const std::wstring& arguments = L"");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    HANDLE Process() const { return process_; }
    DWORD Id() const { return id_; }
    double PeakWorkingSetMB() const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// A top-level window of a process by its class, or its title, or both.
HWND FindProcessWindow(DWORD processId, const char* className, bool visibleOnly, const wchar_t* title = nullptr);

using Pixels = std::vector<std::uint32_t>;
// How far pixels are from a look: the sum of the channels' differences.
std::int64_t Distance(const Pixels& pixels, const Pixels& look);

}  // namespace lirvo::bench
