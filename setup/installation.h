#pragma once
// The installation work of the setup program: writing the reader's files
// into the install folder (the next-button click) and the finishing work
// (file association, shortcuts, launch, clean-up; the finish click). No
// windows here: the pages decide what the user sees. Every path is UTF-16
// from the system back to the system, and so are the messages, which name
// paths: any folder Windows can hold works, whatever the system's code page.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/archive_component.h"
#include "setup/install_places.h"
#include "setup/reader_launch.h"
#include "setup/setup_options.h"

namespace lirvo::setup {

// Something an undo could not take back: a file the installation wrote and
// could not delete, or a file of before that stays under another name.
struct LeftBehind {
    std::wstring path;         // where it is now
    std::wstring originalPath; // for a file of before: the name it had; else empty
    std::uint32_t systemError = 0;
};

struct InstallResult {
    enum class Failure {
        None,
        NotEnoughSpace,     // checked before anything is written
        FolderNotCreated,   // a level of the folder could not be created
        FileNotReplaced,    // a file of an earlier installation could not be moved aside
        ArchiveNotWritten,  // "ins.zip" could not be written
        ExtractionFailed,   // a file of the payload could not be written
        Declined,           // the user would not have files of the folder replaced
    };
    Failure failure = Failure::None;
    std::int32_t extractionResult = 0;  // 1 done, 0 failed, -1 no archive
    std::wstring failedPath;            // the file or folder that could not be made
    std::uint32_t systemError = 0;      // the system's reason for it
    std::uint64_t bytesNeeded = 0;      // NotEnoughSpace: the payload unpacked plus the archive
    std::uint64_t bytesFree = 0;        // NotEnoughSpace: what the drive has
    std::vector<LeftBehind> leftBehind; // after a failure: what the undo could not take back
    // On success: the folder held this reader's files already.
    bool earlierInstallation = false;
    // On success: where a file of the user's named "ins.zip" waits until
    // setup's own archive of that name is gone ("" when there was none).
    std::wstring userArchiveAside;
    bool Succeeded() const { return failure == Failure::None; }
};

// Asked once, before anything is written, when the folder holds files that
// the installation would replace and that are not this reader's: their
// names. True lets the installation replace them.
using ReplaceQuestion = std::function<bool(const std::vector<std::wstring>& fileNames)>;

// Installs the payload into `folder` (which ends with a backslash): checks
// the free space where the folder will be, asks before replacing files that
// are not this reader's (without an answer they are not replaced), creates
// every missing level of the folder, moves aside the files the payload
// replaces and a file of the user's named "ins.zip", writes the payload there
// as "ins.zip" and extracts it. On success the replaced files are deleted;
// the user's "ins.zip" waits for FinishInstallation to put it back. On any
// failure the installation is undone: what it created is removed, what it
// moved aside is put back, and the result says which file failed and why,
// and what the undo could not take back. Each change is noted in the
// installation's journal before it is made (install_journal.h), so that a
// run that dies on the way is set right by the next.
InstallResult InstallPayload(const std::wstring& folder, std::span<const std::uint8_t> payload,
                             runtime::ArchiveComponent& archive, const ReplaceQuestion& mayReplace = {});
// The question for files that are not this reader's, in two or three
// sentences: which files, that they would be replaced, what "no" does.
std::wstring ReplaceQuestionText(const std::wstring& folder, const std::vector<std::wstring>& fileNames);
// What to tell the user about a failed installation: the folder or file, the
// system's reason, and what to do.
std::wstring InstallFailureMessage(const std::wstring& folder, const InstallResult& result);
// The system's own text for an error code, in the system's language, without
// a trailing line break; "" when it has none.
std::wstring SystemErrorText(std::uint32_t error);
// The system's words for an error code, or the code itself when it has none.
std::wstring ReasonText(std::uint32_t error);
// One line a file for a message: where a file stays and why, or the name a
// file of before has now and the name it should have.
std::wstring LeftBehindLines(const std::vector<LeftBehind>& leftBehind);

std::wstring ReaderPath(const std::wstring& folder);

// Where the classes are written: a root of RegWrite and the path of the
// classes under it (HKEY_CLASSES_ROOT itself, or Software\Classes of one
// hive, so that an elevated setup writes the machine's classes and never an
// administrator's own).
struct ClassesRoot {
    std::int32_t root = 1;
    std::wstring prefix;
};
ClassesRoot ClassesOf(InstallScope scope);

// Registers `program` for the extensions of the "|"-separated list.
void AssociateFileType(std::wstring_view program, std::wstring_view extensions,
                       std::optional<std::wstring_view> icon = std::nullopt,
                       std::optional<std::wstring_view> description = std::nullopt,
                       std::optional<std::wstring_view> className = std::nullopt,
                       const ClassesRoot& classes = {});

// Keeps the ".pdf" association of the scope's hive that AssociateFileType is
// about to replace, for the uninstaller to put back (association_record.h):
// what another program holds as it is, and for what a copy of the reader
// holds, what the earlier complete record says stood there. An unchanged
// record is not written again. False when the record could not be written.
bool RecordPreviousAssociation(InstallScope scope = InstallScope::AllUsers);

struct FinishResult {
    LaunchRoute launch = LaunchRoute::Failed;
    // What could not be set right: the user's "ins.zip" still under its
    // temporary name (setup's archive could not make way), or setup's archive
    // that could not be deleted.
    std::vector<LeftBehind> leftBehind;
};

// Association (after recording the one it replaces) and the reader's
// registration as a PDF handler, shortcuts (in the places of
// install_places.h), launch, removal of setup's archive (and the return of a
// user's file of its name) and of two leftover files; the auxs leftover of
// the install folder only where the folder held an earlier installation.
// Only the return of the user's file is checked; the launch's route is
// returned, so that the user can be told where to find a reader setup left
// for them to start. The installation's journal goes once nothing is left to
// set right.
FinishResult FinishInstallation(const SetupOptions& options, const std::wstring& advertisingFolder,
                                const InstallResult& installed = {});

// What to tell the user about files the finish could not set right: each
// one's path and the name it has now; "" when there is nothing to tell.
std::wstring LeftBehindMessage(const std::vector<LeftBehind>& leftBehind);

// Observes each change the installation and its finish make, just before it
// is made, by a short name ("journal", "folder PATH", "aside PATH",
// "archive", "extracted PATH", "commit", "associate", ..., "done"); tests end
// the process there to prove that the next run sets everything right.
void SetInstallStepObserver(std::function<void(std::wstring_view step)> observer);

// What to tell the user when setup left the reader for them to start: one
// sentence saying where to find it.
std::wstring ReaderLeftToUserMessage(const SetupOptions& options);

}  // namespace lirvo::setup
