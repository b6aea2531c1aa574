#include "runtime/shell.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

#include "platform/com_apartment.h"
#include "runtime/files.h"
#include "runtime/form.h"
#include "runtime/message_loop.h"
#include "platform/com_ptr.h"
#include "skin/core/file_io.h"
#include "skin/core/wide_text.h"
#include "tests/support/temp_folder.h"

namespace lirvo::runtime {
namespace {

using testing::TempFolder;

struct LinkContents {
    std::wstring target;
    std::wstring description;
    std::wstring arguments;
    std::wstring workingFolder;
    int showCommand = 0;
    // The target as the link's item list names it: always UTF-16, where the
    // raw path of the link's location block is kept in the system's ANSI
    // code page by some shells (Wine's among them).
    std::wstring item;
};

// Loads a saved link through the wide shell link interface.
std::optional<LinkContents> ReadLink(const std::wstring& path) {
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))))
        return std::nullopt;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put())))) return std::nullopt;
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;
    wchar_t text[MAX_PATH + 1] = {};
    LinkContents contents;
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    contents.target = text;
    text[0] = 0;
    link->GetDescription(text, MAX_PATH);
    contents.description = text;
    text[0] = 0;
    link->GetArguments(text, MAX_PATH);
    contents.arguments = text;
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH);
    contents.workingFolder = text;
    link->GetShowCmd(&contents.showCommand);
    ITEMIDLIST* items = nullptr;
    if (SUCCEEDED(link->GetIDList(&items)) && items) {
        wchar_t path[MAX_PATH] = {};
        if (::SHGetPathFromIDListW(items, path)) contents.item = path;
        ::CoTaskMemFree(items);
    }
    return contents;
}

// The show command as the link file stores it (the header's field at 0x3C);
// the link interface reports every value but 3 and 7 as SW_SHOWNORMAL.
std::int32_t StoredShowCommand(const std::wstring& path) {
    const std::optional<ByteArray> bytes = ReadWholeFile(path);
    if (!bytes || bytes->size() < 0x40) return -1;
    return static_cast<std::int32_t>((*bytes)[0x3C] | ((*bytes)[0x3D] << 8) | ((*bytes)[0x3E] << 16) |
                                     ((*bytes)[0x3F] << 24));
}

class ShellTest : public ::testing::Test {
protected:
    // A quit request left by an earlier test's last form would end the
    // folder dialog's own message loop at once.
    void SetUp() override {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    ComApartment com_;
};

TEST_F(ShellTest, SpecialFoldersEndWithOneBackslash) {
    for (std::int32_t number = 1; number <= 11; ++number) {
        const std::wstring folder = GetSpecialFolder(number);
        SCOPED_TRACE(std::to_string(number) + " " + testing::Utf8(folder));
        ASSERT_GE(folder.size(), 3u);
        EXPECT_EQ(folder.back(), L'\\');
        EXPECT_NE(folder[folder.size() - 2], L'\\');
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(GetSpecialFolder(9), std::wstring(windows) + L"\\");
    EXPECT_EQ(GetSpecialFolder(10), std::wstring(windows) + L"\\system32\\");
    for (std::int32_t outside : {0, 12, -1, INT_MIN, INT_MAX}) EXPECT_EQ(GetSpecialFolder(outside), L"") << outside;
}

// The Unix home folder of the run, seen through Wine's Z: drive. Wine keeps
// HOME to itself, but XDG_CONFIG_HOME (set to $HOME/.config) comes through.
std::wstring UnixHomeFolder() {
    wchar_t config[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"XDG_CONFIG_HOME", config, MAX_PATH) == 0) return {};
    std::wstring home = std::wstring(L"Z:") + config;
    if (!home.ends_with(L"/.config")) return {};
    home.resize(home.size() - 8);
    for (wchar_t& c : home)
        if (c == L'/') c = L'\\';
    return home;
}

TEST_F(ShellTest, DesktopFolderIsTheUsersDesktop) {
    // The prefix maps the desktop to $HOME/Desktop; a file written through
    // folder 3 appears there.
    const std::wstring home = UnixHomeFolder();
    ASSERT_FALSE(home.empty());
    const std::wstring name = L"lirvo-desktop-probe-" + std::to_wstring(::GetCurrentProcessId()) + L".txt";
    ASSERT_TRUE(WriteFile(GetSpecialFolder(3) + name, std::span<const std::uint8_t>()));
    EXPECT_TRUE(PathExists(home + L"\\Desktop\\" + name)) << home;
    DeleteFile(GetSpecialFolder(3) + name);
}

// The target is read back as the shell resolves it, through the item list:
// the raw path is kept in the system's code page by Wine's shell, where
// "阅读器" does not survive code page 1252.
TEST_F(ShellTest, ShortcutTargetReadsBackThroughTheWideInterface) {
    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器";
    ASSERT_TRUE(CreateFolder(folder));
    const std::wstring target = folder + L"\\LirvoPDF阅读器.exe";
    const std::wstring uninstaller = folder + L"\\卸载.exe";
    ASSERT_TRUE(WriteFile(target, ByteArray{'M', 'Z'}));
    ASSERT_TRUE(WriteFile(uninstaller, ByteArray{'M', 'Z'}));
    const std::wstring link = temp / L"LirvoPDF阅读器.lnk";
    ASSERT_TRUE(CreateShortcut(link, target));
    const std::optional<LinkContents> contents = ReadLink(link);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->item, target);
    EXPECT_EQ(contents->description, L"");
    EXPECT_EQ(contents->arguments, L"");
    EXPECT_EQ(StoredShowCommand(link), SW_SHOW);

