#include "runtime/startup_trace.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/unique_handle.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace lirvo::runtime {
namespace {

constexpr char kChildVariable[] = "LIRVO_TRACE_CHILD";

std::string ReadText(const std::wstring& path) {
    std::ifstream file(path.c_str());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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

TEST(StartupTrace, TheFirstPageIsNotLostToAReaderThatHasTheFileOpen) {
    testing::TempFolder folder;
    const std::wstring path = folder / L"trace.txt";
    ::SetEnvironmentVariableW(kStartupTraceVariable, path.c_str());
    auto child = testing::StartChildTest("StartupTraceChild.ChildCompletesItsTraceWhileAReaderHoldsTheFile",
                                         kChildVariable);
    ::SetEnvironmentVariableW(kStartupTraceVariable, nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(testing::WaitForExit(*child, 30000), std::optional<DWORD>(0));
    const std::string trace = ReadText(path);
    EXPECT_NE(trace.find("first-frame "), std::string::npos) << trace;
    EXPECT_NE(trace.find("first-page "), std::string::npos) << trace;
    EXPECT_FALSE(::GetFileAttributesW((path + L".partial").c_str()) != INVALID_FILE_ATTRIBUTES) << "nothing left beside it";
}

}  // namespace
}  // namespace lirvo::runtime
