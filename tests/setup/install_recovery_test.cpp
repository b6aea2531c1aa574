// An installation cut short anywhere is set right by the next run: the
// journal's notes and recovery rules, and the installation and its finish
// ended in a child process at every change they make.

#include "setup/install_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "platform/com_apartment.h"
#include "platform/unique_handle.h"
#include "resources/setup_data.h"
#include "runtime/files.h"
#include "runtime/shell.h"
#include "setup/installation.h"
#include "setup/setup_options.h"
#include "skin/core/file_io.h"
#include "tests/setup/registry_reading.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace lirvo::setup {
namespace {

using lirvo::testing::TempFolder;
using lirvo::testing::Utf8;
using Claim = InstallJournal::Claim;
using Kind = RecoveryStep::Kind;

// Builds a journal with one of each kind of note: two created folders listed parent first, a claim
// on the reader whose old file was set aside, a claim on LirvoCore.dll with an empty aside
// (nothing stood there before), and a claim on ins.zip with an aside and the flag set. In the
// recovery cases below, the flagged claim's aside is moved back even in the Installed phase, while
// the unflagged reader's aside is deleted.
InstallJournal SampleJournal(InstallJournal::Phase phase) {
    return {L"D:\\软件\\Zo\u00EB\\",
            phase,
            {L"D:\\软件", L"D:\\软件\\Zo\u00EB"},
            {{L"D:\\软件\\Zo\u00EB\\LirvoPDF阅读器.exe", L"D:\\软件\\Zo\u00EB\\LirvoPDF阅读器.exe.lirvo-old", false},
             {L"D:\\软件\\Zo\u00EB\\LirvoCore.dll", L"", false},
             {L"D:\\软件\\Zo\u00EB\\ins.zip", L"D:\\软件\\Zo\u00EB\\ins.zip.lirvo-old2", true}}};
}

// Both phases must survive JournalLines then ParseJournal unchanged, so the phase is carried in
// the lines and not implied.
TEST(InstallJournal, NotesReadBackAsWritten) {
    for (const auto phase : {InstallJournal::Phase::Installing, InstallJournal::Phase::Installed}) {
        const InstallJournal journal = SampleJournal(phase);
        EXPECT_EQ(ParseJournal(JournalLines(journal)), std::optional<InstallJournal>(journal));
    }
    // A journal with no folders and no claims still round-trips, so empty lists are neither
    // dropped nor turned into a parse failure.
    const InstallJournal bare{L"C:\\x\\", InstallJournal::Phase::Installing, {}, {}};
    EXPECT_EQ(ParseJournal(JournalLines(bare)), std::optional<InstallJournal>(bare));
}

// Each case bends one thing in a copy of valid lines, and ParseJournal must then reject the whole
// journal rather than recover what it can; the indexes show the format line first, the folder
// second and the phase third.
TEST(InstallJournal, LinesOfAnotherKindAreNoJournal) {
    std::vector<std::wstring> good = JournalLines(SampleJournal(InstallJournal::Phase::Installing));
    const struct {
        const char* what;
        std::function<void(std::vector<std::wstring>&)> bend;
    } cases[] = {
        {"nothing", [](auto& lines) { lines.clear(); }},
        {"another format", [](auto& lines) { lines[0] = L"LirvoInstallJournal 2"; }},
        {"no folder", [](auto& lines) { lines.erase(lines.begin() + 1); }},
        {"no phase", [](auto& lines) { lines.erase(lines.begin() + 2); }},
        {"an unknown phase", [](auto& lines) { lines[2] = L"phase\tfinishing"; }},
        {"an unknown note", [](auto& lines) { lines.push_back(L"moved\tC:\\a"); }},
        {"a claim cut short", [](auto& lines) { lines.push_back(L"claim\tC:\\a\t"); }},
        {"a claim's flag of another kind", [](auto& lines) { lines.push_back(L"claim\tC:\\a\t\tyes"); }},
        {"an empty path", [](auto& lines) { lines.push_back(L"created\t"); }},
    };
    // A fresh copy per case keeps one bend from leaking into the next.
    for (const auto& c : cases) {
        std::vector<std::wstring> lines = good;
        c.bend(lines);
        EXPECT_EQ(ParseJournal(lines), std::nullopt) << c.what;
    }
}

// What recovery does follows from the notes and from what is really there.
TEST(InstallJournal, RecoveryTakesBackOrKeepsAsThePhaseSays) {
    // The same paths SampleJournal claims, so each case's set of existing paths decides which of
    // its notes still apply.
    const std::wstring folder = L"D:\\软件\\Zo\u00EB\\";
    const std::wstring reader = folder + L"LirvoPDF阅读器.exe", readerAside = reader + L".lirvo-old";
    const std::wstring core = folder + L"LirvoCore.dll";
    const std::wstring archive = folder + L"ins.zip", archiveAside = archive + L".lirvo-old2";
    using Exists = std::set<std::wstring>;
    // In the Installing phase the claims are undone newest first (archive, core, reader), each new
    // file deleted before its aside is moved back, then the created folders child first; an
    // existing file without an aside, as in the first case, is left alone. In the Installed phase
    // only the asides matter: the reader's is deleted, while the flagged archive's comes back.
    const struct {
        const char* what;
        InstallJournal::Phase phase;
        Exists exists;
        std::vector<RecoveryStep> steps;
    } cases[] = {
        {"killed before anything was moved: nothing of the user's is touched",
         InstallJournal::Phase::Installing,
         {L"D:\\软件", L"D:\\软件\\Zo\u00EB", reader, archive},
         {{Kind::RemoveEmptyFolder, L"D:\\软件\\Zo\u00EB", {}}, {Kind::RemoveEmptyFolder, L"D:\\软件", {}}}},
        {"killed during the extraction: setup's files go, the old ones and the user's come back",
         InstallJournal::Phase::Installing,
         {L"D:\\软件", L"D:\\软件\\Zo\u00EB", reader, readerAside, core, archive, archiveAside},
         {{Kind::DeleteFile, archive, {}},
          {Kind::MoveBack, archive, archiveAside},
          {Kind::DeleteFile, core, {}},
          {Kind::DeleteFile, reader, {}},
          {Kind::MoveBack, reader, readerAside},
          {Kind::RemoveEmptyFolder, L"D:\\软件\\Zo\u00EB", {}},
          {Kind::RemoveEmptyFolder, L"D:\\软件", {}}}},
        {"killed after the payload was whole: the replaced files go, setup's archive too, the user's comes back",
         InstallJournal::Phase::Installed,
         {reader, readerAside, core, archive, archiveAside},
         {{Kind::DeleteFile, readerAside, {}}, {Kind::DeleteFile, archive, {}}, {Kind::MoveBack, archive, archiveAside}}},
        {"killed after the user's file came back: nothing left to do",
         InstallJournal::Phase::Installed,
         {reader, core, archive},
         {}},
    };
    for (const auto& c : cases) {
        // Answers whether a path exists from the case's set alone, so RecoverySteps is judged
        // without touching the disk.
        const auto exists = [&](std::wstring_view path) { return c.exists.contains(std::wstring(path)); };
        EXPECT_EQ(RecoverySteps(SampleJournal(c.phase), exists), c.steps) << c.what;
    }
}

// ---- The installation ended at every change ---------------------------------

constexpr char kChildVariable[] = "LIRVO_RECOVERY_CHILD";
// The parent passes the folder and the change to die at through the environment, which the child
// inherits.
constexpr wchar_t kFolderVariable[] = L"LIRVO_RECOVERY_FOLDER";
constexpr wchar_t kKillVariable[] = L"LIRVO_RECOVERY_KILL_AT";
// The parent expects exactly this exit code; a child that finished, failed an assertion or crashed
// ends with another one.
constexpr DWORD kKilledExitCode = 57;

// Returns an empty string when the variable is unset, and also when it does not fit:
// GetEnvironmentVariableW then returns the size it would need, at least 520 here, so the length
// test yields 0.
std::wstring Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return std::wstring(value, length < MAX_PATH * 2 ? length : 0);
}

