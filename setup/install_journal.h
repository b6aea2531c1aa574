#pragma once
// InstallJournal: what an installation in progress is changing, written down
// before each change and kept where the next run of setup looks first, so
// that an installation cut short anywhere (a power cut, a killed process, a
// crash, the session's end) is finished or taken back by the next run
// instead of leaving the user's files under temporary names.
//
// Every change is noted before it is made, never after: a note of a change
// that was not made yet is harmless (recovery checks what is really there),
// a change made without its note could not be found again. The rules of
// recovery are free of system calls and are told here, per kind of note:
//
// - a folder created: removed while the installation is taken back, when it
//   is empty (a folder that holds anything else is not ours to remove);
// - a file claimed (a file of the payload, or setup's archive): its old file,
//   when there was one, was noted under the temporary name it is moved to.
//   Taken back, whatever stands at the path is setup's and goes (unless the
//   old file was never moved: then the old file is still there and stays),
//   and the old file comes back under its name. Kept, the old file goes,
//   except for a file that comes back either way (the user's "ins.zip").
//
// Until the payload is whole the journal says "installing" and recovery takes
// everything back; from then on it says "installed" and recovery keeps the
// new installation and only tidies: the replaced files go, setup's archive
// goes, the user's file comes back. Owned by the installation that writes
// it; at most one journal exists (one setup runs at a time).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirvo::setup {

struct InstallJournal {
    enum class Phase { Installing, Installed };
    struct Claim {
        std::wstring path;
        std::wstring aside;      // where the file that was there goes; "" when there was none
        bool comesBack = false;  // put back whether the installation stays or not
        bool operator==(const Claim&) const = default;
    };

    std::wstring folder;
    Phase phase = Phase::Installing;
    std::vector<std::wstring> createdFolders;  // in the order they were made
    std::vector<Claim> claims;
    bool operator==(const InstallJournal&) const = default;
};

// One line a note, as the store keeps them; a path holds no tab or line
// break (the folder rules refuse control characters).
std::vector<std::wstring> JournalLines(const InstallJournal& journal);
// Nothing for lines that are not a journal's (another version's, damaged).
std::optional<InstallJournal> ParseJournal(const std::vector<std::wstring>& lines);

// What recovery must do, in order, to take the installation back or to keep
// it, as the notes say. The system is asked what exists by `exists`.
struct RecoveryStep {
    enum class Kind { DeleteFile, MoveBack, RemoveEmptyFolder };
    Kind kind;
    std::wstring path;    // the file or folder to delete; for MoveBack, where the file goes back to
    std::wstring aside;   // MoveBack: where the file is now
    bool operator==(const RecoveryStep&) const = default;
};
using ExistsTest = std::function<bool(std::wstring_view path)>;
std::vector<RecoveryStep> RecoverySteps(const InstallJournal& journal, const ExistsTest& exists);

}  // namespace lirvo::setup
