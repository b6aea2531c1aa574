// Makes an installation by hand, as the setup program leaves it (the seven
// files, the shortcuts, the .pdf association), runs the installed
// uninstaller, silently or answering its messages as a user would, and reads
// the file system and the registry back.

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <iostream>
#include <memory>
#include <set>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payload/association_record.h"
#include "payload/installed_files.h"
#include "payload/payload_files.h"
#include "skin/core/file_io.h"
#include "platform/unique_handle.h"
#include "tests/payload/installation.h"
#include "tests/support/temp_folder.h"

namespace lirvo {
namespace {

using testing::Wide;

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return std::wstring(path) + L"\\";
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The uninstaller's clean-up copy removes the folder a moment after the
// uninstaller's own file: what it removes is waited for.
bool Gone(const std::wstring& path) {
    for (int attempt = 0; attempt < 50 && Exists(path); ++attempt) ::Sleep(100);
    return !Exists(path);
}

void MakeShortcut(const std::wstring& link, const std::wstring& target) {
    IShellLinkW* shellLink = nullptr;
    ASSERT_EQ(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shellLink)),
              S_OK);
    IPersistFile* file = nullptr;
    shellLink->SetPath(target.c_str());
    ASSERT_EQ(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    EXPECT_EQ(file->Save(link.c_str(), TRUE), S_OK);
    file->Release();
    shellLink->Release();
}

void WriteString(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(opened);
}

void WriteDword(const std::wstring& key, const wchar_t* name, DWORD value) {
    HKEY opened = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(opened);
}

std::optional<std::wstring> ReadString(const std::wstring& key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool KeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

// The five registry entries the setup program's finish step writes.
void Associate(const std::wstring& reader) {
    WriteString(L".pdf", L"", L"");
    WriteDword(L".pdf", L"EditFlags", 2);
    WriteString(L".pdf\\Shell\\Open\\Command", L"", L"\"" + reader + L"\" \"%1\"");
    WriteString(L".pdf\\DefaultIcon", L"", reader + L",0");
    WriteString(L"..pdf", L"", L".pdf");
}

// The record the setup program keeps of the association it replaced: here,
// a new system's, whose .pdf names the class "pdffile" and nothing else.
// Without its mark, as a setup that ended while writing it leaves it.
void RecordPreviousClass(const std::wstring& className, bool complete = true) {
    HKEY record = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey, 0, nullptr, 0, KEY_SET_VALUE,
                                nullptr, &record, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(record, L"Class", 0, REG_SZ, reinterpret_cast<const BYTE*>(className.c_str()),
                     static_cast<DWORD>((className.size() + 1) * sizeof(wchar_t)));
    const DWORD recorded = 1;
    if (complete)
        ::RegSetValueExW(record, payload::kRecordedMark, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&recorded),
                         sizeof recorded);
    ::RegCloseKey(record);
}

bool RecordExists() {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(opened);
    return true;
}

std::optional<std::wstring> RecordedClass() {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey, L"Class", RRF_RT_REG_SZ, nullptr, value,
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

std::wstring OpenCommand(const std::wstring& reader) { return L"\"" + reader + L"\" \"%1\""; }

// A file held open as a program that does not let others delete it holds it.
UniqueHandle Hold(const std::wstring& path) {
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(file) << testing::Utf8(path);
    return file;
}

std::wstring SystemMessage(DWORD error) {
    wchar_t text[512] = {};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 512, nullptr);
    std::wstring message = text;
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

constexpr std::wstring_view kGroupUserFile = L"使用说明.txt";

class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ClearAssociation();
        const std::wstring folder = temp_ / L"LirvoPDF阅读器";
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(testing::ExtractPayload(folder));
        folder_ = folder + L"\\";
        reader_ = folder_ + std::wstring(payload::kReader.wideName);
        uninstaller_ = folder_ + std::wstring(payload::kUninstaller.wideName);
        desktopLink_ = ShellFolder(CSIDL_DESKTOPDIRECTORY) + std::wstring(payload::kShortcutName);
        group_ = ShellFolder(CSIDL_STARTMENU) + std::wstring(payload::kProductName) + L"\\";
        ::CreateDirectoryW(group_.c_str(), nullptr);
        MakeShortcut(group_ + std::wstring(payload::kShortcutName), reader_);
        MakeShortcut(group_ + std::wstring(payload::kUninstallShortcutName), uninstaller_);
    }