// Both shortcut options are on so that the desktop link and the start menu group are checked after
// each recovered run.
SetupOptions Options(const std::wstring& folder) {
    SetupOptions options;
    options.installFolder = folder;
    options.desktopShortcut = true;
    options.startMenuGroup = true;
    return options;
}

// One installation and its finish as setup does them, telling each change
// to `observe` first.
void InstallAndFinish(const std::wstring& folder, std::function<void(std::wstring_view)> observe) {
    // The apartment stays alive for the whole install and finish; the observer is set before the
    // first change and cleared after the last, so no later run calls a lambda whose captures have
    // gone.
    const ComApartment com;
    SetInstallStepObserver(std::move(observe));
    runtime::ArchiveComponent archive;
    // The callback always returns true, so the installation goes ahead whatever paths it is shown.
    const InstallResult installed =
        InstallPayload(folder, Payload(), archive, [](const std::vector<std::wstring>&) { return true; });
    EXPECT_TRUE(installed.Succeeded()) << Utf8(InstallFailureMessage(folder, installed));
    const FinishResult finished = FinishInstallation(Options(folder), folder + L"advertising\\", installed);
    EXPECT_TRUE(finished.leftBehind.empty()) << Utf8(LeftBehindMessage(finished.leftBehind));
    SetInstallStepObserver({});
}

