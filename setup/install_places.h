#pragma once
// Where an installation puts its shortcuts and its association. Setup asks
// for administrator rights, and a user who has none is asked for another
// account's (over the shoulder): the elevated process then runs as that
// account, and its own desktop, start menu and HKEY_CURRENT_USER are the
// administrator's, where the user at the desktop never looks. An
// installation made with administrator rights into Program Files is the
// machine's, so it goes where Windows keeps what belongs to every user: the
// all-users desktop and Programs folder, and HKEY_LOCAL_MACHINE's classes.
// Whoever gave the rights, the user at the desktop sees it, and so does any
// other user of the machine and any administrator who later uninstalls it.
// Without those rights nothing of the machine's can be written, and the
// installation stays the running user's own. The start-menu group goes
// under Programs, the folder from which the start menu lists programs.

#include <windows.h>

#include <string>

namespace lirvo::setup {

enum class InstallScope { AllUsers, CurrentUser };

// The facts the choice is made from; folders end with a backslash ("" when
// the system has none).
struct PlaceFacts {
    bool administrator = false;  // the process may write what is the machine's
    std::wstring userDesktop, userPrograms;      // the running account's own
    std::wstring commonDesktop, commonPrograms;  // every user's
};

struct InstallPlaces {
    InstallScope scope = InstallScope::CurrentUser;
    std::wstring desktop;   // the desktop shortcut's folder
    std::wstring programs;  // the folder the start-menu group goes in
};

InstallPlaces ChooseInstallPlaces(const PlaceFacts& facts);

// The facts of this process: its rights (an elevated token, or an
// administrator with UAC off) and the shell's folders.
PlaceFacts ThisProcessPlaceFacts();
InstallPlaces CurrentInstallPlaces();

// The hive that holds the scope's classes and the reader's key.
HKEY ScopeHive(InstallScope scope);

}  // namespace lirvo::setup