    void TearDown() override {
        ClearAssociation();
        ::DeleteFileW(desktopLink_.c_str());
        for (std::wstring_view name : {payload::kShortcutName, payload::kUninstallShortcutName, kGroupUserFile})
            ::DeleteFileW((group_ + std::wstring(name)).c_str());
        ::RemoveDirectoryW(group_.c_str());
        ::CoUninitialize();
    }

    static void ClearAssociation() {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pdf");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"..pdf");
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey);
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey);
    }

    // Runs the installed uninstaller silently and waits until its helper has
    // removed the uninstaller's own file as well.
    void Uninstall() { Uninstall(uninstaller_); }
    static void Uninstall(const std::wstring& program) {
        testing::RunningProgram uninstaller;
        testing::Start(uninstaller, program, L"/S");
        ASSERT_TRUE(uninstaller.started);
        EXPECT_EQ(uninstaller.WaitForExit(30000), 0);
        WaitUntilGone(program);
    }

    static void WaitUntilGone(const std::wstring& uninstaller) {
        for (int attempt = 0; attempt < 150 && Exists(uninstaller); ++attempt) ::Sleep(100);
        EXPECT_FALSE(Exists(uninstaller)) << "the uninstaller's own file goes after it has ended";
    }

    // The installation as setup left it, with a desktop shortcut, the
    // association and the record of what .pdf opened before.
    void InstallEverything() {
        MakeShortcut(desktopLink_, reader_);
        RecordPreviousClass(L"pdffile");
        Associate(reader_);
    }

    // Nothing of what InstallEverything made has gone.
    void ExpectEverythingInPlace() const {
        for (const auto& file : payload::kPayloadFiles)
            EXPECT_TRUE(Exists(folder_ + std::wstring(file.wideName))) << file.ansiName;
        EXPECT_TRUE(Exists(desktopLink_));
        EXPECT_TRUE(Exists(group_ + std::wstring(payload::kShortcutName)));
        EXPECT_TRUE(Exists(group_ + std::wstring(payload::kUninstallShortcutName))) << "the user's way back";
        EXPECT_EQ(ReadString(L".pdf\\Shell\\Open\\Command", L""), OpenCommand(reader_));
        EXPECT_EQ(RecordedClass(), std::wstring(L"pdffile"));
    }

    // Nothing of it is left.
    void ExpectEverythingGone() const {
        EXPECT_TRUE(Gone(folder_)) << "the install folder is gone";
        EXPECT_FALSE(Exists(desktopLink_));
        EXPECT_FALSE(Exists(group_)) << "the start-menu folder and its two shortcuts are gone";
        EXPECT_EQ(ReadString(L".pdf", L""), std::wstring(L"pdffile")) << ".pdf opens with what it opened with before";
        EXPECT_FALSE(KeyExists(L".pdf\\Shell"));
        EXPECT_FALSE(RecordExists());
    }

    testing::TempFolder temp_;
    std::wstring folder_, reader_, uninstaller_, desktopLink_, group_;
};

TEST_F(UninstallerTest, RemovesAWholeInstallation) {
    MakeShortcut(desktopLink_, reader_);
    Associate(reader_);
    const std::wstring neighbour = ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"其他软件.lnk";
    MakeShortcut(neighbour, L"C:\\windows\\notepad.exe");

    Uninstall();

    EXPECT_TRUE(Gone(folder_)) << "the install folder is gone";
    EXPECT_FALSE(Exists(desktopLink_));
    EXPECT_FALSE(Exists(group_)) << "the start-menu folder and its two shortcuts are gone";
    for (const wchar_t* key : {L".pdf", L"..pdf"}) EXPECT_FALSE(KeyExists(key)) << testing::Utf8(key);
    EXPECT_TRUE(Exists(neighbour)) << "another program's shortcut stays";
    ::DeleteFileW(neighbour.c_str());
}