// Runs only in the child the table starts: installs and finishes until the
// change it is told to die at.
TEST(InstallRecoveryChild, InstallsUntilItIsEnded) {
    // Only the child run does this; std::stoi throws if the kill variable is missing, so the child
    // always needs both variables.
    if (!testing::IsChildRun(kChildVariable)) GTEST_SKIP() << "runs as a child process only";
    const int killAt = std::stoi(Variable(kKillVariable));
    int step = 0;
    // The observer hears of each change before it is made, so dying at index killAt leaves changes
    // 0 to killAt−1 done and that one not; TerminateProcess runs no destructors, as an ended
    // process would.
    InstallAndFinish(Variable(kFolderVariable), [&](std::wstring_view) {
        if (step++ == killAt) ::TerminateProcess(::GetCurrentProcess(), kKilledExitCode);
    });
    // Reached only if fewer changes happened than the parent counted, and the child then exits
    // with a code other than the expected one.
    ADD_FAILURE() << "the installation ended before change " << killAt;
}

using Files = std::map<std::wstring, ByteArray>;

// Keys are paths relative to `folder`, which must end with a backslash; subfolders recurse and
// prefix their names, and a file that cannot be read counts as empty.
Files FilesIn(const std::wstring& folder) {
    Files files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            for (auto& [inner, bytes] : FilesIn(folder + name + L"\\")) files[name + L"\\" + inner] = bytes;
        else
            files[name] = ReadWholeFile(folder + name).value_or(ByteArray{});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return files;
}

// The payload's files as setup writes them, read from its archive.
Files NewInstallation() {
    // The payload alone, without the finish, so the journal it leaves must go before any test
    // loads one.
    TempFolder scratch;
    runtime::ArchiveComponent archive;
    const std::wstring folder = scratch.Path() + L"\\";
    EXPECT_EQ(InstallPayload(folder, Payload(), archive).failure, InstallResult::Failure::None);
    Files files = FilesIn(folder);
    // ins.zip is left out of the expected files.
    files.erase(L"ins.zip");
    RemoveJournal();  // it was never finished: the files are all this needs
    return files;
}

// One starting state for the folder; `top` is what Prepare and the cleanup remove.
struct Fixture {
    const char* what;
    std::wstring top;      // the level below the temporary folder that holds it
    std::wstring folder;   // inside `top`, ending with a backslash
    Files usersFiles;      // the user's files in it before setup
    bool earlierInstallation;
};

// The folder as a finished run leaves it, and the state between runs.
class InstallRecovery : public ::testing::Test {
protected:
    // Filled once for the suite and reused by every run's checks.
    static void SetUpTestSuite() { newFiles_ = new Files(NewInstallation()); }
    static void TearDownTestSuite() { delete newFiles_; }

    // The earlier installation: the reader's own files, of another build.
    static Files OldInstallation() {
        // Same names as the new files, each with three bytes appended, so old and new differ byte
        // for byte but not by name.
        Files old = *newFiles_;
        for (auto& [name, bytes] : old) bytes.insert(bytes.end(), {'o', 'l', 'd'});
        return old;
    }

    // Every run starts from the same folders: the levels an installation
    // creates are counted among its changes.
    void Prepare(const std::wstring& folder, const Fixture& fixture) {
        // Removing `top` each time makes the install create the same levels again; with no user
        // files and no earlier installation the folder does not exist at all.
        RemoveJournal();
        testing::RemoveTree(fixture.top);
        if (fixture.usersFiles.empty() && !fixture.earlierInstallation) return;
        ASSERT_TRUE(runtime::CreateFolderLevels(folder));
        for (const auto& [name, bytes] : fixture.usersFiles) ASSERT_TRUE(WriteWholeFile(folder + name, bytes));
        if (!fixture.earlierInstallation) return;
        for (const auto& [name, bytes] : OldInstallation()) ASSERT_TRUE(WriteWholeFile(folder + name, bytes));
    }

