#pragma once
// Starting the reader at the end of setup. Setup runs with administrator
// rights (its manifest asks for them), and a program it starts itself would
// inherit them: a PDF reader that opens documents from anywhere must not. So
// the reader is started by the signed-in user's desktop shell, the way a
// double click on it would start it. When the shell cannot, setup starts it
// itself only when that gives the reader no more than a double click would:
// setup is not elevated at all, or the desktop shell runs as the same
// account with the same elevation (UAC off, or the built-in Administrator
// signed in). Otherwise (elevated under UAC, an administrator's account
// typed in over a standard user's shoulder, LocalSystem) it leaves the
// reader for the user to start.

#include <functional>
#include <optional>
#include <string>

namespace lirvo::setup {

enum class LaunchRoute {
    DesktopShell,  // the desktop shell started it, with the user's own rights
    Direct,        // no desktop shell to ask, and setup's own rights are the user's: started by setup itself
    LeftToUser,    // no desktop shell to ask, and setup's rights are not the user's: not started
    Failed,        // neither could start it
};

// Who a process runs as.
struct TokenFacts {
    std::wstring user;     // the account's security identifier, as text ("S-1-5-18")
    bool elevated = true;  // its token holds administrator rights raised above a standard user's
};

struct LaunchFacts {
    TokenFacts setup;
    std::optional<TokenFacts> desktopShell;  // none: no desktop shell, or it could not be read
};

// True when a program setup starts itself gets the rights a double click on
// the desktop would give it, and no more.
bool MayStartDirectly(const LaunchFacts& facts);

// This process's facts and those of the desktop shell's process; what
// cannot be read counts as elevated, or as no shell.
LaunchFacts ReadLaunchFacts();

// Asks the desktop shell to start `program`; false when there is no desktop
// shell or it refused.
bool StartThroughDesktopShell(const std::wstring& program);

using DesktopShellStarter = std::function<bool(const std::wstring& program)>;
using LaunchFactsReader = std::function<LaunchFacts()>;

// Starts the program through `viaShell`; when that fails, directly (the bare
// path, not waited for) when the facts allow it.
LaunchRoute LaunchAsDesktopUser(const std::wstring& program,
                                const DesktopShellStarter& viaShell = StartThroughDesktopShell,
                                const LaunchFactsReader& facts = ReadLaunchFacts);

}  // namespace lirvo::setup