    // Existing links are replaced.
    ASSERT_TRUE(CreateShortcut(link, uninstaller, L"卸载 LirvoPDF阅读器", L"/quiet", folder));
    const std::optional<LinkContents> replaced = ReadLink(link);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->item, uninstaller);
    EXPECT_EQ(replaced->description, L"卸载 LirvoPDF阅读器");
    EXPECT_EQ(replaced->arguments, L"/quiet");
    EXPECT_EQ(replaced->workingFolder, folder);
}

// A profile named "Zoë" or in Korean gets its shortcuts, and they lead to a
// reader in a folder of any language: nothing passes through a code page.
TEST_F(ShellTest, ShortcutsInAndToFoldersOfEveryLanguage) {
    TempFolder temp;
    for (const std::wstring& name : {std::wstring(L"Zo\u00EB"), std::wstring(L"\uD55C\uAD6D\uC5B4"),
                                     std::wstring(L"\u95B1\u8B80"), std::wstring(L"\u00A5")}) {
        const std::wstring profile = temp / name;
        ASSERT_TRUE(CreateFolder(profile));
        // The reader is there when its shortcuts are made.
        const std::wstring folder = temp / (name + L" LirvoPDF阅读器");
        ASSERT_TRUE(CreateFolder(folder));
        const std::wstring target = folder + L"\\LirvoPDF阅读器.exe";
        ASSERT_TRUE(WriteFile(target, ByteArray{'M', 'Z'}));
        const std::wstring link = profile + L"\\LirvoPDF阅读器.lnk";
        ASSERT_TRUE(CreateShortcut(link, target)) << name;
        const std::optional<LinkContents> contents = ReadLink(link);
        ASSERT_TRUE(contents) << name;
        EXPECT_EQ(contents->item, target) << name;
    }
}

TEST_F(ShellTest, LinkExtensionIsAddedOnlyToANameWithoutADot) {
    TempFolder temp;
    ASSERT_TRUE(CreateFolder(temp / L"v1.0"));
    struct Case {
        std::wstring given;
        std::wstring saved;
    };
    const Case cases[] = {
        {temp / L"LirvoPDF阅读器", temp / L"LirvoPDF阅读器.lnk"},
        {temp / L"卸载.lnk", temp / L"卸载.lnk"},
        {temp / L"reader.link", temp / L"reader.link"},
        // A dot anywhere counts, the folder's too.
        {temp / L"v1.0\\reader", temp / L"v1.0\\reader"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateShortcut(c.given, L"C:\\reader.exe")) << c.given;
        EXPECT_TRUE(PathExists(c.saved)) << c.saved;
        const std::optional<LinkContents> contents = ReadLink(c.saved);
        ASSERT_TRUE(contents) << c.saved;
        EXPECT_EQ(contents->target, L"C:\\reader.exe");
    }
}

TEST_F(ShellTest, ShortcutFailuresGiveFalse) {
    TempFolder temp;
    EXPECT_FALSE(CreateShortcut(temp / L"missing folder\\reader.lnk", L"C:\\reader.exe"));
    EXPECT_FALSE(PathExists(temp / L"missing folder"));

    // Without COM on the calling thread the link object cannot be made.
    bool created = true;
    std::thread([&] { created = CreateShortcut(temp / L"no-com.lnk", L"C:\\reader.exe"); }).join();
    EXPECT_FALSE(created);
    EXPECT_FALSE(PathExists(temp / L"no-com.lnk"));
}