    // Between the runs and after them: the user's files byte for byte under
    // their names, the installation whole (the one of before, or the new
    // one), nothing under a temporary name, no journal.
    void ExpectWhole(const std::wstring& folder, const Fixture& fixture, bool newOnly) {
        // The run passes only if the user's files match exactly, no name carries .lirvo-old, and
        // every file belongs to the user or to the new installation.
        const Files files = FilesIn(folder);
        for (const auto& [name, bytes] : fixture.usersFiles) {
            const auto found = files.find(name);
            EXPECT_TRUE(found != files.end() && found->second == bytes) << "the user's " << Utf8(name);
        }
        for (const auto& [name, bytes] : files) {
            EXPECT_EQ(name.find(L".lirvo-old"), std::wstring::npos) << "left under a temporary name: " << Utf8(name);
            EXPECT_TRUE(fixture.usersFiles.contains(name) || newFiles_->contains(name))
                << "a file nobody wrote: " << Utf8(name);
        }
        // True when each expected file is present with the expected bytes.
        const auto installation = [&](const Files& expected) {
            return std::all_of(expected.begin(), expected.end(), [&](const auto& file) {
                const auto found = files.find(file.first);
                return found != files.end() && found->second == file.second;
            });
        };
        // True when no file of the new installation is present.
        const bool nothing = std::none_of(newFiles_->begin(), newFiles_->end(),
                                          [&](const auto& file) { return files.contains(file.first); });
        // Just after a kill, an earlier installation may be old or new but must be complete;
        // without one, the folder holds none of the new files or all of them.
        if (newOnly)
            EXPECT_TRUE(installation(*newFiles_)) << "the new installation, whole";
        else if (fixture.earlierInstallation)
            EXPECT_TRUE(installation(OldInstallation()) || installation(*newFiles_)) << "old or new, but whole";
        else
            EXPECT_TRUE(nothing || installation(*newFiles_)) << "nothing of the reader, or all of it";
        // LoadJournal returning nothing shows the journal was removed, not left for another run.
        EXPECT_EQ(LoadJournal(), std::nullopt) << "the journal went";
    }

    static Files* newFiles_;
};
Files* InstallRecovery::newFiles_ = nullptr;

TEST_F(InstallRecovery, AnInstallationEndedAtAnyChangeIsSetRightByTheNextRun) {
    TempFolder temp;
    const ByteArray usersArchive = testing::SampleData(40000, 7);
    const Fixture fixtures[] = {
        {"the user's folder with an earlier installation and a file named like setup's archive",
         temp / L"Tools", temp / L"Tools\\LirvoPDF阅读器\\",
         {{L"ins.zip", usersArchive}, {L"notes.txt", ByteArray{'n', 'o', 't', 'e', 's'}}},
         true},
        {"a new folder two levels deep", temp / L"Apps", temp / L"Apps\\软件\\", {}, false},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.what);
        const std::wstring& folder = fixture.folder;
        // The changes one whole run makes, counted on a run that lives.
        Prepare(folder, fixture);
        std::vector<std::wstring> changes;
        InstallAndFinish(folder, [&](std::wstring_view step) { changes.emplace_back(step); });
        // More than 20 shows the observer was called at all; an empty list would make the loop
        // test nothing.
        ASSERT_GT(changes.size(), 20u);
        ExpectWhole(folder, fixture, true);

        // One child per change, each starting from the same prepared folder.
        for (std::size_t killAt = 0; killAt < changes.size(); ++killAt) {
            SCOPED_TRACE("ended at change " + std::to_string(killAt) + ": " + Utf8(changes[killAt]));
            Prepare(folder, fixture);
            ::SetEnvironmentVariableW(kFolderVariable, folder.c_str());
            ::SetEnvironmentVariableW(kKillVariable, std::to_wstring(killAt).c_str());
            auto child = testing::StartChildTest("InstallRecoveryChild.InstallsUntilItIsEnded", kChildVariable);
            ASSERT_TRUE(child);
            // Waits up to 60 seconds, then requires the code of a deliberate end.
            ASSERT_EQ(testing::WaitForExit(*child, 60000), std::optional<DWORD>(kKilledExitCode));

            // The next run of setup sets the folder right before anything else.
            const RecoveryResult recovered = RecoverUnfinishedInstallation();
            EXPECT_TRUE(recovered.leftBehind.empty()) << Utf8(RecoveryMessage(recovered));
            // Not yet necessarily the new installation: recovery may have kept or undone it.
            ExpectWhole(folder, fixture, false);

            // And then installs as if nothing had happened.
            InstallAndFinish(folder, {});
            ExpectWhole(folder, fixture, true);
            const std::wstring reader = folder + std::wstring(kReaderFileName);
            EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + reader + L"\" \"%1\"");
            const std::wstring group = CurrentInstallPlaces().programs + std::wstring(kProductNameW) + L"\\";
            EXPECT_TRUE(runtime::IsFile(CurrentInstallPlaces().desktop + std::wstring(kProductNameW) + L".lnk"));
            EXPECT_TRUE(runtime::IsFile(group + std::wstring(kProductNameW) + L".lnk"));
            EXPECT_TRUE(runtime::IsFile(group + L"卸载.lnk"));
        }
        ::SetEnvironmentVariableW(kFolderVariable, nullptr);
        ::SetEnvironmentVariableW(kKillVariable, nullptr);
        // Each fixture removes its folders; the association is forgotten once, after both.
        testing::RemoveTree(fixture.top);
    }
    testing::ForgetRecordedAssociation();
}

