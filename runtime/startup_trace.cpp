#include "runtime/startup_trace.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_text.h"
#include "platform/unique_handle.h"

namespace lirvo::runtime {
namespace {

constexpr char kMilliseconds[] = "%.3f";
constexpr char kWholeNumber[] = "%.0f";

struct TraceLine {
    const char* name;
    double value;
    const char* format = kMilliseconds;
};

struct Trace {
    bool enabled = false;
    bool firstFrame = false;
    bool finished = false;
    std::wstring path;
    std::vector<TraceLine> steps;
    std::vector<TraceLine> counts;
    // Timer handling: the performance counter's ticks counted so far, and
    // where the outermost span still open began.
    std::int64_t counterFrequency = 1;
    std::int64_t busyTicks = 0;
    std::int64_t spanStart = 0;
    int openSpans = 0;
};

Trace& TheTrace() {
    static Trace trace = [] {
        Trace t;
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(kStartupTraceVariable, path, MAX_PATH);
        t.enabled = length > 0 && length < MAX_PATH;
        if (t.enabled) {
            t.path.assign(path, length);
            LARGE_INTEGER frequency{};
            if (::QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
                t.counterFrequency = frequency.QuadPart;
        }
        return t;
    }();
    return trace;
}

std::int64_t CounterNow() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::uint64_t FileTimeValue(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Milliseconds since this process was created, on the clock the system
// stamped the creation with. The precise clock is not there before Windows 8.
double SinceProcessCreation() {
    FILETIME creation{}, exit{}, kernel{}, user{}, now{};
    ::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user);
    using PreciseTime = void(WINAPI*)(LPFILETIME);
    static const auto precise = reinterpret_cast<PreciseTime>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    if (precise) precise(&now);
    else ::GetSystemTimeAsFileTime(&now);
    return static_cast<double>(FileTimeValue(now) - FileTimeValue(creation)) / 10000.0;
}

// The processor time all of this process's threads have had, in kernel and
// user mode together, in milliseconds.
double ProcessorMilliseconds() {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0;
    return static_cast<double>(FileTimeValue(kernel) + FileTimeValue(user)) / 10000.0;
}

double TimerHandlingMilliseconds(const Trace& trace) {
    // A span still open is the handler that completed the first page: its
    // time up to now counts.
    const std::int64_t ticks = trace.busyTicks + (trace.openSpans > 0 ? CounterNow() - trace.spanStart : 0);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(trace.counterFrequency);
}

// Writes every line noted so far, replacing what an earlier call wrote.
void WriteTrace(const Trace& trace) {
    std::string text;
    for (const TraceLine& line : trace.steps) {
        text += std::string(line.name) + " " + FormatDouble(line.format, line.value) + "\n";
    }
    // Written beside the file and moved over it, so a reader never sees half.
    const std::wstring partial = trace.path + L".partial";
    bool whole = false;
    {
        const UniqueHandle file(
            ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return;
        DWORD written = 0;
        whole = ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                written == text.size();
    }
    if (!whole) {
        ::DeleteFileW(partial.c_str());
        return;
    }
    // A reader looking at the file stops it being replaced while it has it
    // open, which is never for long: the move is tried again meanwhile, so
    // that the steps are not lost to an unlucky look.
    const DWORD start = ::GetTickCount();
    while (!::MoveFileExW(partial.c_str(), trace.path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || ::GetTickCount() - start > 2000) {
            ::DeleteFileW(partial.c_str());
            return;
        }
        ::Sleep(1);
    }
}

}  // namespace

bool StartupTraceEnabled() { return TheTrace().enabled; }

void MarkStartupStep(const char* step) {
    Trace& trace = TheTrace();
    if (trace.enabled && !trace.finished) trace.steps.push_back({step, SinceProcessCreation()});
}

void NoteStartupCount(const char* name, std::int64_t count) {
    Trace& trace = TheTrace();
    if (!trace.enabled || trace.finished) return;
    const TraceLine line{name, static_cast<double>(count), kWholeNumber};
    for (TraceLine& noted : trace.counts) {
        if (std::string_view(noted.name) == name) {
            noted = line;
            return;
        }
    }
    trace.counts.push_back(line);
}

void FinishStartupTrace() {
    Trace& trace = TheTrace();
    if (!trace.enabled || trace.firstFrame || trace.finished) return;
    MarkStartupStep("first-frame");
    trace.firstFrame = true;
    WriteTrace(trace);
}

void CompleteStartupTrace() {
    Trace& trace = TheTrace();
    if (!trace.enabled || !trace.firstFrame || trace.finished) return;
    const TraceLine firstPage{"first-page", SinceProcessCreation()};
    trace.steps.push_back({"cpu-ms", ProcessorMilliseconds()});
    trace.steps.push_back({"busy-ms", TimerHandlingMilliseconds(trace)});
    trace.steps.insert(trace.steps.end(), trace.counts.begin(), trace.counts.end());
    trace.steps.push_back(firstPage);
    trace.finished = true;
    WriteTrace(trace);
}

TimerHandlingSpan::TimerHandlingSpan() {
    Trace& trace = TheTrace();
    if (!trace.enabled || trace.finished) return;
    counted_ = true;
    if (trace.openSpans++ == 0) trace.spanStart = CounterNow();
}

TimerHandlingSpan::~TimerHandlingSpan() {
    if (!counted_) return;
    Trace& trace = TheTrace();
    if (--trace.openSpans == 0 && !trace.finished) trace.busyTicks += CounterNow() - trace.spanStart;
}

}  // namespace lirvo::runtime
