#include "setup/reader_launch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/files.h"
#include "tests/support/temp_folder.h"

namespace lirvo::setup {
namespace {

using lirvo::testing::TempFolder;
using lirvo::testing::Utf8;

// A copy of the runtime tests' probe program, named as the reader in
// `target`, which writes "<itself>.ran" when it runs.
std::wstring PlaceProbe(const std::wstring& target) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder = folder.substr(0, folder.rfind(L'\\'));
    const std::wstring probe = folder.substr(0, folder.rfind(L'\\')) + L"\\runtime\\runtime_probe.exe";
    const std::wstring copy = target + L"\\LirvoPDF阅读器.exe";
    EXPECT_TRUE(::CopyFileW(probe.c_str(), copy.c_str(), FALSE)) << Utf8(probe);
    return copy;
}

bool Ran(const std::wstring& program) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (runtime::PathExists(program + L".ran")) return true;
        ::Sleep(100);
    }
    return false;
}

// Who starts the reader, for each answer of the shell and each kind of
// token: with setup's administrator rights it is never setup itself.
TEST(ReaderLaunch, TheReaderNeverStartsWithSetupsElevatedRights) {
    const struct {
        bool shellStarts;
        bool elevated;
        LaunchRoute route;
        bool setupStartsIt;
    } cases[] = {
        {true, true, LaunchRoute::DesktopShell, false},
        {true, false, LaunchRoute::DesktopShell, false},
        {false, true, LaunchRoute::LeftToUser, false},
        {false, false, LaunchRoute::Direct, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shell " << (c.shellStarts ? "starts it" : "fails") << ", setup "
                                          << (c.elevated ? "elevated" : "not elevated"));
        TempFolder temp;
        const std::wstring reader = PlaceProbe(temp.Path());
        std::wstring asked;
        const LaunchRoute route = LaunchAsDesktopUser(
            reader,
            [&](const std::wstring& program) {
                asked = program;
                return c.shellStarts;
            },
            [&] { return c.elevated; });
        EXPECT_EQ(route, c.route);
        EXPECT_EQ(asked, reader) << "the shell is always asked first: " << Utf8(asked);
        if (c.setupStartsIt) {
            EXPECT_TRUE(Ran(reader));
        } else {
            ::Sleep(1000);
            EXPECT_FALSE(runtime::PathExists(reader + L".ran")) << "setup must not start it itself";
        }
    }
    const auto noShell = [](const std::wstring&) { return false; };
    TempFolder temp;
    EXPECT_EQ(LaunchAsDesktopUser(temp / L"missing.exe", noShell, [] { return false; }), LaunchRoute::Failed);
}

// The real desktop shell, as the test prefix offers it: Wine's explorer
// answers for the desktop, so the shell route is taken there, and the reader
// runs, started once.
TEST(ReaderLaunch, TheRealDesktopShellStartsTheReader) {
    TempFolder temp;
    const std::wstring reader = PlaceProbe(temp.Path());
    // A prefix just made may not have its desktop registered with the shell
    // yet: then nothing is started, and the route below says so.
    const bool shellStarted = StartThroughDesktopShell(reader);
    if (shellStarted) {
        EXPECT_TRUE(Ran(reader)) << "the shell said it started the reader";
    } else {
        ::Sleep(1000);
        EXPECT_FALSE(runtime::PathExists(reader + L".ran")) << "the shell said it did not start the reader";
    }
    ::DeleteFileW((reader + L".ran").c_str());

    const LaunchRoute route = LaunchAsDesktopUser(reader);
    if (shellStarted) {
        EXPECT_EQ(route, LaunchRoute::DesktopShell);
        EXPECT_TRUE(Ran(reader));
    } else {
        EXPECT_EQ(route, IsRunningElevated() ? LaunchRoute::LeftToUser : LaunchRoute::Direct);
    }
}

// A reader in a folder of any language is started under its own name, by
// setup or by the shell, whatever code page the system runs.
TEST(ReaderLaunch, AReaderInAFolderOfAnyLanguageStarts) {
    TempFolder temp;
    // Latin with a diaeresis and Korean: neither is in code page 936.
    const std::wstring folder = temp / L"Zo\u00EB \uD55C\uAD6D\uC5B4";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring reader = PlaceProbe(folder);
    std::wstring asked;
    const auto noShell = [&](const std::wstring& program) {
        asked = program;
        return false;
    };
    EXPECT_EQ(LaunchAsDesktopUser(reader, noShell, [] { return false; }), LaunchRoute::Direct);
    EXPECT_EQ(asked, reader) << Utf8(asked);
    EXPECT_TRUE(Ran(reader)) << Utf8(reader);
    ::DeleteFileW((reader + L".ran").c_str());

    if (StartThroughDesktopShell(reader)) {
        EXPECT_TRUE(Ran(reader)) << "the shell said it started " << Utf8(reader);
    }
}

}  // namespace
}  // namespace lirvo::setup