// The finish cannot put the user's file back while setup's archive is held
// (a virus scanner reading it): the user is told the file's path and the
// name it has now, and the next run puts it back.
TEST_F(InstallRecovery, AUsersFileThatCannotComeBackIsToldAndComesBackNextRun) {
    TempFolder temp;
    const std::wstring folder = temp / L"Tools\\";
    const ByteArray usersArchive = testing::SampleData(4000, 3);
    // Only the user's ins.zip and no earlier installation, so setup's archive takes its name and
    // the user's is set aside.
    const Fixture fixture{"", temp / L"Tools", folder, {{L"ins.zip", usersArchive}}, false};
    Prepare(folder, fixture);
    const ComApartment com;
    runtime::ArchiveComponent archive;
    const InstallResult installed = InstallPayload(folder, Payload(), archive);
    ASSERT_TRUE(installed.Succeeded());
    // The user's archive was moved aside, giving the finish something to put back.
    ASSERT_FALSE(installed.userArchiveAside.empty());
    FinishResult finished;
    {
        // Held without sharing the right to delete it.
        const UniqueHandle scanner(::CreateFileW((folder + L"ins.zip").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(scanner);
        // The handle closes at the end of this block, before recovery runs.
        finished = FinishInstallation(Options(folder), folder + L"advertising\\", installed);
    }
    // Exactly one file is left behind: the user's, under its aside name, with its original path.
    ASSERT_EQ(finished.leftBehind.size(), 1u);
    EXPECT_EQ(finished.leftBehind[0].path, installed.userArchiveAside);
    EXPECT_EQ(finished.leftBehind[0].originalPath, folder + L"ins.zip");
    const std::wstring message = LeftBehindMessage(finished.leftBehind);
    // The message quotes both paths between Chinese quotation marks so the user can find the file.
    EXPECT_NE(message.find(L"“" + folder + L"ins.zip”"), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(L"“" + installed.userArchiveAside + L"”"), std::wstring::npos) << Utf8(message);
    // The journal is kept so the next run can finish the job.
    EXPECT_TRUE(LoadJournal()) << "noted for the next run";

    // With nothing held now, recovery finds the journal, keeps the installation and moves the
    // user's archive back.
    const RecoveryResult recovered = RecoverUnfinishedInstallation();
    EXPECT_TRUE(recovered.found);
    EXPECT_TRUE(recovered.keptInstallation);
    EXPECT_TRUE(recovered.leftBehind.empty()) << Utf8(RecoveryMessage(recovered));
    // The user's ins.zip is checked byte for byte beside the complete new installation.
    ExpectWhole(folder, fixture, true);
    testing::ForgetRecordedAssociation();
}

}  // namespace
}  // namespace lirvo::setup