// True when every entry of the folder's access list is for the system, the
// administrators or this process's own account; says which is not.
bool OnlyAdministratorsMayEnter(const std::wstring& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL list = nullptr;
    if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, decltype(&::LocalFree)> owner(descriptor, &::LocalFree);
    if (!list) {
        std::cout << "    no access list at all: everyone may do anything\n";
        return false;
    }
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    const UniqueHandle ownToken(token);
    std::uint8_t userBuffer[512] = {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, userBuffer, sizeof userBuffer, &size);
    const PSID self = reinterpret_cast<TOKEN_USER*>(userBuffer)->User.Sid;
    std::uint8_t systemSid[SECURITY_MAX_SID_SIZE] = {}, administratorsSid[SECURITY_MAX_SID_SIZE] = {};
    DWORD systemSize = sizeof systemSid, administratorsSize = sizeof administratorsSid;
    ::CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &systemSize);
    ::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administratorsSid, &administratorsSize);
    bool only = true;
    for (DWORD index = 0; index < list->AceCount; ++index) {
        ACE_HEADER* entry = nullptr;
        if (!::GetAce(list, index, reinterpret_cast<void**>(&entry))) return false;
        if (entry->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        const PSID sid = &reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        if (::EqualSid(sid, systemSid) || ::EqualSid(sid, administratorsSid) || ::EqualSid(sid, self)) continue;
        LPWSTR text = nullptr;
        ::ConvertSidToStringSidW(sid, &text);
        std::cout << "    " << testing::Utf8(folder) << " lets " << testing::Utf8(text ? text : L"?") << " in\n";
        ::LocalFree(text);
        only = false;
    }
    return only;
}

