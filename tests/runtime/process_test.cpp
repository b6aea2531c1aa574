/*
 * Tests RunProgram, OwnFileName and TerminateSelf by copying the probe program (runtime_probe.exe
 * beside the test binary) to temporary paths, starting it, and reading back the ".ran" record it
 * writes beside itself. ReadRecord turns that record into a ProbeRecord, so each check compares
 * what the started program actually received: its command line, its show command or its own name.
 * NextHandleValues samples the handle values the process would hand out next. Taking it after a
 * warm-up start, then again after the calls under test, reveals any handle RunProgram left open.
 */
#include "runtime/process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/files.h"
#include "skin/core/file_io.h"
#include "platform/unique_handle.h"
#include "tests/support/temp_folder.h"

namespace lirvo::runtime {
namespace {

using testing::TempFolder;

using testing::Utf8;

// Folder of the running test binary, without a trailing backslash; the probe program is expected
// there.
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // rfind finds the last backslash, so C:\a\b.exe gives C:\a.
    return folder.substr(0, folder.rfind(L'\\'));
}

// Puts a copy of the probe program at `path`.
void PlaceProbe(const std::wstring& path) {
    const std::wstring probe = OwnFolder() + L"\\runtime_probe.exe";
    // FALSE lets the copy overwrite an existing file, so a path can be reused across cases.
    ASSERT_TRUE(::CopyFileW(probe.c_str(), path.c_str(), FALSE)) << "copy " << probe << " to " << path;
}

// What the probe wrote, in UTF-8.
struct ProbeRecord {
    std::string commandLine;
    // -2 differs from the -1 the probe writes when it was given no show flag.
    int showCommand = -2;
    std::string ownName;
};

// Gives nullopt only when "<probePath>.ran" cannot be read; lines the probe did not write stay
// empty, and a missing show line parses as 0.
std::optional<ProbeRecord> ReadRecord(const std::wstring& probePath) {
    const std::optional<ByteArray> bytes = ReadWholeFile(probePath + L".ran");
    if (!bytes) return std::nullopt;
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    ProbeRecord record;
    std::string show;
    std::getline(lines, record.commandLine);
    std::getline(lines, show);
    std::getline(lines, record.ownName);
    record.showCommand = std::atoi(show.c_str());
    return record;
}

// The values the next 32 new handles get. Handles take the lowest free
// slots, so a handle left open between two calls changes the list.
std::vector<HANDLE> NextHandleValues() {
    // All 32 events are held in `events` until return, so each takes a different slot and the list
    // shows the lowest 32 free ones.
    std::vector<UniqueHandle> events;
    std::vector<HANDLE> values;
    for (int count = 0; count < 32; ++count) {
        events.emplace_back(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        values.push_back(events.back().Get());
    }
    return values;
}

// Each case pairs a show mode with the command the probe must report: no mode and 2 give
// SW_SHOWNORMAL, while 0, -7 and 1 give SW_HIDE and 7 gives the same as 6, so values outside one
// to six are covered too.
TEST(RunProgramTest, ShowModesReachTheStartedProgram) {
    TempFolder temp;
    const std::wstring probe = temp / L"probe.exe";
    PlaceProbe(probe);
    struct Case {
        std::optional<std::int32_t> mode;
        int showCommand;
    };
    const Case cases[] = {
        {std::nullopt, SW_SHOWNORMAL}, {1, SW_HIDE}, {2, SW_SHOWNORMAL}, {3, SW_SHOWMINIMIZED},
        {4, SW_SHOWMAXIMIZED}, {5, SW_SHOWNOACTIVATE}, {6, SW_MINIMIZE}, {0, SW_HIDE}, {-7, SW_HIDE}, {7, SW_MINIMIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "not given");
        ::DeleteFileW((probe + L".ran").c_str());
        // true makes RunProgram wait for the probe to end, so the record is complete when it
        // returns; the record was deleted just before, so a stale one from the previous case
        // cannot pass.
        ASSERT_TRUE(RunProgram(probe, true, c.mode));
        const std::optional<ProbeRecord> record = ReadRecord(probe);
        ASSERT_TRUE(record) << "the program did not run to its end before RunProgram returned";
        EXPECT_EQ(record->showCommand, c.showCommand);
    }
}

TEST(RunProgramTest, ProgramPathWithSpacesIsQuotedSoNoPrefixRuns) {
    TempFolder temp;
    // Unquoted, L"<temp>\with space\probe.exe" would start L"<temp>\with.exe".
    ASSERT_TRUE(CreateFolder(temp / L"with space"));
    const std::wstring probe = temp / L"with space\\probe.exe";
    const std::wstring decoy = temp / L"with.exe";
    PlaceProbe(probe);
    // The decoy is a real copy of the probe, so if the unquoted prefix were started it would leave
    // "with.exe.ran" behind.
    PlaceProbe(decoy);

    ASSERT_TRUE(RunProgram(probe, true));
    std::optional<ProbeRecord> record = ReadRecord(probe);
    ASSERT_TRUE(record);
    // The probe sees its own spaced path wrapped in quotes.
    EXPECT_EQ(record->commandLine, Utf8(L"\"" + probe + L"\""));
    EXPECT_FALSE(PathExists(decoy + L".ran")) << "the prefix program ran";

    // The argument follows the spaced path in one string; the expected command line puts the
    // quotes around the path alone and keeps " own-name" after them.
    ASSERT_TRUE(RunProgram(probe + L" own-name", true));
    record = ReadRecord(probe);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->commandLine, Utf8(L"\"" + probe + L"\" own-name"));
    EXPECT_FALSE(PathExists(decoy + L".ran"));
}

TEST(RunProgramTest, MissingProgramGivesFalseAndLeaksNoHandle) {
    TempFolder temp;
    // The first call may load libraries and open handles that stay for the process's life; making
    // it before `before` keeps them out of the comparison.
    EXPECT_FALSE(RunProgram(temp / L"warm-up.exe", false));  // loads what later calls reuse
    const std::vector<HANDLE> before = NextHandleValues();
    {
        // Checks the detector itself: `first` is closed but `second` stays open above it, so the
        // next values must differ from `before`.
        UniqueHandle first(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        const UniqueHandle second(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        first.Reset();
        ASSERT_NE(NextHandleValues(), before) << "an open handle behind a closed one must show";
    }
    // A missing file, a missing folder and an empty path must each fail.
    for (const std::wstring& missing : {temp / L"nothing.exe", temp / L"no folder\\nothing.exe", std::wstring()})
        EXPECT_FALSE(RunProgram(missing, false)) << missing;
    // Equal lists mean none of the three failed starts kept a handle.
    EXPECT_EQ(NextHandleValues(), before);
}

TEST(RunProgramTest, StartedProgramsLeaveNoHandleOpen) {
    TempFolder temp;
    const std::wstring probe = temp / L"probe.exe";
    PlaceProbe(probe);
    ASSERT_TRUE(RunProgram(probe, true));  // the first start loads what later starts reuse
    const std::vector<HANDLE> before = NextHandleValues();
    ASSERT_TRUE(RunProgram(probe, true));
    // A waiting and a non-waiting start are both covered; the list after them must match the one
    // taken between starts.
    ASSERT_TRUE(RunProgram(probe, false));
    EXPECT_EQ(NextHandleValues(), before);
}

TEST(RunProgramTest, WithoutWaitingReturnsWhileTheProgramRuns) {
    TempFolder temp;
    const std::wstring probe = temp / L"probe.exe";
    PlaceProbe(probe);
    // The probe holds until the event is set (20 s at most), so a RunProgram
    // that waited for it would return only after it had written ".done".
    const std::wstring eventName = L"lirvo-probe-hold-" + std::to_wstring(::GetCurrentProcessId());
    // The event is manual-reset and starts unset; the process id in its name keeps concurrent test
    // runs from sharing it.
    const UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_TRUE(release);
    ASSERT_TRUE(RunProgram(probe + L" hold " + eventName, false));
    // The probe waits on the event before writing ".done", so the file is absent here only if
    // RunProgram returned without waiting for it.
    EXPECT_FALSE(PathExists(probe + L".done")) << "RunProgram waited for the program";

    ::SetEvent(release.Get());
    // Polls every 100 ms up to 200 times, which covers the probe's own 20 s wait.
    for (int attempt = 0; attempt < 200 && !PathExists(probe + L".done"); ++attempt) ::Sleep(100);
    EXPECT_TRUE(PathExists(probe + L".done")) << "the program was started and ran to its end";
    const std::optional<ProbeRecord> record = ReadRecord(probe);
    ASSERT_TRUE(record);
    // This path was passed unquoted and reaches the probe exactly as given.
    EXPECT_EQ(record->commandLine, Utf8(probe + L" hold " + eventName));
}

TEST(OwnFileNameTest, NamesTheRunningProgramWithoutItsFolder) {
    // The test binary itself is expected to be named runtime_tests.exe.
    EXPECT_EQ(OwnFileName(), L"runtime_tests.exe");

    TempFolder temp;
    // A copy under a Chinese file name checks that OwnFileName keeps non-ASCII characters in the
    // started program.
    const std::wstring reader = temp / L"LirvoPDF阅读器.exe";
    PlaceProbe(reader);
    ASSERT_TRUE(RunProgram(reader + L" own-name", true));
    const std::optional<ProbeRecord> record = ReadRecord(reader);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ownName, Utf8(L"LirvoPDF阅读器.exe"));
}

// A program in a folder of any language starts and knows its own name, its
// command line reaching it unchanged (narrow, these came out as "?").
TEST(RunProgramTest, ProgramsOfEveryLanguageStartUnderTheirOwnNames) {
    TempFolder temp;
    // Folder and file share each name, so both the folder part and the file part of the path carry
    // non-ASCII text.
    for (const std::wstring& name : {std::wstring(L"Zo\u00EB \uD55C\uAD6D"), std::wstring(L"\u95B1\u8B80 \u00A5")}) {
        ASSERT_TRUE(CreateFolder(temp / name));
        const std::wstring program = temp / name + L"\\" + name + L".exe";
        PlaceProbe(program);
        ASSERT_TRUE(RunProgram(program + L" own-name", true)) << name;
        const std::optional<ProbeRecord> record = ReadRecord(program);
        ASSERT_TRUE(record) << name;
        EXPECT_EQ(record->commandLine, Utf8(L"\"" + program + L"\" own-name"));
        EXPECT_EQ(record->ownName, Utf8(name + L".exe"));
    }
}

TEST(TerminateSelfTest, EndsTheProcessWithTheExitCode) {
    TempFolder temp;
    const std::wstring probe = temp / L"probe.exe";
    PlaceProbe(probe);
    // Each of 0, 7 and 255 must arrive unchanged as the exit code.
    for (std::int32_t code : {0, 7, 255}) {
        ::DeleteFileW((probe + L".ran").c_str());
        std::wstring command = L"\"" + probe + L"\" terminate " + std::to_wstring(code);
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION started{};
        // The probe is started directly rather than through RunProgram, which gives this test the
        // process handle needed to read the exit code.
        ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &started));
        const UniqueHandle process(started.hProcess);
        const UniqueHandle thread(started.hThread);
        ASSERT_EQ(::WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
        // 12345 survives only if GetExitCodeProcess writes nothing, so it cannot pass as any
        // tested code.
        DWORD exitCode = 12345;
        ASSERT_TRUE(::GetExitCodeProcess(process.Get(), &exitCode));
        // The probe returns 3 if TerminateSelf came back and 2 if it could not write its record,
        // so only the exact code shows that TerminateSelf ended it.
        EXPECT_EQ(exitCode, static_cast<DWORD>(code)) << "3 means TerminateSelf returned";
        const std::optional<ProbeRecord> record = ReadRecord(probe);
        ASSERT_TRUE(record) << "the probe did not run";
        EXPECT_EQ(record->commandLine, Utf8(command));
    }
}

}  // namespace
}  // namespace lirvo::runtime
