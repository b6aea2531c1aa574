#include "runtime/startup_trace.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/unique_handle.h"
#include "runtime/message_loop.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace lirvo::runtime {
namespace {

constexpr char kChildVariable[] = "LIRVO_TRACE_CHILD";
constexpr char kCostChildVariable[] = "LIRVO_TRACE_COST_CHILD";

std::string ReadText(const std::wstring& path) {
    std::ifstream file(path.c_str());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The trace's lines in their order, as the benchmark reads them.
std::vector<std::pair<std::string, double>> ReadLines(const std::wstring& path) {
    std::ifstream file(path.c_str());
    std::vector<std::pair<std::string, double>> lines;
    std::string name;
    double value = 0;
    while (file >> name >> value) lines.emplace_back(name, value);
    return lines;
}

double CounterMilliseconds() {
    LARGE_INTEGER counter{}, frequency{};
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Keeps the processor busy for this long.
void Spin(double milliseconds) {
    const double end = CounterMilliseconds() + milliseconds;
    while (CounterMilliseconds() < end) {
    }
}

double ThreadProcessorMilliseconds() {
    FILETIME creation{}, exit{}, kernel{}, user{};
    ::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user);
    const auto value = [](const FILETIME& time) {
        return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return (value(kernel) + value(user)) / 10000.0;
}

// The trace is the process's own, set up from its environment at its first
// use: it is written by a child started with the variable naming a file.
// Someone reads the file at the moment the first page is noted, holding it
// open as a reader does; the completed trace must still arrive.
TEST(StartupTraceChild, ChildCompletesItsTraceWhileAReaderHoldsTheFile) {
    if (!testing::IsChildRun(kChildVariable)) GTEST_SKIP() << "runs as a child process only";
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(kStartupTraceVariable, path, MAX_PATH), 0u);
    ASSERT_TRUE(StartupTraceEnabled());
    MarkStartupStep("entry");
    FinishStartupTrace();
    ASSERT_NE(ReadText(path).find("first-frame"), std::string::npos) << "the first frame is written at once";

    UniqueHandle reader(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    std::thread letGo([&reader] {
        ::Sleep(100);
        reader.Reset();
    });
    CompleteStartupTrace();
    letGo.join();
    const std::string trace = ReadText(path);
    EXPECT_NE(trace.find("entry "), std::string::npos) << trace;
    EXPECT_NE(trace.find("first-page "), std::string::npos) << trace;
}

// What the child's timers and messages did, each handler's own time taken
// from its first line to its last.
struct TimerWork {
    double handled = 0;  // in the handlers the loop dispatched, nested ones inside them
    int ticks = 0;
    bool nestedDone = false;
    bool outerDone = false;
};
TimerWork work;

constexpr UINT kBusyMessage = WM_APP + 1;
constexpr double kTickSpin = 20, kMessageSpin = 150, kNestedSpin = 60;

// A window's own message that keeps the processor busy: handled by the
// loop, but not a timer's.
LRESULT CALLBACK BusyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kBusyMessage) return ::DefWindowProcW(window, message, wParam, lParam);
    Spin(kMessageSpin);
    return 0;
}

// Three ticks through RunMessageLoop, the last ending it.
void CALLBACK LoopTick(HWND, UINT, UINT_PTR timer, DWORD) {
    const double start = CounterMilliseconds();
    Spin(kTickSpin);
    if (++work.ticks == 3) {
        ::KillTimer(nullptr, timer);
        ::PostQuitMessage(0);
    }
    work.handled += CounterMilliseconds() - start;
}

void CALLBACK NestedTick(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    Spin(kNestedSpin);
    work.nestedDone = true;
}

// A handler that pumps messages itself while a second timer is due: the
// second's handling is inside the first's, and counts once.
void CALLBACK PumpingTick(HWND, UINT, UINT_PTR timer, DWORD) {
    const double start = CounterMilliseconds();
    ::KillTimer(nullptr, timer);
    ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, NestedTick);
    for (int i = 0; i < 200 && !work.nestedDone; ++i) {
        ::Sleep(5);
        DispatchPendingMessages();
    }
    work.outerDone = true;
    work.handled += CounterMilliseconds() - start;
}