// The clean-up copy runs with the uninstaller's administrator rights, so
// it runs from a folder made for it alone that only administrators and the
// system may write: nothing can be planted beside it, as it could in the
// user's temporary folder.
TEST_F(UninstallerTest, TheCleanUpCopyRunsFromAFolderOnlyAdministratorsCanWrite) {
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring prefix = std::wstring(windows) + L"\\Temp\\LirvoUninstall-";
    const auto cleanUpFolders = [&] {
        std::set<std::wstring> found;
        WIN32_FIND_DATAW entry{};
        const HANDLE search = ::FindFirstFileW((prefix + L"*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            found.insert(prefix.substr(0, prefix.rfind(L'\\') + 1) + entry.cFileName);
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        return found;
    };
    const std::set<std::wstring> before = cleanUpFolders();
    Uninstall();
    std::vector<std::wstring> made;
    for (const std::wstring& folder : cleanUpFolders())
        if (!before.count(folder)) made.push_back(folder);
    ASSERT_EQ(made.size(), 1u) << "one folder of its own for the copy";
    EXPECT_EQ(::CompareStringOrdinal(made[0].c_str(), static_cast<int>(std::wcslen(windows)), windows, -1, TRUE),
              CSTR_EQUAL)
        << "under the Windows folder, not the user's: " << testing::Utf8(made[0]);
    EXPECT_TRUE(Exists(made[0] + L"\\" + std::wstring(payload::kUninstaller.wideName)))
        << "the copy waits there for the next start of Windows";

    // Wine keeps a folder's access list as its host permissions only, and
    // reads back the owner, the system and host groups; Windows keeps it
    // whole. Either way nobody but the system, the administrators and the
    // folder's owner (the elevated uninstaller) may do anything in it. A
    // folder made without a list of its own beside it shows the check can
    // tell: everyone may at least read that one.
    const std::wstring plain = made[0] + L"-plain";
    ASSERT_TRUE(::CreateDirectoryW(plain.c_str(), nullptr));
    EXPECT_FALSE(OnlyAdministratorsMayEnter(plain)) << "a plain folder is open to others";
    ::RemoveDirectoryW(plain.c_str());
    EXPECT_TRUE(OnlyAdministratorsMayEnter(made[0]));
}

// An installation whose setup left the list of what it wrote: the
// uninstaller removes exactly that, a sub-folder's files and the emptied
// sub-folders included, and nothing the user added.
TEST_F(UninstallerTest, RemovesExactlyWhatTheListNames) {
    const std::wstring plugins = folder_ + L"plugins\\";
    const std::wstring viewer = plugins + L"viewer\\";
    ASSERT_TRUE(::CreateDirectoryW(plugins.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(viewer.c_str(), nullptr));
    const auto write = [](const std::wstring& path) {
        const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        return file && ::WriteFile(file.Get(), "x", 1, &written, nullptr);
    };
    ASSERT_TRUE(write(plugins + L"说明.txt"));
    ASSERT_TRUE(write(viewer + L"view.dll"));
    std::vector<std::wstring> listed = {L"plugins\\说明.txt", L"plugins\\viewer\\view.dll"};
    for (const auto& file : payload::kPayloadFiles) listed.emplace_back(file.wideName);
    const std::vector<std::uint8_t> list = payload::FormatInstalledList(listed);
    const std::wstring listFile = folder_ + std::wstring(payload::kInstalledListName);
    {
        const UniqueHandle file(::CreateFileW(listFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(file && ::WriteFile(file.Get(), list.data(), static_cast<DWORD>(list.size()), &written, nullptr));
    }
    // The user's: a note at the top and one in the plugins folder.
    ASSERT_TRUE(write(folder_ + L"我的笔记.txt"));
    const std::wstring pluginsNote = plugins + L"我的插件.txt";
    ASSERT_TRUE(write(pluginsNote));

    Uninstall();

    for (const auto& file : payload::kPayloadFiles)
        EXPECT_FALSE(Exists(folder_ + std::wstring(file.wideName))) << file.ansiName;
    EXPECT_FALSE(Exists(plugins + L"说明.txt"));
    EXPECT_FALSE(Exists(viewer)) << "an emptied sub-folder goes";
    EXPECT_FALSE(Exists(listFile)) << "the list goes with what it names";
    EXPECT_TRUE(Exists(folder_ + L"我的笔记.txt")) << "the user's file stays";
    EXPECT_TRUE(Exists(pluginsNote)) << "the user's file in a payload folder stays, and its folder with it";
    ::DeleteFileW(pluginsNote.c_str());
    ::RemoveDirectoryW(plugins.c_str());
    ::DeleteFileW((folder_ + L"我的笔记.txt").c_str());
}

// Started through a short name (as an old shortcut or a typed path may
// start it), it still knows the association and shortcuts as its own.
TEST_F(UninstallerTest, StartedThroughItsShortNameItRemovesItsOwnInstallation) {
    InstallEverything();
    wchar_t shortForm[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(uninstaller_.c_str(), shortForm, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortForm), uninstaller_) << "the system gives the folder a short name";

    Uninstall(shortForm);

    ExpectEverythingGone();
}

TEST_F(UninstallerTest, PutsBackTheAssociationSetupReplaced) {
    RecordPreviousClass(L"pdffile");
    Associate(reader_);

    Uninstall();

    EXPECT_EQ(ReadString(L".pdf", L""), std::wstring(L"pdffile")) << ".pdf opens with what it opened with before";
    EXPECT_FALSE(KeyExists(L".pdf\\Shell")) << "setup's open command was not there before";
    EXPECT_FALSE(KeyExists(L".pdf\\DefaultIcon"));
    EXPECT_FALSE(KeyExists(L"..pdf"));
    EXPECT_FALSE(RecordExists()) << "the record goes with the program";
}

// A record without its mark may lack any of its values: putting it back
// could give .pdf a state it never had. The reader's association goes, and
// the half-written record with it.
TEST_F(UninstallerTest, ARecordWithoutItsMarkIsNotPutBack) {
    RecordPreviousClass(L"pdffile", false);
    Associate(reader_);

    Uninstall();

    EXPECT_EQ(ReadString(L".pdf", L""), std::nullopt) << "not the half-written record's class";
    for (const wchar_t* key : {L".pdf", L"..pdf"}) EXPECT_FALSE(KeyExists(key)) << testing::Utf8(key);
    EXPECT_FALSE(RecordExists());
}

// Setups put the shortcuts in every user's desktop and Programs folder when
// they run with administrator rights, in the user's own without, and
// earlier ones in the Start Menu itself: each goes while it leads here.
TEST_F(UninstallerTest, RemovesTheShortcutsFromEveryPlaceSetupsPutThem) {
    InstallEverything();
    std::vector<std::wstring> links = {ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + std::wstring(payload::kShortcutName)};
    std::vector<std::wstring> groups;
    for (const int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
        const std::wstring group = ShellFolder(csidl) + std::wstring(payload::kProductName) + L"\\";
        ASSERT_NE(group, group_);
        ::CreateDirectoryW(group.c_str(), nullptr);
        groups.push_back(group);
        links.push_back(group + std::wstring(payload::kShortcutName));
        MakeShortcut(group + std::wstring(payload::kUninstallShortcutName), uninstaller_);
    }
    for (const std::wstring& link : links) MakeShortcut(link, reader_);

    Uninstall();

    ExpectEverythingGone();
    for (const std::wstring& link : links) EXPECT_FALSE(Exists(link)) << testing::Utf8(link);
    for (const std::wstring& group : groups) EXPECT_FALSE(Exists(group)) << testing::Utf8(group);
}

TEST_F(UninstallerTest, LeavesWhatIsNotItsOwn) {
    // The user's file in the install folder and in the start-menu folder, a
    // desktop shortcut of the same name that leads to another copy, and a
    // .pdf association that another program took over since.
    ASSERT_TRUE(WriteWholeFile(folder_ + L"我的笔记.txt", ByteArray{'n', 'o', 't', 'e'}));
    const std::wstring userFile = group_ + std::wstring(kGroupUserFile);
    ::CloseHandle(::CreateFileW(userFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    const std::wstring otherCopy = L"D:\\其他\\LirvoPDF阅读器.exe";
    MakeShortcut(desktopLink_, otherCopy);
    Associate(reader_);
    RecordPreviousClass(L"pdffile");
    const std::wstring otherCommand = L"\"C:\\Other\\Viewer.exe\" \"%1\"";
    WriteString(L".pdf\\Shell\\Open\\Command", L"", otherCommand);

    Uninstall();

    for (const auto& file : payload::kPayloadFiles)
        EXPECT_FALSE(Exists(folder_ + std::wstring(file.wideName))) << file.ansiName;
    EXPECT_TRUE(Exists(folder_ + L"我的笔记.txt"));
    EXPECT_TRUE(Exists(desktopLink_)) << "a shortcut to another copy stays";
    EXPECT_FALSE(Exists(group_ + std::wstring(payload::kShortcutName)));
    EXPECT_FALSE(Exists(group_ + std::wstring(payload::kUninstallShortcutName)));
    EXPECT_TRUE(Exists(userFile));
    EXPECT_EQ(ReadString(L".pdf\\Shell\\Open\\Command", L""), otherCommand);
    EXPECT_EQ(ReadString(L".pdf\\DefaultIcon", L""), reader_ + L",0") << "nothing of an association it no longer owns";
    EXPECT_EQ(ReadString(L"..pdf", L""), L".pdf");
    EXPECT_EQ(RecordedClass(), std::wstring(L"pdffile")) << "the record is not this uninstaller's to drop while .pdf is not its own";
}

// A second installation into another folder takes .pdf over and keeps the
// first one's record, which still says what .pdf opened before the reader.
TEST_F(UninstallerTest, TheRecordGoesWithTheCopyThatOwnsPdf) {
    RecordPreviousClass(L"pdffile");
    Associate(reader_);
    testing::TempFolder secondTemp;
    const std::wstring secondFolder = secondTemp / L"LirvoPDF阅读器";
    ASSERT_TRUE(::CreateDirectoryW(secondFolder.c_str(), nullptr));
    ASSERT_TRUE(testing::ExtractPayload(secondFolder));
    const std::wstring second = secondFolder + L"\\";
    const std::wstring secondReader = second + std::wstring(payload::kReader.wideName);
    const std::wstring secondUninstaller = second + std::wstring(payload::kUninstaller.wideName);
    MakeShortcut(desktopLink_, secondReader);
    MakeShortcut(group_ + std::wstring(payload::kShortcutName), secondReader);
    MakeShortcut(group_ + std::wstring(payload::kUninstallShortcutName), secondUninstaller);
    Associate(secondReader);

    Uninstall();

    EXPECT_TRUE(Gone(folder_));
    EXPECT_EQ(ReadString(L".pdf\\Shell\\Open\\Command", L""), OpenCommand(secondReader)) << "the second copy keeps .pdf";
    EXPECT_EQ(ReadString(L".pdf\\DefaultIcon", L""), secondReader + L",0");
    EXPECT_EQ(RecordedClass(), std::wstring(L"pdffile")) << "the record stays for the copy that owns .pdf";
    EXPECT_TRUE(Exists(group_ + std::wstring(payload::kUninstallShortcutName))) << "the second copy's shortcuts stay";
    EXPECT_TRUE(Exists(desktopLink_));

    Uninstall(secondUninstaller);

    EXPECT_TRUE(Gone(second));
    EXPECT_EQ(ReadString(L".pdf", L""), std::wstring(L"pdffile")) << ".pdf opens with what it opened with before either copy";
    EXPECT_FALSE(KeyExists(L".pdf\\Shell"));
    EXPECT_FALSE(KeyExists(L".pdf\\DefaultIcon"));
    EXPECT_FALSE(KeyExists(L"..pdf"));
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(Exists(group_));
    EXPECT_FALSE(Exists(desktopLink_));
}

}  // namespace
}  // namespace lirvo

namespace lirvo {
namespace {

TEST_F(UninstallerTest, AsksFirstAndLeavesEverythingWhenTheUserDeclines) {
    MakeShortcut(desktopLink_, reader_);
    Associate(reader_);

    testing::RunningProgram uninstaller;
    testing::Start(uninstaller, uninstaller_, L"");
    ASSERT_TRUE(uninstaller.started);
    HWND question = testing::WaitForWindow(uninstaller, L"#32770");
    ASSERT_TRUE(question) << "the uninstaller asks before it removes anything";
    EXPECT_EQ(testing::TextOf(question), L"卸载 LirvoPDF阅读器");
    ::PostMessageW(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(uninstaller.WaitForExit(10000), 1);

    for (const auto& file : payload::kPayloadFiles)
        EXPECT_TRUE(Exists(folder_ + std::wstring(file.wideName))) << file.ansiName;
    EXPECT_TRUE(Exists(desktopLink_));
    EXPECT_TRUE(Exists(group_ + std::wstring(payload::kUninstallShortcutName)));
    EXPECT_EQ(ReadString(L".pdf\\Shell\\Open\\Command", L""), L"\"" + reader_ + L"\" \"%1\"");
}

// With /S nobody can be asked to close anything: a file in use leaves the
// whole installation as it is, and the exit code says why.
TEST_F(UninstallerTest, RemovesNothingSilentlyWhileAFileIsInUse) {
    InstallEverything();
    const std::wstring library = folder_ + std::wstring(payload::kCoreLibrary.wideName);
    const struct {
        const char* what;
        std::function<std::function<void()>()> hold;  // holds something; gives back what lets it go
    } cases[] = {
        {"the reader running",
         [&] {
             auto reader = std::make_shared<testing::RunningProgram>();
             testing::Start(*reader, reader_, L"");
             EXPECT_TRUE(testing::WaitForWindow(*reader, L"LirvoPdfReaderWindow")) << "the reader runs";
             return std::function<void()>([reader] {
                 ::PostMessageW(testing::WaitForWindow(*reader, L"LirvoPdfReaderWindow"), WM_CLOSE, 0, 0);
                 EXPECT_EQ(reader->WaitForExit(10000), 0);
             });
         }},
        {"a library open without share-delete",
         [&] {
             auto file = std::make_shared<UniqueHandle>(Hold(library));
             return std::function<void()>([file] { file->Reset(); });
         }},
        {"a library loaded by another program",
         [&] {
             HMODULE module = ::LoadLibraryW(library.c_str());
             EXPECT_TRUE(module);
             return std::function<void()>([module] { ::FreeLibrary(module); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto release = c.hold();
        testing::RunningProgram uninstaller;
        testing::Start(uninstaller, uninstaller_, L"/S");
        ASSERT_TRUE(uninstaller.started);
        EXPECT_EQ(uninstaller.WaitForExit(30000), 3) << "files in use";
        release();
        ExpectEverythingInPlace();
    }

    Uninstall();
    ExpectEverythingGone();
}

// A read-only file is no file in use: the removal clears the attribute, and
// the check before it leaves the attribute as it found it.
TEST_F(UninstallerTest, AReadOnlyFileIsNoFileInUse) {
    InstallEverything();
    const std::wstring readOnly = folder_ + std::wstring(payload::kInterfaceExtension.wideName);
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        const UniqueHandle held = Hold(folder_ + std::wstring(payload::kCoreLibrary.wideName));
        testing::RunningProgram uninstaller;
        testing::Start(uninstaller, uninstaller_, L"/S");
        ASSERT_TRUE(uninstaller.started);
        EXPECT_EQ(uninstaller.WaitForExit(30000), 3) << "files in use";
        ExpectEverythingInPlace();
        EXPECT_EQ(::GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY})
            << "still read-only after the check";
    }

    Uninstall();
    ExpectEverythingGone();
}

// A user is told which files are in use and may close them and try again,
// or stop with everything as it was.
TEST_F(UninstallerTest, NamesTheFilesInUseAndTriesAgainWhenAsked) {
    InstallEverything();
    const std::wstring held = folder_ + std::wstring(payload::kCoreLibrary.wideName);
    const std::wstring unheld = folder_ + std::wstring(payload::kViewEngine.wideName);
    UniqueHandle file = Hold(held);

    const auto runUntilItNamesTheFile = [&](testing::RunningProgram& uninstaller) -> HWND {
        testing::Start(uninstaller, uninstaller_, L"");
        if (!uninstaller.started) return nullptr;
        HWND question = testing::WaitForDialog(uninstaller, L"确定要从这台电脑上卸载");
        EXPECT_TRUE(question) << "the uninstaller asks first";
        ::PostMessageW(question, WM_COMMAND, IDYES, 0);
        HWND inUse = testing::WaitForDialog(uninstaller, held);
        EXPECT_TRUE(inUse) << "it names the file in use by its full path";
        if (!inUse) return nullptr;
        const std::wstring text = testing::DialogText(inUse);
        EXPECT_NE(text.find(SystemMessage(ERROR_SHARING_VIOLATION)), std::wstring::npos)
            << "and the system's reason: " << testing::Utf8(text);
        EXPECT_EQ(text.find(unheld), std::wstring::npos) << "and no file that is free: " << testing::Utf8(text);
        EXPECT_EQ(testing::TextOf(inUse), L"卸载 LirvoPDF阅读器");
        return inUse;
    };

    {
        testing::RunningProgram uninstaller;
        HWND inUse = runUntilItNamesTheFile(uninstaller);
        ASSERT_TRUE(inUse);
        ::PostMessageW(inUse, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(uninstaller.WaitForExit(10000), 1) << "cancelled";
        ExpectEverythingInPlace();
    }
    {
        testing::RunningProgram uninstaller;
        HWND inUse = runUntilItNamesTheFile(uninstaller);
        ASSERT_TRUE(inUse);
        file.Reset();
        ::PostMessageW(inUse, WM_COMMAND, IDRETRY, 0);
        HWND done = testing::WaitForDialog(uninstaller, L"已从这台电脑上卸载");
        ASSERT_TRUE(done) << "once the file is free, trying again uninstalls";
        ::PostMessageW(done, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(uninstaller.WaitForExit(10000), 0);
    }
    WaitUntilGone(uninstaller_);
    ExpectEverythingGone();
}

}  // namespace
}  // namespace lirvo
