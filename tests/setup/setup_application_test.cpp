// The setup application driven as a user drives it: clicks on its controls
// reach its click handler with the user event a release over the control
// gives, and what it shows, records and writes is read back. The finish
// click ends the process, so the finish is reached here by closing the
// window, which completes an installation in the same way.

#include "setup/setup_application.h"

#include <winioctl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>

#include "platform/com_apartment.h"
#include "platform/program_text.h"
#include "runtime/files.h"
#include "runtime/form.h"
#include "runtime/shell.h"
#include "runtime/process.h"
#include "setup/byte_size.h"
#include "setup/install_folder.h"
#include "setup/install_recovery.h"
#include "resources/setup_data.h"
#include "skin/core/image_from_bytes.h"
#include "skin/core/keyboard_navigation.h"
#include "skin/core/shared_routines.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"
#include "skin/core/file_io.h"
#include "platform/unique_handle.h"
#include "tests/support/child_process.h"
#include "tests/support/frame_hook.h"
#include "tests/setup/accessible_reading.h"
#include "tests/setup/registry_reading.h"
#include "tests/support/keep_alive_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/toolkit_fixture.h"

namespace lirvo::setup {
namespace {

using lirvo::testing::TempFolder;
using lirvo::testing::Utf8;

// The names as strings: a wstring_view does not join a path with + before C++26.
const std::wstring kReader(kReaderFileName);
const std::wstring kUninstaller(kUninstallerFileName);

constexpr std::int32_t kLeftButtonReleased = 3;

// Handles what is queued, for at most a moment: the progress bar's shine
// keeps a timer of its own going, so the queue never stays empty for long.
void Pump() {
    const DWORD start = ::GetTickCount();
    MSG message;
    while (::GetTickCount() - start < 300 && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

class SetupApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartToolkitForTests();
        testing::KeepOneSkinWindowAlive();
    }

    void SetUp() override {
        app_ = std::make_unique<SetupApplication>();
        app_->tellUser = [this](const std::wstring& message) { told_.push_back(message); };
        app_->askUser = [this](const std::wstring& question) {
            asked_.push_back(question);
            return answer_;
        };
        // The toolkit's built-in pictures (caption buttons and the like) are
        // decoded together for the first window that shows one of them, once
        // a process: decoded here first, what the start decodes is its own.
        Toolkit().builtinSkin.Decoded();
        const std::size_t decodedBefore = DecodedPictureCount();
        app_->Start();
        Pump();
        ASSERT_TRUE(::IsWindow(S().setupWindow.GetHandle()));
        // The window zooms in when shown; a loaded machine may still be at it.
        // Its frames come from a timer, so the wait is for messages, not for
        // a number of passes over a queue that may be empty meanwhile.
        const DWORD start = ::GetTickCount();
        while (!AtFullSize() && ::GetTickCount() - start < 10000) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        ASSERT_TRUE(AtFullSize());
        picturesDecodedByStart_ = DecodedPictureCount() - decodedBefore;
    }

    void TearDown() override {
        if (::IsWindow(S().setupWindow.GetHandle())) S().setupWindow.Close();
        Pump();
        app_.reset();
        Pump();
    }

    SetupState& S() { return app_->State(); }
    bool AtFullSize() {
        RECT shown{};
        ::GetWindowRect(S().setupWindow.GetHandle(), &shown);
        return shown.right - shown.left == 600 && shown.bottom - shown.top == 392;
    }
    void Click(const SkinControl& control) {
        app_->OnSetupClick(S().setupWindow.GetHandle(), control.Id(), kLeftButtonReleased);
        Pump();
    }
    void ToSelectionPage() {
        Click(S().buttons[1]);
        ASSERT_TRUE(S().folderBox.IsAttached());
    }
    // Types the folder and clicks next; the progress timer is stopped, so the
    // test moves the bar itself.
    void InstallInto(const std::wstring& folder) {
        S().folderBox.SetTextW(MakeWideText(folder));
        app_->OnSetupClick(S().setupWindow.GetHandle(), S().buttons[4].Id(), kLeftButtonReleased);
        runtime::SetTimerPeriod(app_->StartupForm(), app_->ProgressTimer(), 0);
        Pump();
    }

    // A key pressed and released on the setup window, as the system sends it.
    void Key(UINT key) {
        const HWND window = S().setupWindow.GetHandle();
        ::SendMessageW(window, WM_KEYDOWN, key, 1);
        if (::IsWindow(window)) ::SendMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        Pump();
    }
    ObjectHandle Focus() {
        return static_cast<ObjectHandle>(GetWindowProperty(S().setupWindow.GetHandle(), property::kFocus));
    }
    std::vector<ObjectHandle> Order() { return TabOrder(S().setupWindow.GetHandle()); }
    void TabTo(const SkinControl& control) {
        for (std::size_t i = 0; i <= Order().size() && Focus() != control.Id(); ++i) Key(VK_TAB);
        ASSERT_EQ(Focus(), control.Id());
    }

    std::unique_ptr<SetupApplication> app_;
    std::size_t picturesDecodedByStart_ = 0;  // up to the welcome page at its full size
    std::vector<std::wstring> told_;
    std::vector<std::wstring> asked_;
    bool answer_ = false;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The message box itself, as the user sees it: its caption and its words
// are the program's Chinese on every system. Under code page 1252 they were
// Latin mojibake around the system's own words. The suite runs this in
// prefixes of 1252, 950, 932 and 65001 too.
TEST_F(SetupApplicationTest, TheMessageBoxReadsAsChineseWhateverTheSystemsCodePage) {
    ToSelectionPage();
    app_->tellUser = nullptr;  // the real message box
    std::atomic<bool> done = false;
    std::wstring caption, words;
    // The box is this thread's; any other dialog on the display is not ours.
    const DWORD thread = ::GetCurrentThreadId();
    std::thread reader([&] {
        for (int attempt = 0; attempt < 200 && !done; ++attempt, ::Sleep(50)) {
            HWND box = nullptr;
            ::EnumThreadWindows(thread, FindMessageBox, reinterpret_cast<LPARAM>(&box));
            if (!box) continue;
            wchar_t text[512] = {};
            ::GetWindowTextW(box, text, 512);
            caption = text;
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                ::GetWindowTextW(child, text, 512);
                if (std::wstring(text).size() > words.size()) words = text;
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            done = true;
        }
    });
    S().folderBox.SetTextW(MakeWideText(L"C:\\LirvoRefused\\\uD55C\uAD6D\uC5B4\\a|b"));
    Click(S().buttons[4]);
    done = true;
    reader.join();
    EXPECT_EQ(caption, std::wstring(kSetupTitle));
    EXPECT_NE(words.find(L"\u5B89\u88C5\u76EE\u5F55"), std::wstring::npos) << "安装目录: " << Utf8(words);
    EXPECT_NE(words.find(L"C:\\LirvoRefused\\\uD55C\uAD6D\uC5B4\\a|b"), std::wstring::npos)
        << "the folder as typed: " << Utf8(words);
    EXPECT_TRUE(S().folderBox.IsAttached()) << "the selection page stays";
    EXPECT_FALSE(runtime::PathExists(L"C:\\LirvoRefused"));
}

TEST_F(SetupApplicationTest, RefusedFoldersAreToldAndNothingIsWritten) {
    ToSelectionPage();
    const std::wstring windows = runtime::GetSpecialFolder(9);
    const struct {
        std::wstring typed;
        const char* why;
    } cases[] = {
        {L"", "an emptied box"},
        {L"C:", "a drive"},
        {L"C:\\", "a drive root"},
        {windows, "the Windows folder"},
        {windows + L"System32\\LirvoPDF阅读器\\", "a folder inside the Windows folder"},
        {L"LirvoPDF阅读器", "a relative folder"},
        {L"\\LirvoPDF阅读器\\", "a folder without a drive"},
        {L"C:\\LirvoRefused\\a?b\\", "a forbidden character"},
        {L"C:\\LirvoRefused\\Zo\u00EB\\a?b\\", "a forbidden character in a folder of any language"},
        {L"C:\\LirvoRefused\\a\xD800\\", "half of a surrogate pair"},
        {L"C:\\LirvoRefused\\con\\", "a device name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        told_.clear();
        S().folderBox.SetTextW(MakeWideText(c.typed));
        Click(S().buttons[4]);
        ASSERT_EQ(told_.size(), 1u) << "one message";
        EXPECT_FALSE(told_[0].empty());
        EXPECT_NE(told_[0].find(L"请"), std::wstring::npos) << "says what to do: " << Utf8(told_[0]);
        EXPECT_TRUE(S().folderBox.IsAttached()) << "the selection page stays";
        EXPECT_TRUE(S().buttons[4].IsAttached());
        EXPECT_FALSE(S().progressBar.IsAttached());
        EXPECT_FALSE(app_->FilesInstalled());
    }
    EXPECT_FALSE(runtime::PathExists(L"C:\\ins.zip")) << "nothing in a drive root";
    EXPECT_FALSE(runtime::PathExists(windows + L"ins.zip"));
    EXPECT_FALSE(runtime::PathExists(windows + L"System32\\LirvoPDF阅读器"));
    EXPECT_FALSE(runtime::PathExists(L"C:\\LirvoRefused"));

    // The message shows the folder as typed, in whatever language.
    told_.clear();
    const std::wstring typed = L"C:\\LirvoRefused\\\uD55C\uAD6D\uC5B4\\a|b";
    S().folderBox.SetTextW(MakeWideText(typed));
    Click(S().buttons[4]);
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_NE(told_[0].find(L"“" + typed + L"”"), std::wstring::npos) << Utf8(told_[0]);
}

// The prefix's Windows folder under another name, as a junction, a volume
// mounted in a folder or a subst drive would give it. Windows makes the
// junction itself; Wine 8 cannot (FSCTL_SET_REPARSE_POINT is not supported)
// and keeps its junctions as host links, so there the test's fixture has
// made C:\LirvoJunctionIntoWindows a host link to the Windows folder. Wine's
// Z: drive, the host's root, reaches the prefix's C: drive under another
// volume's name, as a mount point or a subst drive does.
std::wstring JunctionIntoWindows(const std::wstring& windows) {
    const std::wstring link = L"C:\\LirvoJunctionIntoWindows";
    if (runtime::PathExists(link + L"\\System32")) return link;
    ::CreateDirectoryW(link.c_str(), nullptr);
    const UniqueHandle folder(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    std::wstring target = windows;
    while (target.ends_with(L'\\')) target.pop_back();
    const std::wstring substitute = L"\\??\\" + target;
    // A mount point's reparse data: tag, length, then the two names' offsets
    // and lengths in bytes, and the names themselves, each ended by a zero.
    std::vector<std::uint8_t> data(16 + (substitute.size() + target.size() + 2) * sizeof(wchar_t));
    const auto put16 = [&](std::size_t at, std::size_t value) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(&data[at], &v, 2);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(data.data(), &tag, 4);
    put16(4, data.size() - 8);
    put16(8, 0);
    put16(10, substitute.size() * sizeof(wchar_t));
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));
    put16(14, target.size() * sizeof(wchar_t));
    std::memcpy(&data[16], substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(&data[16 + (substitute.size() + 1) * sizeof(wchar_t)], target.c_str(),
                (target.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    if (folder && ::DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, data.data(),
                                    static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr))
        return link;
    ::RemoveDirectoryW(link.c_str());
    return {};
}

// The Windows folder through the host's root drive, under Wine; "" elsewhere.
std::wstring WindowsThroughAnotherDrive() {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return {};
    // The prefix's C: drive is a link to its drive_c folder: that folder is
    // the drive itself, reached from Z:.
    char* name = unixName(L"C:\\");
    if (!name) return {};
    std::string host(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    const std::string drive = "/dosdevices/c:/";
    if (host.size() < drive.size() || host.compare(host.size() - drive.size(), drive.size(), drive) != 0) return {};
    host.replace(host.size() - drive.size(), drive.size(), "/drive_c/");
    std::wstring path = L"Z:";
    for (const char c : host) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path + L"windows\\";
}

TEST_F(SetupApplicationTest, TheWindowsFolderUnderAnotherNameIsRefused) {
    ToSelectionPage();
    const std::wstring windows = runtime::GetSpecialFolder(9);
    const std::wstring junction = JunctionIntoWindows(windows);
    ASSERT_FALSE(junction.empty()) << "neither a junction nor the fixture's link to the Windows folder";
    const std::wstring otherDrive = WindowsThroughAnotherDrive();
    struct Case {
        std::wstring typed;
        const char* why;
    };
    std::vector<Case> cases = {
        {junction + L"\\", "the junction itself"},
        {junction + L"\\LirvoPDF阅读器\\", "a new folder behind the junction"},
        {junction + L"\\System32\\LirvoPDF阅读器\\", "System32 behind the junction"},
    };
    if (!otherDrive.empty()) {
        cases.push_back({otherDrive + L"LirvoPDF阅读器\\", "the Windows folder on another drive's path"});
        cases.push_back({otherDrive + L"System32\\", "System32 on another drive's path"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The name alone passes: only the folder's final path tells.
        ASSERT_EQ(CheckInstallFolder(c.typed, windows), FolderProblem::None) << Utf8(c.typed);
        told_.clear();
        S().folderBox.SetTextW(MakeWideText(c.typed));
        Click(S().buttons[4]);
        ASSERT_EQ(told_.size(), 1u) << "one message for " << Utf8(c.typed);
        EXPECT_EQ(told_[0], FolderProblemMessage(FolderProblem::WindowsFolder, c.typed)) << Utf8(told_[0]);
        EXPECT_TRUE(S().folderBox.IsAttached()) << "the selection page stays";
        EXPECT_FALSE(app_->FilesInstalled());
    }
    EXPECT_FALSE(runtime::PathExists(windows + L"LirvoPDF阅读器"));
    EXPECT_FALSE(runtime::PathExists(windows + L"System32\\LirvoPDF阅读器"));
    EXPECT_FALSE(runtime::PathExists(windows + L"ins.zip"));
    // The final path leads nowhere else: a folder that only shares the
    // junction's name is taken.
    EXPECT_EQ(runtime::FinalFolderPath(L"C:\\LirvoJunctionIntoWindowsNot\\x\\"),
              L"C:\\LirvoJunctionIntoWindowsNot\\x\\");
}

TEST_F(SetupApplicationTest, ATypedFolderGetsItsBackslashAndMissingLevels) {
    ToSelectionPage();
    TempFolder temp;
    const std::wstring typed = temp / L"new\\nested\\LirvoPDF阅读器";
    InstallInto(typed);
    EXPECT_TRUE(told_.empty()) << (told_.empty() ? "" : Utf8(told_[0]));
    EXPECT_EQ(S().options.installFolder, typed + L"\\");
    EXPECT_TRUE(app_->FilesInstalled());
    EXPECT_TRUE(runtime::PathExists(typed + L"\\LirvoPDF阅读器.exe"));
    EXPECT_TRUE(S().progressBar.IsAttached()) << "the install page";
    EXPECT_FALSE(S().folderBox.IsAttached());
    EXPECT_FALSE(S().customInstallToggle.Visible());
}

// A folder typed in any language is taken as it is, whatever code page the
// system runs: the files land in the folder of exactly that UTF-16 name,
// and the finish names it so in the .pdf association.
TEST_F(SetupApplicationTest, AFolderOfAnyLanguageIsInstalledIntoAsTyped) {
    ComApartment com;
    ToSelectionPage();
    Click(S().checkMarks[1]);  // no desktop shortcut
    TempFolder temp;
    // Latin with a diaeresis and Korean: neither is in code page 936.
    const std::wstring named = L"Zo\u00EB \uD55C\uAD6D\uC5B4";
    const std::wstring typed = temp / (named + L"\\LirvoPDF阅读器");
    InstallInto(typed);
    EXPECT_TRUE(told_.empty()) << (told_.empty() ? "" : Utf8(told_[0]));
    ASSERT_TRUE(app_->FilesInstalled());
    EXPECT_EQ(S().options.installFolder, typed + L"\\") << Utf8(S().options.installFolder);
    EXPECT_TRUE(runtime::IsFile(typed + L"\\" + kReader));
    EXPECT_TRUE(runtime::IsFile(typed + L"\\" + kUninstaller));

    // The one folder made in the temporary folder is the one of that name.
    std::vector<std::wstring> made;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((temp.Path() + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") made.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], named) << Utf8(made[0]);

    S().setupWindow.Close();  // completes as the finish does
    Pump();
    EXPECT_TRUE(app_->Finished());
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + typed + L"\\" + kReader + L"\" \"%1\"");
    EXPECT_FALSE(runtime::PathExists(typed + L"\\ins.zip"));
    lirvo::testing::RemoveTree(CurrentInstallPlaces().programs + L"LirvoPDF阅读器");
    testing::ForgetRecordedAssociation();
}

// A short name is the same folder as its long form: the installation, the
// association and the uninstaller's comparisons all use the long one.
TEST_F(SetupApplicationTest, AShortNameIsTakenInItsLongForm) {
    ToSelectionPage();
    TempFolder temp;
    const std::wstring longFolder = temp / L"Long Folder Name";
    ASSERT_TRUE(::CreateDirectoryW(longFolder.c_str(), nullptr));
    wchar_t shortForm[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(longFolder.c_str(), shortForm, MAX_PATH), 0u);
    ASSERT_STRNE(shortForm, longFolder.c_str()) << "the system gives this folder a short name";
    InstallInto(std::wstring(shortForm) + L"\\LirvoPDF阅读器");
    EXPECT_TRUE(told_.empty()) << (told_.empty() ? "" : Utf8(told_[0]));
    EXPECT_EQ(S().options.installFolder, longFolder + L"\\LirvoPDF阅读器\\");
}

// A folder that holds a program of another maker under one of the reader's
// names: setup asks once, and a "no" leaves the page and the folder as they were.
TEST_F(SetupApplicationTest, FilesOfAnotherProgramAreReplacedOnlyAfterTheUserAgreed) {
    ToSelectionPage();
    TempFolder temp;
    const std::wstring folder = temp.Path() + L"\\";
    ASSERT_TRUE(WriteWholeFile(folder + kUninstaller, ByteArray{'M', 'Z', 'x'}));
    answer_ = false;
    InstallInto(temp.Path());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find(kUninstaller), std::wstring::npos) << Utf8(asked_[0]);
    EXPECT_TRUE(told_.empty()) << "a no needs no message of its own";
    EXPECT_TRUE(S().folderBox.IsAttached()) << "the selection page stays";
    EXPECT_FALSE(app_->FilesInstalled());
    EXPECT_EQ(ReadWholeFile(folder + kUninstaller), (ByteArray{'M', 'Z', 'x'}));
    EXPECT_FALSE(runtime::PathExists(folder + kReader));

    answer_ = true;
    InstallInto(temp.Path());
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_TRUE(app_->FilesInstalled());
    EXPECT_TRUE(S().progressBar.IsAttached()) << "the install page";
    EXPECT_NE(ReadWholeFile(folder + kUninstaller), (ByteArray{'M', 'Z', 'x'}));
}

// Frames the setup window puts on the screen, and whether the last one
// showed the install page whole.
HWND countedWindow = nullptr;
int countedFrames = 0;
bool lastFrameComplete = false;
const SetupState* countedState = nullptr;

void CountFrame(HWND presented) {
    if (presented != countedWindow) return;
    ++countedFrames;
    lastFrameComplete = countedState->progressBar.IsAttached() && !countedState->customInstallToggle.IsVisible();
}

// The click on 下一步 draws the chosen folder's free space, installs and
// changes the page. A question is asked over the window as it then is, the
// free space shown; without one, what the click drew goes up with the
// cross-fade's frames, and the install page once after them, complete.
TEST_F(SetupApplicationTest, TheClickOnNextShowsItsDrawingBeforeAQuestionAndThePageOnceAfterTheFade) {
    constexpr int kCrossFadeSteps = 10;
    ToSelectionPage();
    countedWindow = S().setupWindow.GetHandle();
    countedState = &S();
    const testing::FrameHookScope hook(CountFrame);

    TempFolder replaced;
    ASSERT_TRUE(WriteWholeFile(replaced.Path() + L"\\" + kUninstaller, ByteArray{'M', 'Z', 'x'}));
    int framesWhenAsked = -1;
    app_->askUser = [&](const std::wstring&) {
        framesWhenAsked = countedFrames;
        return false;
    };
    S().folderBox.SetTextW(MakeWideText(replaced.Path()));
    countedFrames = 0;
    app_->OnSetupClick(countedWindow, S().buttons[4].Id(), kLeftButtonReleased);
    EXPECT_EQ(framesWhenAsked, 1) << "the free space went up before the question";
    ASSERT_TRUE(S().folderBox.IsAttached()) << "the answer was no";

    TempFolder fresh;
    S().folderBox.SetTextW(MakeWideText(fresh / L"LirvoPDF阅读器\\"));
    countedFrames = 0;
    app_->OnSetupClick(countedWindow, S().buttons[4].Id(), kLeftButtonReleased);
    runtime::SetTimerPeriod(app_->StartupForm(), app_->ProgressTimer(), 0);
    ASSERT_TRUE(app_->FilesInstalled());
    EXPECT_EQ(countedFrames, kCrossFadeSteps + 1) << "the cross-fade's steps, then the page once";
    EXPECT_TRUE(lastFrameComplete) << "with its bar, and the custom-install toggle gone";
}

TEST_F(SetupApplicationTest, ProgressTicksThenTheFinishPage) {
    ToSelectionPage();
    TempFolder temp;
    InstallInto(temp / L"LirvoPDF阅读器\\");
    for (int tick = 0; tick < 3; ++tick) app_->OnProgressTick();
    EXPECT_EQ(S().progressBar.GetText(), "安装中...3%");
    for (int tick = 3; tick < 99; ++tick) app_->OnProgressTick();
    EXPECT_TRUE(S().progressBar.IsAttached()) << "99 ticks: still installing";
    app_->OnProgressTick();
    EXPECT_FALSE(S().progressBar.IsAttached());
    EXPECT_TRUE(S().buttons[6].IsAttached()) << "the finish button";
    EXPECT_TRUE(S().checkMarks[4].Shown());
    EXPECT_TRUE(S().checkMarks[5].Shown());
    // This program is not named as the reader: the empty list, no sixth check mark.
    EXPECT_TRUE(S().finishList.IsAttached());
    EXPECT_FALSE(S().checkMarks[6].IsAttached());
    EXPECT_TRUE(S().customInstallToggle.Visible());
}

// Run by the test below in a copy of this program named as the reader.
TEST_F(SetupApplicationTest, ChildFinishPageOfAProgramNamedAsTheReader) {
    if (runtime::OwnFileName() != kReaderFileName) GTEST_SKIP() << "runs in a copy named as the reader only";
    ToSelectionPage();
    TempFolder temp;
    InstallInto(temp / L"LirvoPDF阅读器\\");
    for (int tick = 0; tick < 100; ++tick) app_->OnProgressTick();
    EXPECT_TRUE(S().checkMarks[6].IsAttached()) << "the sixth check mark";
    EXPECT_TRUE(S().checkMarks[6].Shown());
    EXPECT_EQ(S().checkMarks[6].GetLeft(), 55);
    EXPECT_EQ(S().checkMarks[6].GetTop(), 215);
    EXPECT_FALSE(S().finishList.IsAttached()) << "no list in its place";
}

TEST(SetupApplicationNamedAsTheReader, ShowsTheSixthCheckMarkInsteadOfTheList) {
    TempFolder temp;
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring copy = temp / kReader;
    ASSERT_TRUE(::CopyFileW(self, copy.c_str(), FALSE));
    std::wstring commandLine =
        L"\"" + copy + L"\" --gtest_filter=SetupApplicationTest.ChildFinishPageOfAProgramNamedAsTheReader";
    ::SetEnvironmentVariableA(testing::kMustRunVariable, "1");
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION started{};
    const BOOL ok = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &started);
    ::SetEnvironmentVariableA(testing::kMustRunVariable, nullptr);
    ASSERT_TRUE(ok);
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.Get(), 120000), WAIT_OBJECT_0);
    DWORD exitCode = 12345;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << "1: the child's checks failed; " << testing::kChildRanNoTestExitCode
                            << ": it ran no test";
}

TEST_F(SetupApplicationTest, ClosingAfterTheFilesAreInCompletesTheInstallationWithoutTheLaunch) {
    ComApartment com;
    const std::wstring desktopLink = CurrentInstallPlaces().desktop + L"LirvoPDF阅读器.lnk";
    lirvo::testing::RemoveTree(desktopLink);
    ToSelectionPage();
    Click(S().checkMarks[1]);  // no desktop shortcut
    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器\\";
    InstallInto(folder);
    ASSERT_TRUE(app_->FilesInstalled());
    ASSERT_TRUE(runtime::PathExists(folder + L"ins.zip"));

    S().setupWindow.Close();  // on the install page
    Pump();
    EXPECT_TRUE(app_->Finished());
    EXPECT_FALSE(runtime::PathExists(folder + L"ins.zip")) << "the archive goes as at the finish";
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + folder + L"LirvoPDF阅读器.exe\" \"%1\"");
    const std::wstring group = CurrentInstallPlaces().programs + L"LirvoPDF阅读器";
    EXPECT_TRUE(runtime::PathExists(group + L"\\卸载.lnk")) << "the start-menu group was ticked";
    EXPECT_FALSE(runtime::PathExists(desktopLink)) << "its check mark was cleared";
    lirvo::testing::RemoveTree(group);
    testing::ForgetRecordedAssociation();
}

// A log-off, a shut-down or a restart for updates sends these two messages;
// the system ends the process soon after the second. Once the files are in,
// the installation is completed there as closing completes it; before, there
// is nothing to finish. (The process is kept here; setup ends itself.)
TEST_F(SetupApplicationTest, TheSessionsEndCompletesAnInstallationWhoseFilesAreIn) {
    ComApartment com;
    app_->endProcessAtSessionEnd = false;
    const HWND window = S().setupWindow.GetHandle();
    EXPECT_NE(::SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0) << "setup lets the session end";
    ::SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(app_->Finished()) << "nothing to finish on the welcome page";

    ToSelectionPage();
    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器\\";
    InstallInto(folder);
    ASSERT_TRUE(app_->FilesInstalled());
    ::SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(app_->Finished()) << "a session that goes on ends nothing";
    ::SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    ::SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(app_->Finished());
    EXPECT_FALSE(runtime::PathExists(folder + L"ins.zip")) << "the archive goes as at the finish";
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + folder + L"LirvoPDF阅读器.exe\" \"%1\"");
    const std::wstring group = CurrentInstallPlaces().programs + L"LirvoPDF阅读器";
    EXPECT_TRUE(runtime::PathExists(group + L"\\卸载.lnk"));
    EXPECT_EQ(LoadJournal(), std::nullopt) << "nothing left for a next run to set right";
    lirvo::testing::RemoveTree(group);
    testing::ForgetRecordedAssociation();
}

TEST_F(SetupApplicationTest, TheCustomInstallPanelOpensUnderTheWindowAndFollowsIt) {
    ToSelectionPage();
    SkinWindow& panel = S().customInstallPanel;
    EXPECT_FALSE(::IsWindowVisible(panel.GetHandle())) << "hidden at first";
    S().customInstallToggle.Toggled(true);  // as a press on the toggle flips it
    app_->OnCustomInstallClick(S().setupWindow.GetHandle(), S().customInstallToggle.Id(), kLeftButtonReleased);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(panel.GetHandle()));

    ::SetWindowPos(S().setupWindow.GetHandle(), nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    RECT window{}, placed{};
    ::GetWindowRect(S().setupWindow.GetHandle(), &window);
    ::GetWindowRect(panel.GetHandle(), &placed);
    EXPECT_EQ(window.left, 123);
    EXPECT_EQ(window.top, 45);
    EXPECT_EQ(placed.left, window.left);
    EXPECT_EQ(placed.top, window.bottom) << "right under the window";
    EXPECT_EQ(placed.right - placed.left, 600);
    EXPECT_EQ(placed.bottom - placed.top, 30);

    S().customInstallToggle.Toggled(false);
    app_->OnCustomInstallClick(S().setupWindow.GetHandle(), S().customInstallToggle.Id(), kLeftButtonReleased);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(panel.GetHandle()));
}

// The welcome page decodes the pictures it shows, its own and the install
// button's, each once; the selection page's waits for that page, and the
// custom-install panel wears the colour the window samples from it there.
TEST_F(SetupApplicationTest, TheStartDecodesTheWelcomePageAloneAndThePanelWearsTheSelectionPagesColour) {
    EXPECT_EQ(picturesDecodedByStart_, 2u) << "the welcome page's picture and the install button's";
    ToSelectionPage();
    const std::span<const std::uint8_t> picture = SelectionImage();
    const Argb selection = SampleImageColour(ImageFromBytes(ByteArray(picture.begin(), picture.end())).get());
    EXPECT_EQ(S().setupWindow.BackgroundColour(), selection);
    SkinWindow& panel = S().customInstallPanel;
    EXPECT_EQ(panel.BackgroundColour(), selection);
    S().customInstallToggle.Toggled(true);
    app_->OnCustomInstallClick(S().setupWindow.GetHandle(), S().customInstallToggle.Id(), kLeftButtonReleased);
    Pump();
    ASSERT_TRUE(::IsWindowVisible(panel.GetHandle()));
    EXPECT_EQ(panel.MainSurface().PixelAt(300, 15), selection) << "what the panel shows";
}

TEST_F(SetupApplicationTest, CancelOnTheSelectionPageClosesBothWindowsAndInstallsNothing) {
    ToSelectionPage();
    Click(S().customInstallToggle);  // not a click the setup handler acts on
    app_->OnCustomInstallClick(S().setupWindow.GetHandle(), S().customInstallToggle.Id(), kLeftButtonReleased);
    const HWND window = S().setupWindow.GetHandle();
    const HWND panel = S().customInstallPanel.GetHandle();
    Click(S().buttons[5]);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(::IsWindow(panel)) << "the panel closes with the window";
    EXPECT_FALSE(app_->FilesInstalled());
    EXPECT_FALSE(app_->Finished()) << "nothing to complete";
}

TEST_F(SetupApplicationTest, EveryPageWorksFromTheKeyboardInItsReadingOrder) {
    ComApartment com;
    const std::wstring desktopLink = CurrentInstallPlaces().desktop + L"LirvoPDF阅读器.lnk";
    lirvo::testing::RemoveTree(desktopLink);
    EXPECT_EQ(Focus(), S().buttons[1].Id()) << "welcome: on 立即安装";
    EXPECT_EQ(Order(), std::vector<ObjectHandle>{S().buttons[1].Id()});
    Key(VK_RETURN);
    ASSERT_TRUE(S().folderBox.IsAttached()) << "Enter clicked 立即安装";

    EXPECT_EQ(Focus(), S().buttons[4].Id()) << "selection: on 下一步";
    EXPECT_EQ(Order(), (std::vector<ObjectHandle>{S().folderBox.Id(), S().buttons[2].Id(), S().checkMarks[1].Id(),
                                                  S().checkMarks[2].Id(), S().checkMarks[3].Id(), S().buttons[4].Id(),
                                                  S().buttons[5].Id(), S().customInstallToggle.Id()}))
        << "folder box, 更换目录, the options, 下一步, 取消, 自定义安装 (上一步 is disabled)";
    TabTo(S().checkMarks[1]);
    Key(VK_SPACE);
    EXPECT_FALSE(S().checkMarks[1].Shown()) << "Space clears the desktop shortcut";
    EXPECT_FALSE(S().options.desktopShortcut);
    TabTo(S().folderBox);
    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器\\";
    S().folderBox.SetTextW(MakeWideText(folder));
    Key(VK_RETURN);  // in the folder box: 下一步
    ASSERT_TRUE(app_->FilesInstalled()) << "Enter in the folder box is 下一步";
    runtime::SetTimerPeriod(app_->StartupForm(), app_->ProgressTimer(), 0);
    EXPECT_TRUE(Order().empty()) << "nothing to focus while the files are copied";
    Key(VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(S().setupWindow.GetHandle())) << "Escape does nothing during the installation";
    EXPECT_FALSE(app_->Finished());

    for (int tick = 0; tick < 100; ++tick) app_->OnProgressTick();
    ASSERT_TRUE(S().buttons[6].IsAttached());
    EXPECT_EQ(Focus(), S().buttons[6].Id()) << "finish: on 完成";
    EXPECT_EQ(Order(), (std::vector<ObjectHandle>{S().checkMarks[4].Id(), S().checkMarks[5].Id(), S().buttons[6].Id(),
                                                  S().customInstallToggle.Id()}))
        << "the options, 完成, 自定义安装";
    Key(VK_ESCAPE);
    EXPECT_TRUE(app_->Finished()) << "Escape closes: the installation completes without the launch";
    EXPECT_TRUE(runtime::PathExists(folder + L"LirvoPDF阅读器.exe"));
    EXPECT_FALSE(runtime::PathExists(desktopLink)) << "its check mark was cleared with Space";
    const std::wstring group = CurrentInstallPlaces().programs + L"LirvoPDF阅读器";
    EXPECT_TRUE(runtime::PathExists(group + L"\\卸载.lnk"));
    lirvo::testing::RemoveTree(group);
    testing::ForgetRecordedAssociation();
}

TEST_F(SetupApplicationTest, EscapeOnTheWelcomePageDoesWhatTheCloseButtonDoes) {
    const HWND window = S().setupWindow.GetHandle();
    Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(SetupApplicationTest, EscapeOnTheSelectionPageDoesWhatTheCloseButtonDoes) {
    ToSelectionPage();
    const HWND window = S().setupWindow.GetHandle();
    Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(app_->FilesInstalled());
    EXPECT_FALSE(app_->Finished()) << "nothing to complete";
}

TEST_F(SetupApplicationTest, TheControlsAreNamedWithTheWordsTheirPicturesShow) {
    EXPECT_EQ(S().buttons[1].AccessibleName().ToAnsi(), "立即安装");
    ToSelectionPage();
    const struct {
        const SkinControl& control;
        const char* name;
    } named[] = {
        {S().folderBox, "安装位置"},
        {S().buttons[2], "更换目录"},
        {S().checkMarks[1], "创建桌面快捷方式"},
        {S().checkMarks[2], "创建开始菜单文件夹（含卸载快捷方式）"},
        {S().checkMarks[3], "我已了解：本软件不联网、不收集数据"},
        {S().buttons[3], "上一步"},
        {S().buttons[4], "下一步"},
        {S().buttons[5], "取消"},
        {S().customInstallToggle, "自定义安装"},
    };
    for (const auto& n : named)
        EXPECT_EQ(const_cast<SkinControl&>(n.control).AccessibleName().ToAnsi(), n.name);
}

// In this process: a screen reader in another process gets the same object
// through the system's marshalling (the walkthrough's screen-reader walk).
TEST_F(SetupApplicationTest, AScreenReaderReadsEveryPageAndInstallsByDefaultActionsAlone) {
    using testing::AccessibleChild;
    using testing::Child;
    using testing::Named;
    ComApartment com;
    const HWND window = S().setupWindow.GetHandle();
    ComPtr<IAccessible> object = testing::ClientObject(window);
    ASSERT_TRUE(object) << "WM_GETOBJECT answered with an IAccessible";
    auto read = [&] { return testing::ReadChildren(object.Get()); };
    auto act = [&](const AccessibleChild& child) {
        EXPECT_EQ(object->accDoDefaultAction(Child(child.id)), S_OK) << Utf8(child.name);
        Pump();
    };

    std::vector<AccessibleChild> page = read();
    ASSERT_EQ(page.size(), 1u) << "welcome: the install button";
    EXPECT_EQ(page[0].name, L"立即安装");
    EXPECT_EQ(page[0].role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(page[0].states & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE),
              STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(page[0].defaultAction, L"按下");
    RECT windowRect{};
    ::GetWindowRect(window, &windowRect);
    EXPECT_EQ(page[0].location.left - windowRect.left, 200);
    EXPECT_EQ(page[0].location.top - windowRect.top, 292);
    EXPECT_EQ(page[0].location.right - page[0].location.left, 200);
    act(page[0]);

    page = read();
    ASSERT_TRUE(S().folderBox.IsAttached()) << "the default action is the click";
    for (const testing::ExpectedChild& expected : testing::SelectionPageAsItOpens()) {
        const std::optional<AccessibleChild> child = Named(page, expected.name);
        ASSERT_TRUE(child) << "selection page: no child of that name among " << page.size();
        EXPECT_EQ(child->role, expected.role);
        EXPECT_EQ(child->states & testing::kChangingStates, expected.states);
    }
    const std::optional<AccessibleChild> freeSpace = Named(page, WideFromProgramText(FreeSpaceText(kDefaultInstallFolder)));
    ASSERT_TRUE(freeSpace) << "the free-space label, named by its text";
    EXPECT_EQ(freeSpace->role, ROLE_SYSTEM_STATICTEXT);
    const AccessibleChild box = *Named(page, L"安装位置");
    EXPECT_EQ(box.value, std::wstring(kDefaultInstallFolder)) << "the edit box's text is its value";

    const AccessibleChild desktop = *Named(page, L"创建桌面快捷方式");
    EXPECT_EQ(desktop.defaultAction, L"清除");
    act(desktop);
    EXPECT_FALSE(S().checkMarks[1].Shown());
    EXPECT_EQ(testing::ReadChild(object.Get(), desktop.id).states & STATE_SYSTEM_CHECKED, 0);

    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器\\";
    BSTR typed = ::SysAllocString(folder.c_str());
    EXPECT_EQ(object->put_accValue(Child(box.id), typed), S_OK);
    ::SysFreeString(typed);
    act(*Named(page, L"下一步"));
    ASSERT_TRUE(app_->FilesInstalled());
    runtime::SetTimerPeriod(app_->StartupForm(), app_->ProgressTimer(), 0);

    page = read();
    const std::optional<AccessibleChild> progress = Named(page, L"安装进度");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->role, ROLE_SYSTEM_PROGRESSBAR);
    // A tick or two of the timer may have come before it was stopped.
    const auto started = static_cast<int>(S().progressBar.Position());
    EXPECT_EQ(progress->value, std::to_wstring(started) + L"%");
    for (int tick = 0; tick < 40; ++tick) app_->OnProgressTick();
    EXPECT_EQ(testing::ReadChild(object.Get(), progress->id).value, std::to_wstring(started + 40) + L"%");
    while (S().progressBar.IsAttached()) app_->OnProgressTick();

    page = read();
    const std::optional<AccessibleChild> finish = Named(page, L"完成");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->states & STATE_SYSTEM_FOCUSED);
    const std::optional<AccessibleChild> launch = Named(page, L"立即运行 LirvoPDF阅读器");
    ASSERT_TRUE(launch);
    EXPECT_TRUE(launch->states & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(Named(page, L"我已了解：PDF 文件将默认用本阅读器打开"));
    act(*launch);
    EXPECT_FALSE(S().checkMarks[5].Shown());
    // 完成 would end this process; closing completes the same way.
    S().setupWindow.Close();
    Pump();
    EXPECT_TRUE(app_->Finished());
    EXPECT_EQ(object->accDoDefaultAction(Child(finish->id)), CO_E_OBJNOTCONNECTED) << "the window is gone";
    lirvo::testing::RemoveTree(CurrentInstallPlaces().programs + L"LirvoPDF阅读器");
    testing::ForgetRecordedAssociation();
}

TEST(InstallFolderRules, WhatIsTakenAndWhatIsRefused) {
    using P = FolderProblem;
    const struct {
        std::wstring typed;
        P problem;
    } cases[] = {
        {L"", P::Empty},
        {L"C:", P::DriveRoot},
        {L"d:\\", P::DriveRoot},
        {L"C:\\Windows", P::WindowsFolder},
        {L"c:\\WINDOWS\\", P::WindowsFolder},
        // Everything below it is the system's too: a 32-bit program's System32
        // is another folder on 64-bit Windows.
        {L"C:\\Windows\\LirvoPDF阅读器", P::WindowsFolder},
        {L"C:\\Windows\\System32\\LirvoPDF阅读器", P::WindowsFolder},
        {L"c:\\windows\\SysWOW64\\x\\", P::WindowsFolder},
        {L"C:\\Windows.old\\x", P::None},
        {L"C:\\WindowsApps\\x", P::None},
        {L"D:\\Tools\\", P::None},
        {L"D:\\Program Files\\LirvoPDF阅读器", P::None},
        // No code page stands in the way: names that code page 936 (or the
        // system's) cannot hold are folders like any other.
        {L"D:\\Zo\u00EB\\LirvoPDF阅读器", P::None},
        {L"D:\\\uD55C\uAD6D\uC5B4", P::None},
        {L"D:\\\U00020000", P::None},  // a surrogate pair is one whole character
        {L"LirvoPDF阅读器", P::NotAbsolute},
        {L"\\Program Files\\x", P::NotAbsolute},
        {L"D:Tools", P::NotAbsolute},
        {L"\\\\server\\share\\x", P::NotAbsolute},
        {L"1:\\x", P::NotAbsolute},
        {L"D:\\a<b", P::ForbiddenCharacter},
        {L"D:\\a>b", P::ForbiddenCharacter},
        {L"D:\\a\"b", P::ForbiddenCharacter},
        {L"D:\\a|b", P::ForbiddenCharacter},
        {L"D:\\a?b", P::ForbiddenCharacter},
        {L"D:\\a*b", P::ForbiddenCharacter},
        {L"D:\\a/b", P::ForbiddenCharacter},
        {L"D:\\a:b", P::ForbiddenCharacter},
        {L"D:\\a\tb", P::ForbiddenCharacter},
        // Half a surrogate pair is no character: at the end, with a second
        // half and no first, or the halves the wrong way round.
        {L"D:\\a\xD800", P::ForbiddenCharacter},
        {L"D:\\a\xD800\\b", P::ForbiddenCharacter},
        {L"D:\\a\xDC00" L"b", P::ForbiddenCharacter},
        {L"D:\\a\xDC00\xD800", P::ForbiddenCharacter},
        {L"D:\\a\\\\b", P::BadName},
        {L"D:\\con", P::BadName},
        {L"D:\\x\\NUL.txt", P::BadName},
        {L"D:\\COM1", P::BadName},
        {L"D:\\name.", P::BadName},
        {L"D:\\name ", P::BadName},
        {L"D:\\..", P::BadName},
        {L"D:\\" + std::wstring(kMaxInstallFolderLength, L'a'), P::TooLong},
        // Characters that hold a 0x5C byte are no backslash: 昞 is 95 5C in
        // GBK, 屜 is 5C 5C in UTF-16, and ¥ is the backslash of code page 932.
        {L"D:\\\u661E", P::None},
        {L"D:\\\u5C5C", P::None},
        {L"D:\\a\u00A5", P::None},
    };
    for (const auto& c : cases) {
        const std::wstring folder = WithTrailingBackslash(c.typed);
        EXPECT_EQ(CheckInstallFolder(folder, L"C:\\windows\\"), c.problem) << Utf8(c.typed);
        const std::wstring message = FolderProblemMessage(c.problem, c.typed);
        EXPECT_EQ(message.empty(), c.problem == P::None) << Utf8(c.typed);
    }
    EXPECT_EQ(WithTrailingBackslash(L"D:\\\u661E"), L"D:\\\u661E\\");
    EXPECT_EQ(WithTrailingBackslash(L"D:\\\u5C5C"), L"D:\\\u5C5C\\");
    EXPECT_EQ(WithTrailingBackslash(L"D:\\a\u00A5"), L"D:\\a\u00A5\\");
    // What the folder dialog's choice becomes.
    EXPECT_EQ(InstallFolderInside(L"D:\\"), L"D:\\LirvoPDF阅读器\\") << "no doubled backslash";
    EXPECT_EQ(InstallFolderInside(L"D:\\Tools"), L"D:\\Tools\\LirvoPDF阅读器\\");
    EXPECT_EQ(InstallFolderInside(L"D:\\\uD55C\uAD6D\uC5B4"), L"D:\\\uD55C\uAD6D\uC5B4\\LirvoPDF阅读器\\");
    EXPECT_EQ(WithTrailingBackslash(L"D:\\x\\"), L"D:\\x\\");
}

}  // namespace
}  // namespace lirvo::setup