// Finds the folder dialog that the given thread shows and answers it, after
// selecting the folder `selected` in it when given.
class DialogAnswerer {
public:
    DialogAnswerer(DWORD threadId, HWND form, WORD answer, std::wstring selected = {})
        : typed_(std::move(selected)), worker_([=, this] {
              for (int attempt = 0; attempt < 600 && !answered_; ++attempt) {
                  ::EnumThreadWindows(threadId, &DialogAnswerer::Visit, reinterpret_cast<LPARAM>(this));
                  if (dialog_) {
                      formEnabledDuringDialog_ = ::IsWindowEnabled(form) != FALSE;
                      if (!typed_.empty())
                          ::SendMessageW(dialog_, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(typed_.c_str()));
                      ::PostMessageW(dialog_, WM_COMMAND, answer, 0);
                      answered_ = true;
                  }
                  ::Sleep(50);
              }
          }) {}
    ~DialogAnswerer() { Finish(); }
    void Finish() {
        if (worker_.joinable()) worker_.join();
    }

    bool Answered() const { return answered_; }
    bool FormEnabledDuringDialog() const { return formEnabledDuringDialog_; }

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM self) {
        wchar_t className[32] = {};
        ::GetClassNameW(window, className, 32);
        if (std::wstring_view(className) == L"#32770" && ::IsWindowVisible(window)) {
            reinterpret_cast<DialogAnswerer*>(self)->dialog_ = window;
            return FALSE;
        }
        return TRUE;
    }

    std::atomic<HWND> dialog_ = nullptr;
    std::atomic<bool> answered_ = false;
    std::atomic<bool> formEnabledDuringDialog_ = true;
    const std::wstring typed_;
    std::thread worker_;
};

TEST_F(ShellTest, FolderDialogDisablesTheFormsAndRestoresThem) {
    Form form(FormLayout{.title = "选择安装目录", .visible = false});
    Form disabledForm(FormLayout{.visible = false});
    ASSERT_TRUE(LoadForm(form));
    ASSERT_TRUE(LoadForm(disabledForm));
    ::EnableWindow(disabledForm.WindowHandle(), FALSE);

    DialogAnswerer answerer(::GetCurrentThreadId(), form.WindowHandle(), IDCANCEL);
    const std::wstring chosen = BrowseForFolder(L"选择安装目录");
    answerer.Finish();
    EXPECT_TRUE(answerer.Answered()) << "no folder dialog appeared";
    EXPECT_EQ(chosen, L"");
    EXPECT_FALSE(answerer.FormEnabledDuringDialog()) << "the form stayed enabled under the dialog";
    EXPECT_TRUE(::IsWindowEnabled(form.WindowHandle()));
    EXPECT_FALSE(::IsWindowEnabled(disabledForm.WindowHandle())) << "a disabled form must stay disabled";
    DispatchPendingMessages();
}

TEST_F(ShellTest, FolderDialogGivesTheChosenFolderWithoutTrailingBackslash) {
    Form form(FormLayout{.visible = false});
    ASSERT_TRUE(LoadForm(form));
    DialogAnswerer answerer(::GetCurrentThreadId(), form.WindowHandle(), IDOK);
    const std::wstring chosen = BrowseForFolder(L"选择安装目录", true);
    answerer.Finish();
    ASSERT_TRUE(answerer.Answered()) << "no folder dialog appeared";
    ASSERT_FALSE(chosen.empty());
    EXPECT_TRUE(::GetFileAttributesW(chosen.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << chosen;
    if (chosen.size() > 3) {
        EXPECT_NE(chosen.back(), L'\\') << chosen;
    }
    DispatchPendingMessages();
}

// A folder of a name no ANSI code page of the user's holds comes back as it
// is: through the narrow dialog it came back with "?" or a look-alike.
TEST_F(ShellTest, FolderDialogGivesAFolderOfAnyLanguageAsItIs) {
    TempFolder temp;
    const std::wstring folder = temp / L"\uD55C\uAD6D\uC5B4 Zo\u00EB \u00A5";
    ASSERT_TRUE(CreateFolder(folder));
    Form form(FormLayout{.visible = false});
    ASSERT_TRUE(LoadForm(form));
    DialogAnswerer answerer(::GetCurrentThreadId(), form.WindowHandle(), IDOK, folder);
    const std::wstring chosen = BrowseForFolder(L"选择安装目录");
    answerer.Finish();
    ASSERT_TRUE(answerer.Answered()) << "no folder dialog appeared";
    EXPECT_EQ(chosen, folder);
    DispatchPendingMessages();
}

}  // namespace
}  // namespace lirvo::runtime
