/*
 * Starts the reader as the signed-in desktop user rather than with setup's own token. The first
 * route asks the desktop's shell to run the program: it walks from the shell windows to the
 * desktop's folder view and on to its shell dispatch object. When that fails, the token facts of
 * setup and of the desktop shell's process are compared to decide whether setup may start the
 * program itself or must leave it to the user.
 */
#include "setup/reader_launch.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>
#include <sddl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com_apartment.h"
#include "platform/com_ptr.h"
#include "platform/unique_handle.h"
#include "runtime/process.h"

namespace lirvo::setup {
namespace {

// Gives an empty pointer when `object` is null or does not offer the interface, so callers only
// test the result.
template <typename Interface>
ComPtr<Interface> Query(IUnknown* object) {
    ComPtr<Interface> found;
    if (object) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(found.Put()));
    return found;
}

// Lets a unique_ptr free the BSTR on every return path of StartThroughDesktopShell.
struct BstrFree {
    void operator()(BSTR text) const { ::SysFreeString(text); }
};

// The desktop's folder view, whose shell object starts programs in the
// desktop's process, with the desktop user's token.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
    ComPtr<IShellWindows> windows;
    // The shell windows object is served by another process, hence the local-server context.
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  reinterpret_cast<void**>(windows.Put()))) ||
        !windows)
        return {};

    VARIANT location{};
    VARIANT root{};
    ::VariantInit(&location);
    ::VariantInit(&root);
    long window = 0;
    ComPtr<IDispatch> desktop;
    // FindWindowSW gives S_FALSE when no desktop window matches, which FAILED would let through,
    // so anything but S_OK ends the walk.
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.Put()) != S_OK ||
        !desktop)
        return {};

    const auto provider = Query<IServiceProvider>(desktop.Get());
    if (!provider) return {};
    ComPtr<IShellBrowser> browser;
    if (FAILED(provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, reinterpret_cast<void**>(browser.Put()))) ||
        !browser)
        return {};
    ComPtr<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(view.Put())) || !view) return {};
    ComPtr<IDispatch> background;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(background.Put()))) ||
        !background)
        return {};
    const auto folderView = Query<IShellFolderViewDual>(background.Get());
    if (!folderView) return {};
    ComPtr<IDispatch> application;
    if (FAILED(folderView->get_Application(application.Put())) || !application) return {};
    return Query<IShellDispatch2>(application.Get());
}

std::optional<TokenFacts> ReadTokenFacts(HANDLE process) {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
    const UniqueHandle token(opened);
    TokenFacts facts;
    // Whether the token holds raised rights at all, not its elevation type:
    // "default" only means it has no linked twin, which is as true of the
    // built-in Administrator and of LocalSystem as of a standard user.
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return std::nullopt;
    facts.elevated = elevation.TokenIsElevated != 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<std::uint8_t> user(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size)) return std::nullopt;
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) return std::nullopt;
    // Frees the string from ConvertSidToStringSidW with LocalFree once its text has been copied
    // into facts.user.
    const std::unique_ptr<wchar_t, decltype(&::LocalFree)> owner(text, &::LocalFree);
    facts.user = text;
    return facts;
}

}  // namespace

bool StartThroughDesktopShell(const std::wstring& program) {
    // Declared before `shell`, so the apartment is left only after the shell pointer has been
    // released.
    const ComApartment com;
    const ComPtr<IShellDispatch2> shell = DesktopShellDispatch();
    if (!shell) return false;
    const std::unique_ptr<OLECHAR, BstrFree> file(::SysAllocString(program.c_str()));
    if (!file) return false;
    // Empty variants pass no arguments, no directory and no verb.
    VARIANT nothing{};
    ::VariantInit(&nothing);
    VARIANT show{};
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell->ShellExecute(file.get(), nothing, nothing, nothing, show));
}

bool MayStartDirectly(const LaunchFacts& facts) {
    // Example: setup elevated and the shell under the same account but not elevated gives false.
    // An empty user never matches, so an unread setup token never permits a direct start.
    if (!facts.setup.elevated) return true;
    const std::optional<TokenFacts>& shell = facts.desktopShell;
    return shell && !facts.setup.user.empty() && shell->user == facts.setup.user &&
           shell->elevated == facts.setup.elevated;
}

LaunchFacts ReadLaunchFacts() {
    LaunchFacts facts;
    // When setup's own token cannot be read, the defaults stay (elevated, no user), which
    // MayStartDirectly refuses.
    if (auto own = ReadTokenFacts(::GetCurrentProcess())) facts.setup = std::move(*own);
    DWORD shellProcessId = 0;
    if (HWND shell = ::GetShellWindow()) ::GetWindowThreadProcessId(shell, &shellProcessId);
    if (shellProcessId != 0) {
        const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellProcessId));
        if (process) facts.desktopShell = ReadTokenFacts(process.Get());
    }
    return facts;
}

LaunchRoute LaunchAsDesktopUser(const std::wstring& program, const DesktopShellStarter& viaShell,
                                const LaunchFactsReader& facts) {
    // The shell is asked first; the facts are read only when it fails, and a missing reader means
    // the reader is left to the user.
    if (viaShell && viaShell(program)) return LaunchRoute::DesktopShell;
    if (!facts || !MayStartDirectly(facts())) return LaunchRoute::LeftToUser;
    // Only on this route does the program run with setup's own token.
    return runtime::RunProgram(program, false) ? LaunchRoute::Direct : LaunchRoute::Failed;
}

}  // namespace lirvo::setup
