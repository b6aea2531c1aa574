#include "setup/installation.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "payload/association_record.h"
#include "payload/association_store.h"
#include "payload/installed_files.h"
#include "platform/number_text.h"
#include "platform/program_text.h"
#include "runtime/archive_paths.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "runtime/registry.h"
#include "runtime/shell.h"
#include "runtime/text_ops.h"
#include "runtime/zip_directory.h"
#include "setup/byte_size.h"
#include "setup/install_recovery.h"
#include "setup/reader_files.h"
#include "setup/reader_launch.h"
#include "skin/core/file_io.h"

namespace lirvo::setup {
namespace {

constexpr std::int32_t kCurrentUser = 3;
constexpr std::int32_t kLocalMachine = 4;

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

}  // namespace

std::wstring ReaderPath(const std::wstring& folder) { return folder + std::wstring(kReaderFileName); }

namespace {

// A free name beside `path` for a file that has to make way for a while.
std::wstring AsideName(const std::wstring& path) {
    std::wstring aside = path + L".lirvo-old";
    for (int n = 2; runtime::PathExists(aside); ++n) aside = path + L".lirvo-old" + DecimalText(static_cast<std::uint32_t>(n));
    return aside;
}

using runtime::IsFile;

std::function<void(std::wstring_view step)>& StepObserver() {
    static std::function<void(std::wstring_view step)> observer;
    return observer;
}

// Tells the observer, if there is one, what is about to change.
void Step(std::wstring_view step) {
    if (StepObserver()) StepObserver()(step);
}

// The files an installation touches and how to take it back. Every change is
// written into the journal before it is made (see install_journal.h), so
// that the next run of setup can finish or take back an installation that
// this process did not live to.
class InstallUndo {
public:
    explicit InstallUndo(const std::wstring& folder) { journal_.folder = folder; }

    // Notes the installation before its first change.
    void Begin() {
        Step(L"journal");
        Save();
    }

    // Creates every missing level of the folder, remembering the new ones.
    bool CreateFolders(const std::wstring& path) {
        for (const std::wstring& level : runtime::FolderLevels(path)) {
            if (runtime::PathExists(level)) continue;
            journal_.createdFolders.push_back(level);
            Save();
            Step(L"folder " + level);
            if (!runtime::CreateFolder(level)) return false;
        }
        return true;
    }

    // A file that the installation will write: one already there is moved
    // aside first, so that a failure can put it back.
    bool Claim(const std::wstring& path) { return MoveAside(path, false).has_value(); }

    // Like Claim, for a file that must come back whether the installation
    // succeeds or not; its place while away, or "" when there was none.
    std::optional<std::wstring> ClaimForAWhile(const std::wstring& path) { return MoveAside(path, true); }

    // Notes what was claimed but not yet saved, before a change is made.
    void SaveClaims() {
        if (unsaved_) Save();
    }

    // Folders the extraction creates for entries in sub-folders.
    void NoteFoldersOf(const std::wstring& file) {
        const std::size_t cut = file.find_last_of(L'\\');
        if (cut == std::wstring::npos) return;
        std::vector<std::wstring>& created = journal_.createdFolders;
        bool noted = false;
        for (const std::wstring& level : runtime::FolderLevels(file.substr(0, cut)))
            if (!runtime::PathExists(level) && std::find(created.begin(), created.end(), level) == created.end()) {
                created.push_back(level);
                noted = true;
            }
        if (noted) Save();
    }

