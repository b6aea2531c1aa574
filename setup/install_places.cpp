#include "setup/install_places.h"

#include <shlobj.h>

#include <array>

#include "platform/declared_function.h"

namespace lirvo::setup {
namespace {

// The shell library is loaded at the finish, by the first call that needs it.
DeclaredFunction<decltype(&::SHGetFolderPathW)> shGetFolderPath{"shell32.dll", "SHGetFolderPathW"};

std::wstring ShellFolder(int csidl) {
    std::array<wchar_t, MAX_PATH> path{};
    if (FAILED(shGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path.data())) || !path[0]) return {};
    std::wstring folder = path.data();
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

// Membership that counts: in a token UAC filtered, the administrators'
// group is there only to deny.
bool IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                    &administrators))
        return false;
    BOOL member = FALSE;
    const bool asked = ::CheckTokenMembership(nullptr, administrators, &member) != FALSE;
    ::FreeSid(administrators);
    return asked && member;
}

}  // namespace

InstallPlaces ChooseInstallPlaces(const PlaceFacts& facts) {
    // A system without every user's folders has only the account's own to offer.
    if (facts.administrator && !facts.commonDesktop.empty() && !facts.commonPrograms.empty())
        return {InstallScope::AllUsers, facts.commonDesktop, facts.commonPrograms};
    return {InstallScope::CurrentUser, facts.userDesktop, facts.userPrograms};
}

PlaceFacts ThisProcessPlaceFacts() {
    return {IsAdministrator(), ShellFolder(CSIDL_DESKTOPDIRECTORY), ShellFolder(CSIDL_PROGRAMS),
            ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY), ShellFolder(CSIDL_COMMON_PROGRAMS)};
}

InstallPlaces CurrentInstallPlaces() { return ChooseInstallPlaces(ThisProcessPlaceFacts()); }

HKEY ScopeHive(InstallScope scope) {
    return scope == InstallScope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

}  // namespace lirvo::setup