// The first page's trace carries, just before its last line, the process's
// processor time, the time spent handling timers and the counts noted.
TEST(StartupTraceChild, ChildNotesWhatItsStartCost) {
    if (!testing::IsChildRun(kCostChildVariable)) GTEST_SKIP() << "runs as a child process only";
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(kStartupTraceVariable, path, MAX_PATH), 0u);
    MarkStartupStep("entry");
    FinishStartupTrace();
    ASSERT_EQ(ReadLines(path).back().first, "first-frame");
    EXPECT_EQ(ReadText(path).find("-ms "), std::string::npos) << "the costs come with the first page only";

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = BusyWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LirvoTraceBusyWindow";
    ::RegisterClassW(&windowClass);
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ::PostMessageW(window, kBusyMessage, 0, 0);
    ASSERT_NE(::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, LoopTick), 0u);
    EXPECT_EQ(RunMessageLoop(), 0);
    ASSERT_EQ(work.ticks, 3);

    ::PostMessageW(window, kBusyMessage, 0, 0);
    ASSERT_NE(::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, PumpingTick), 0u);
    for (int i = 0; i < 1000 && !work.outerDone; ++i) {
        DispatchPendingMessages();
        ::Sleep(2);
    }
    ASSERT_TRUE(work.outerDone && work.nestedDone);
    ::DestroyWindow(window);

    // A pause that takes no processor time, so that processor time and the
    // time since the process started cannot be taken for one another.
    constexpr double kPause = 400;
    ::Sleep(static_cast<DWORD>(kPause));
    NoteStartupCount("fade-frames", 51);
    NoteStartupCount("fade-frames", 44);  // noted again: the later count stands
    const double threadProcessor = ThreadProcessorMilliseconds();
    CompleteStartupTrace();

    const std::vector<std::pair<std::string, double>> lines = ReadLines(path);
    ASSERT_GE(lines.size(), 6u) << ReadText(path);
    const auto& [firstPage, at] = lines[lines.size() - 1];
    const auto& [count, fadeFrames] = lines[lines.size() - 2];
    const auto& [busy, busyMs] = lines[lines.size() - 3];
    const auto& [cpu, cpuMs] = lines[lines.size() - 4];
    EXPECT_EQ(firstPage, "first-page");
    EXPECT_EQ(count, "fade-frames");
    EXPECT_EQ(busy, "busy-ms");
    EXPECT_EQ(cpu, "cpu-ms");
    EXPECT_EQ(lines[lines.size() - 5].first, "first-frame");
    EXPECT_EQ(lines.front().first, "entry");
    EXPECT_NE(ReadText(path).find("\nfade-frames 44\n"), std::string::npos) << "a count is a whole number";

    EXPECT_DOUBLE_EQ(fadeFrames, 44);
    // Every handler's time, the nested one's once; none of the window's own
    // message, however long it took.
    EXPECT_GE(busyMs, work.handled - 1) << "the handlers alone took " << work.handled << " ms";
    EXPECT_LT(busyMs, work.handled + 30) << "the handlers alone took " << work.handled << " ms";
    // All of the process's threads in kernel and user mode, so at least this
    // one's (the system may count a process's time in whole ticks of its
    // clock, up to 16 ms, where it counts a thread's finer); and no pause in it.
    EXPECT_GE(cpuMs, threadProcessor - 16);
    EXPECT_LE(cpuMs, at - kPause + 50);
}

// Runs one of the children above with the trace naming a file, and returns
// what the file holds once the child has ended.
std::string TraceOfChild(const char* test, const char* variable, const std::wstring& path) {
    ::SetEnvironmentVariableW(kStartupTraceVariable, path.c_str());
    auto child = testing::StartChildTest(test, variable);
    ::SetEnvironmentVariableW(kStartupTraceVariable, nullptr);
    EXPECT_TRUE(child);
    if (!child) return {};
    EXPECT_EQ(testing::WaitForExit(*child, 30000), std::optional<DWORD>(0));
    return ReadText(path);
}

TEST(StartupTrace, TheFirstPageIsNotLostToAReaderThatHasTheFileOpen) {
    testing::TempFolder folder;
    const std::wstring path = folder / L"trace.txt";
    const std::string trace =
        TraceOfChild("StartupTraceChild.ChildCompletesItsTraceWhileAReaderHoldsTheFile", kChildVariable, path);
    EXPECT_NE(trace.find("first-frame "), std::string::npos) << trace;
    EXPECT_NE(trace.find("first-page "), std::string::npos) << trace;
    EXPECT_FALSE(::GetFileAttributesW((path + L".partial").c_str()) != INVALID_FILE_ATTRIBUTES) << "nothing left beside it";
}

TEST(StartupTrace, TheFirstPageCarriesTheProcessorTimeTheTimersAndTheCounts) {
    testing::TempFolder folder;
    const std::wstring path = folder / L"trace.txt";
    const std::string trace = TraceOfChild("StartupTraceChild.ChildNotesWhatItsStartCost", kCostChildVariable, path);
    EXPECT_NE(trace.find("first-page "), std::string::npos) << trace;
}

}  // namespace
}  // namespace lirvo::runtime