    // The payload is whole: from now on the installation stays, and the
    // files it replaced go. Only what comes back either way is still noted.
    void Commit() {
        journal_.phase = InstallJournal::Phase::Installed;
        Save();
        Step(L"commit");
        std::vector<InstallJournal::Claim> kept;
        for (const InstallJournal::Claim& claim : journal_.claims) {
            if (claim.comesBack) {
                kept.push_back(claim);
                continue;
            }
            if (claim.aside.empty()) continue;
            // A library that a running reader still holds goes when the system restarts.
            if (!::DeleteFileW(claim.aside.c_str()))
                ::MoveFileExW(claim.aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
        journal_.claims = std::move(kept);
        Save();
    }

    // Takes everything back as far as the system lets it, as the next run
    // would; what it could not take back is returned, so that nobody is told
    // of an undo that did not happen, and stays in the journal for the next run.
    std::vector<LeftBehind> Rollback() {
        std::vector<LeftBehind> left = CarryOutRecovery(journal_);
        if (left.empty()) RemoveJournal();
        return left;
    }

private:
    // The name the file at `path` now has, "" when there was none, or nothing
    // when it could not be moved.
    std::optional<std::wstring> MoveAside(const std::wstring& path, bool comesBack) {
        const std::wstring aside = IsFile(path) ? AsideName(path) : std::wstring();
        journal_.claims.push_back({path, aside, comesBack});
        // Claiming a name nothing has yet changes nothing: its note goes
        // into the journal with the next one saved, before the next change.
        if (aside.empty()) {
            unsaved_ = true;
            Step(L"aside " + path);
            return aside;
        }
        Save();
        Step(L"aside " + path);
        // A file that cannot be moved aside is not ours to touch, not even on undo.
        if (!aside.empty() && !::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            journal_.claims.pop_back();
            Save();
            ::SetLastError(error);
            return std::nullopt;
        }
        return aside;
    }

    // A journal that cannot be written leaves the installation as it always
    // was: undone on a failure in this process, but not after its death.
    void Save() {
        SaveJournal(journal_);
        unsaved_ = false;
    }

    InstallJournal journal_;
    bool unsaved_ = false;
};

std::uint32_t LastErrorOr(std::uint32_t fallback) {
    const DWORD error = ::GetLastError();
    return error ? error : fallback;
}

// Everything the extraction writes, files and folders (these with their
// trailing backslash), as it will lie in the folder.
std::vector<std::wstring> PayloadEntries(const std::vector<runtime::DirectoryEntry>& entries) {
    std::vector<std::wstring> paths;
    for (const runtime::DirectoryEntry& entry : entries) {
        const std::optional<std::wstring> name = DecodeArchiveName(entry.name, entry.utf8Name);
        const std::optional<std::wstring> relative = name ? runtime::EntryPathInsideTarget(*name) : std::nullopt;
        if (relative) paths.push_back(*relative);
    }
    return paths;
}

// The file names of the payload, as they will lie in the folder; folders
// hold nothing to claim.
std::vector<std::wstring> PayloadPaths(const std::vector<runtime::DirectoryEntry>& entries) {
    std::vector<std::wstring> paths = PayloadEntries(entries);
    std::erase_if(paths, [](const std::wstring& path) { return path.ends_with(L'\\'); });
    return paths;
}

// What an earlier installation's list names that is still in the folder:
// a reinstall over an older version leaves its extra files to the new
// uninstaller.
std::vector<std::wstring> EarlierInstalledPaths(const std::wstring& folder) {
    const std::optional<ByteArray> bytes = ReadWholeFile(folder + std::wstring(payload::kInstalledListName));
    if (!bytes) return {};
    const auto paths = payload::ParseInstalledList(*bytes);
    if (!paths) return {};
    std::vector<std::wstring> present;
    for (const std::wstring& path : *paths)
        if (runtime::PathExists(folder + path)) present.push_back(path);
    return present;
}

}  // namespace

InstallResult InstallPayload(const std::wstring& folder, std::span<const std::uint8_t> payload,
                             runtime::ArchiveComponent& archive, const ReplaceQuestion& mayReplace) {
    InstallResult result;
    const auto failWith = [&](InstallResult::Failure failure, std::wstring path, std::uint32_t error) {
        result.failure = failure;
        result.failedPath = std::move(path);
        result.systemError = error;
        return result;
    };

    // Nothing is written before the space is known to suffice.
    const auto entries = runtime::ReadZipDirectory(payload);
    if (!entries)
        return failWith(InstallResult::Failure::ExtractionFailed, std::wstring(kArchiveFileName), ERROR_BAD_FORMAT);
    std::uint64_t needed = payload.size();
    for (const runtime::DirectoryEntry& entry : *entries) needed += entry.unpackedSize;
    const std::int32_t freeKilobytes = runtime::DiskFreeSpaceKB(folder);
    if (freeKilobytes >= 0 && static_cast<std::uint64_t>(freeKilobytes) * 1024 < needed) {
        result.bytesNeeded = needed;
        result.bytesFree = static_cast<std::uint64_t>(freeKilobytes) * 1024;
        return failWith(InstallResult::Failure::NotEnoughSpace, folder, ERROR_DISK_FULL);
    }

    // Files of the reader are an earlier installation's and make way; any
    // other file of the same name is the user's, replaced only when agreed.
    const std::vector<std::wstring> paths = PayloadPaths(*entries);
    std::vector<std::wstring> foreign;
    for (const std::wstring& relative : paths) {
        const std::wstring path = folder + relative;
        if (!IsFile(path)) continue;
        if (IsReaderFile(path))
            result.earlierInstallation = true;
        else
            foreign.push_back(relative);
    }
    if (!foreign.empty() && !(mayReplace && mayReplace(foreign)))
        return failWith(InstallResult::Failure::Declined, folder + foreign.front(), 0);

    std::vector<std::wstring> installed = EarlierInstalledPaths(folder);
    for (std::wstring& path : PayloadEntries(*entries)) installed.push_back(std::move(path));

    InstallUndo undo(folder);
    undo.Begin();
    const auto undone = [&](InstallResult::Failure failure, std::wstring path, std::uint32_t error) {
        result.leftBehind = undo.Rollback();
        result.earlierInstallation = false;
        result.userArchiveAside.clear();
        return failWith(failure, std::move(path), error);
    };
    if (!undo.CreateFolders(folder)) {
        const std::uint32_t error = LastErrorOr(ERROR_CANNOT_MAKE);
        return undone(InstallResult::Failure::FolderNotCreated, folder, error);
    }
    const std::wstring archiveFile = folder + std::wstring(kArchiveFileName);
    for (const std::wstring& relative : paths) {
        const std::wstring path = folder + relative;
        undo.NoteFoldersOf(path);
        if (!undo.Claim(path)) {
            const std::uint32_t error = LastErrorOr(ERROR_ACCESS_DENIED);
            return undone(InstallResult::Failure::FileNotReplaced, path, error);
        }
    }
    const std::wstring listFile = folder + std::wstring(payload::kInstalledListName);
    if (!undo.Claim(listFile)) {
        const std::uint32_t error = LastErrorOr(ERROR_ACCESS_DENIED);
        return undone(InstallResult::Failure::FileNotReplaced, listFile, error);
    }
    // Setup's archive is a temporary of its own: a file of the user's by that
    // name makes way for it and comes back once it is gone.
    const std::optional<std::wstring> userArchive = undo.ClaimForAWhile(archiveFile);
    if (!userArchive) {
        const std::uint32_t error = LastErrorOr(ERROR_ACCESS_DENIED);
        return undone(InstallResult::Failure::FileNotReplaced, archiveFile, error);
    }
    result.userArchiveAside = *userArchive;
    undo.SaveClaims();
    Step(L"archive");
    if (!runtime::WriteFile(archiveFile, payload)) {
        const std::uint32_t error = LastErrorOr(ERROR_WRITE_FAULT);
        return undone(InstallResult::Failure::ArchiveNotWritten, archiveFile, error);
    }
    // Each entry written is a change of its own.
    const auto callersProgress = archive.onProgress;
    archive.onProgress = [&](std::int32_t percent, const std::wstring& path) {
        Step(L"extracted " + path);
        return callersProgress && callersProgress(percent, path);
    };
    Step(L"extract");
    result.extractionResult = runtime::ExtractArchive(archive, archiveFile, folder);
    archive.onProgress = callersProgress;
    if (result.extractionResult != 1) {
        const runtime::ExtractionFailure failure = archive.LastFailure();
        // Whatever the extraction could say, the user is told a reason.
        const std::uint32_t error =
            failure.systemError ? failure.systemError
                                : (result.extractionResult == -1 ? ERROR_FILE_NOT_FOUND : ERROR_WRITE_FAULT);
        return undone(InstallResult::Failure::ExtractionFailed, failure.path.empty() ? archiveFile : failure.path,
                      error);
    }
    // The uninstaller removes what this list names, and nothing else.
    Step(L"list");
    if (!runtime::WriteFile(listFile, payload::FormatInstalledList(installed))) {
        const std::uint32_t error = LastErrorOr(ERROR_WRITE_FAULT);
        return undone(InstallResult::Failure::ExtractionFailed, listFile, error);
    }
    undo.Commit();
    return result;
}

std::wstring ReplaceQuestionText(const std::wstring& folder, const std::vector<std::wstring>& fileNames) {
    std::wstring list;
    for (const std::wstring& name : fileNames) list += L"\r\n    " + name;
    const std::wstring product(kProductNameW);
    return L"文件夹“" + folder + L"”中已有以下文件，它们不属于 " + product + L"，继续安装将用 " + product +
           L" 的文件替换它们：\r\n" + list +
           L"\r\n\r\n要替换这些文件并继续安装吗？选择“否”将不做任何更改，您可以另选一个安装目录。";
}

std::wstring ReasonText(std::uint32_t error) {
    const std::wstring text = SystemErrorText(error);
    if (!text.empty()) return text;
    return error ? L"错误代码 " + DecimalText(error) : L"原因不明";
}

std::wstring LeftBehindLines(const std::vector<LeftBehind>& leftBehind) {
    std::wstring text;
    for (const LeftBehind& left : leftBehind) {
        if (left.originalPath.empty())
            text += L"\r\n    “" + left.path + L"”仍然留在原处（" + ReasonText(left.systemError) + L"）";
        else
            text += L"\r\n    原有文件“" + left.originalPath + L"”现名为“" + left.path + L"”（" +
                    ReasonText(left.systemError) + L"），请将它改回原名";
    }
    return text;
}

std::wstring SystemErrorText(std::uint32_t error) {
    if (error == 0) return {};
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return text;
}

namespace {


// The end of the message about an undone installation: that nothing
// changed, or exactly what did not go back and where it is.
std::wstring UndoOutcome(const InstallResult& result) {
    if (result.leftBehind.empty()) return L"已撤销本次安装，原有文件保持不变。";
    return L"撤销本次安装时，以下内容未能恢复原状：" + LeftBehindLines(result.leftBehind) + L"\r\n";
}

std::wstring ByteSize(std::uint64_t bytes) { return WideFromProgramText(FormatByteSize(static_cast<double>(bytes))); }

}  // namespace

std::wstring InstallFailureMessage(const std::wstring& folder, const InstallResult& result) {
    const std::wstring because = L"：" + ReasonText(result.systemError) + L"。";
    const std::wstring file = L"“" + result.failedPath + L"”";
    switch (result.failure) {
    case InstallResult::Failure::None:
    case InstallResult::Failure::Declined:
        return {};
    case InstallResult::Failure::NotEnoughSpace:
        return L"磁盘空间不足，无法安装到“" + folder + L"”：需要 " + ByteSize(result.bytesNeeded) + L"，只剩 " +
               ByteSize(result.bytesFree) + L"。\r\n请清理磁盘后重试，或选择其他磁盘上的文件夹。";
    case InstallResult::Failure::FolderNotCreated:
        return L"无法创建文件夹" + file + because + L"\r\n" + UndoOutcome(result) +
               L"\r\n请选择其他安装目录，或取消安装。";
    case InstallResult::Failure::FileNotReplaced:
        return L"无法替换已有的文件" + file + because + L"\r\n" + UndoOutcome(result) +
               L"\r\n如果 LirvoPDF阅读器 正在运行，请先关闭它再重试；也可以选择其他安装目录。";
    case InstallResult::Failure::ArchiveNotWritten:
    case InstallResult::Failure::ExtractionFailed:
        return L"无法写入文件" + file + because + L"\r\n" + UndoOutcome(result) +
               L"\r\n请关闭正在使用该文件的程序、清理磁盘后重试，或选择其他安装目录。";
    }
    return {};
}

ClassesRoot ClassesOf(InstallScope scope) {
    return {scope == InstallScope::AllUsers ? kLocalMachine : kCurrentUser, L"Software\\Classes\\"};
}

void AssociateFileType(std::wstring_view program, std::wstring_view extensions,
                       std::optional<std::wstring_view> icon, std::optional<std::wstring_view> description,
                       std::optional<std::wstring_view> className, const ClassesRoot& classes) {
    const std::vector<std::wstring> list = runtime::SplitText(extensions, L"|");
    const std::wstring iconFile(icon && !icon->empty() ? *icon : program);
    const std::wstring classKey(className && !className->empty() ? *className : extensions);
    const std::wstring at = classes.prefix + classKey;

    runtime::RegWrite(classes.root, at + L"\\", description.value_or(L""));
    runtime::RegWrite(classes.root, at + L"\\EditFlags", 2);
    runtime::RegWrite(classes.root, at + L"\\Shell\\Open\\Command\\", Quoted(program) + L" " + Quoted(L"%1"));
    runtime::RegWrite(classes.root, at + L"\\DefaultIcon\\", iconFile + L",0");
    // Each extension key is a dot and the list item; the item ".pdf" brings
    // its own dot, so its key is "..pdf", as existing installations have it.
    for (const std::wstring& extension : list)
        runtime::RegWrite(classes.root, classes.prefix + L"." + extension + L"\\", classKey);
    runtime::NotifyAssociationsChanged();
}

bool RecordPreviousAssociation(InstallScope scope) {
    const HKEY hive = ScopeHive(scope);
    const payload::AssociationRecord earlier = payload::ReadRecord(hive);
    const payload::AssociationValues record = payload::RecordToKeep(payload::ReadAssociation(hive), earlier);
    // Rewriting a record that stays the same would only open a moment in
    // which a run that dies leaves it half-written.
    if (earlier.complete && record == earlier.values) return true;
    return payload::WriteRecord(hive, record);
}

FinishResult FinishInstallation(const SetupOptions& options, const std::wstring& advertisingFolder,
                                const InstallResult& installed) {
    FinishResult finished;
    const std::wstring& folder = options.installFolder;
    const std::wstring reader = ReaderPath(folder);
    const std::wstring product(kProductNameW);
    const InstallPlaces where = CurrentInstallPlaces();
    Step(L"record association");
    RecordPreviousAssociation(where.scope);
    Step(L"register reader");
    payload::RegisterReader(ScopeHive(where.scope), reader);
    Step(L"associate");
    AssociateFileType(reader, L".pdf", std::nullopt, std::nullopt, std::nullopt, ClassesOf(where.scope));
    if (options.desktopShortcut) {
        Step(L"desktop shortcut");
        runtime::CreateShortcut(where.desktop + product + L".lnk", reader);
    }
    if (options.startMenuGroup) {
        Step(L"start menu group");
        const std::wstring group = where.programs + product;
        runtime::CreateFolder(group);
        runtime::CreateShortcut(group + L"\\" + product + L".lnk", reader);
        runtime::CreateShortcut(group + L"\\卸载.lnk", folder + std::wstring(kUninstallerFileName));
    }
    finished.launch = options.launchAfterFinish ? LaunchAsDesktopUser(reader) : LaunchRoute::Failed;
    const std::wstring archive = folder + std::wstring(kArchiveFileName);
    Step(L"delete archive");
    runtime::DeleteFile(archive);
    if (!installed.userArchiveAside.empty()) {
        Step(L"user archive back");
        // Setup's archive may still be held (a virus scanner reading it): the
        // user's file then keeps its temporary name, and the user is told.
        if (!::MoveFileExW(installed.userArchiveAside.c_str(), archive.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            finished.leftBehind.push_back({installed.userArchiveAside, archive, ::GetLastError()});
    } else if (runtime::PathExists(archive)) {
        finished.leftBehind.push_back({archive, {}, ERROR_SHARING_VIOLATION});
    }
    runtime::DeleteFile(advertisingFolder + L"auxs.zip");
    // A leftover of the reader's own, never a file of a folder that was the user's.
    if (installed.earlierInstallation) runtime::DeleteFile(folder + L"auxs\\auxs.zip");
    // Done: nothing is left for a next run to set right. What is left stays
    // noted, and the next run tries again.
    Step(L"done");
    if (finished.leftBehind.empty()) RemoveJournal();
    return finished;
}

std::wstring LeftBehindMessage(const std::vector<LeftBehind>& leftBehind) {
    if (leftBehind.empty()) return {};
    return L"安装已完成，但以下文件未能恢复原状：" + LeftBehindLines(leftBehind) +
           L"\r\n\r\n安装程序下次启动时会再试一次。";
}

void SetInstallStepObserver(std::function<void(std::wstring_view step)> observer) {
    StepObserver() = std::move(observer);
}

std::wstring ReaderLeftToUserMessage(const SetupOptions& options) {
    const std::wstring product(kProductNameW);
    std::wstring where;
    if (options.desktopShortcut) where = L"桌面上的“" + product + L"”图标";
    if (options.startMenuGroup) where += (where.empty() ? L"" : L"或") + std::wstring(L"“开始”菜单中的“") + product + L"”";
    if (where.empty()) where = L"“" + ReaderPath(options.installFolder) + L"”";
    return L"为了安全，安装程序不会以管理员身份启动阅读器，请从" + where + L"启动 " + product + L"。";
}

}  // namespace lirvo::setup
