#pragma once
// The journal's place and the next run's recovery (see install_journal.h).
// The journal is kept under the reader's own key of the machine's registry,
// flushed to the disk at every change, so that it survives the power cut it
// is there for; setup runs elevated and one at a time, so one place serves.

#include <optional>
#include <string>
#include <vector>

#include "setup/install_journal.h"
#include "setup/installation.h"

namespace lirvo::setup {

// Under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kJournalKey[] = L"Software\\LirvoPDF阅读器\\Unfinished";

// False when the journal could not be written down to the disk.
bool SaveJournal(const InstallJournal& journal);
std::optional<InstallJournal> LoadJournal();
void RemoveJournal();

// Carries out the recovery steps of the journal as the system lets it; what
// could not be done: a file that stays where it is, a file of before still
// under its temporary name.
std::vector<LeftBehind> CarryOutRecovery(const InstallJournal& journal);

struct RecoveryResult {
    bool found = false;                 // a journal was there
    bool keptInstallation = false;      // it said "installed": the new files stay
    std::wstring folder;
    std::vector<LeftBehind> leftBehind; // what could not be set right
};

// The first thing a run of setup does: an installation that an earlier run
// left unfinished is finished (its payload was whole) or taken back, and the
// journal goes. What cannot be set right stays in the journal, so that the
// next run tries again, and is returned to be told.
RecoveryResult RecoverUnfinishedInstallation();

// What to tell the user when something could not be set right: each file,
// where it is and the name it should have; "" when there is nothing to tell.
std::wstring RecoveryMessage(const RecoveryResult& result);

}  // namespace lirvo::setup
