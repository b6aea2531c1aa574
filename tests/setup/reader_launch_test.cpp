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

// Accounts as Windows names them: a user's, an administrator's, the built-in
// Administrator (RID 500) and LocalSystem.
constexpr wchar_t kUser[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr wchar_t kAdministrator[] = L"S-1-5-21-1004336348-1177238915-682003330-1002";
constexpr wchar_t kBuiltInAdministrator[] = L"S-1-5-21-1004336348-1177238915-682003330-500";
constexpr wchar_t kLocalSystem[] = L"S-1-5-18";

// May setup start the reader itself, for each way a setup can come to run:
// only where that gives the reader the rights a double click on the desktop
// would. The elevation type cannot tell these apart: it is "default" (no
// linked token) for a standard user, with UAC off, for the built-in
// Administrator and for LocalSystem alike.
TEST(ReaderLaunch, SetupStartsTheReaderOnlyWithTheDesktopUsersOwnRights) {
    const struct {
        const char* situation;
        TokenFacts setup;
        std::optional<TokenFacts> shell;
        bool direct;
    } cases[] = {
        {"a standard user, not elevated", {kUser, false}, TokenFacts{kUser, false}, true},
        {"not elevated, no desktop shell", {kUser, false}, std::nullopt, true},
        {"an administrator under UAC, elevated", {kAdministrator, true}, TokenFacts{kAdministrator, false}, false},
        {"UAC off: the administrator's desktop is as elevated as setup", {kAdministrator, true},
         TokenFacts{kAdministrator, true}, true},
        {"the built-in Administrator signed in, its desktop elevated too", {kBuiltInAdministrator, true},
         TokenFacts{kBuiltInAdministrator, true}, true},
        {"the built-in Administrator typed in over a user's shoulder", {kBuiltInAdministrator, true},
         TokenFacts{kUser, false}, false},
        {"another administrator typed in over a user's shoulder", {kAdministrator, true}, TokenFacts{kUser, false},
         false},
        {"another administrator whose own desktop is elevated", {kAdministrator, true}, TokenFacts{kUser, true},
         false},
        {"LocalSystem, started by a deployment service", {kLocalSystem, true}, TokenFacts{kUser, false}, false},
        {"LocalSystem with no desktop shell", {kLocalSystem, true}, std::nullopt, false},
        {"elevated, the desktop shell unreadable", {kAdministrator, true}, std::nullopt, false},
        {"elevated, its own account unreadable", {L"", true}, TokenFacts{L"", true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(MayStartDirectly({c.setup, c.shell}), c.direct);
    }
}

// Who starts the reader, for each answer of the shell and each verdict on
// setup's rights: with rights that are not the desktop user's it is never
// setup itself.
TEST(ReaderLaunch, TheReaderNeverStartsWithSetupsElevatedRights) {
    const LaunchFacts overTheShoulder{{kBuiltInAdministrator, true}, TokenFacts{kUser, false}};
    const LaunchFacts standardUser{{kUser, false}, TokenFacts{kUser, false}};
    const struct {
        bool shellStarts;
        const LaunchFacts& facts;
        LaunchRoute route;
        bool setupStartsIt;
    } cases[] = {
        {true, overTheShoulder, LaunchRoute::DesktopShell, false},
        {true, standardUser, LaunchRoute::DesktopShell, false},
        {false, overTheShoulder, LaunchRoute::LeftToUser, false},
        {false, standardUser, LaunchRoute::Direct, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shell " << (c.shellStarts ? "starts it" : "fails") << ", setup "
                                          << (c.facts.setup.elevated ? "elevated" : "not elevated"));
        TempFolder temp;
        const std::wstring reader = PlaceProbe(temp.Path());
        std::wstring asked;
        const LaunchRoute route = LaunchAsDesktopUser(
            reader,
            [&](const std::wstring& program) {
                asked = program;
                return c.shellStarts;
            },
            [&] { return c.facts; });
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
    EXPECT_EQ(LaunchAsDesktopUser(temp / L"missing.exe", noShell, [&] { return standardUser; }), LaunchRoute::Failed);
}

// The facts read from the real tokens: this process and the desktop shell
// of the test prefix run as one account (Wine gives both full rights), so
// setup may start the reader itself here, as with UAC off.
TEST(ReaderLaunch, TheFactsAreReadFromTheRealTokens) {
    const LaunchFacts facts = ReadLaunchFacts();
    EXPECT_EQ(facts.setup.user.rfind(L"S-1-5-", 0), 0u) << Utf8(facts.setup.user);
    if (facts.desktopShell) {
        EXPECT_EQ(facts.desktopShell->user, facts.setup.user);
        EXPECT_EQ(facts.desktopShell->elevated, facts.setup.elevated);
        EXPECT_TRUE(MayStartDirectly(facts));
    }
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
        EXPECT_EQ(route, MayStartDirectly(ReadLaunchFacts()) ? LaunchRoute::Direct : LaunchRoute::LeftToUser);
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
    const LaunchFacts standardUser{{L"S-1-5-21-1-2-3-1001", false}, std::nullopt};
    EXPECT_EQ(LaunchAsDesktopUser(reader, noShell, [&] { return standardUser; }), LaunchRoute::Direct);
    EXPECT_EQ(asked, reader) << Utf8(asked);
    EXPECT_TRUE(Ran(reader)) << Utf8(reader);
    ::DeleteFileW((reader + L".ran").c_str());

    if (StartThroughDesktopShell(reader)) {
        EXPECT_TRUE(Ran(reader)) << "the shell said it started " << Utf8(reader);
    }
}

}  // namespace
}  // namespace lirvo::setup
