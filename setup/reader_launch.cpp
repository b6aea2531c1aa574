#include "setup/reader_launch.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <memory>

#include "platform/com_apartment.h"
#include "platform/com_ptr.h"
#include "platform/unique_handle.h"
#include "runtime/process.h"

namespace lirvo::setup {
namespace {

template <typename Interface>
ComPtr<Interface> Query(IUnknown* object) {
    ComPtr<Interface> found;
    if (object) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(found.Put()));
    return found;
}

struct BstrFree {
    void operator()(BSTR text) const { ::SysFreeString(text); }
};

// The desktop's folder view, whose shell object starts programs in the
// desktop's process, with the desktop user's token.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
    ComPtr<IShellWindows> windows;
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

}  // namespace

bool StartThroughDesktopShell(const std::wstring& program) {
    const ComApartment com;
    const ComPtr<IShellDispatch2> shell = DesktopShellDispatch();
    if (!shell) return false;
    const std::unique_ptr<OLECHAR, BstrFree> file(::SysAllocString(program.c_str()));
    if (!file) return false;
    VARIANT nothing{};
    ::VariantInit(&nothing);
    VARIANT show{};
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell->ShellExecute(file.get(), nothing, nothing, nothing, show));
}

bool IsRunningElevated() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened)) return true;  // unknown: assume the worst
    const UniqueHandle token(opened);
    // Only a token that was raised above the user's own has a limited twin;
    // with UAC off, or for a standard user, setup has the user's own rights.
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeFull;
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenElevationType, &type, sizeof type, &size)) return true;
    return type == TokenElevationTypeFull;
}

LaunchRoute LaunchAsDesktopUser(const std::wstring& program, const DesktopShellStarter& viaShell,
                                const ElevationTest& isElevated) {
    if (viaShell && viaShell(program)) return LaunchRoute::DesktopShell;
    if (!isElevated || isElevated()) return LaunchRoute::LeftToUser;
    return runtime::RunProgram(program, false) ? LaunchRoute::Direct : LaunchRoute::Failed;
}

}  // namespace lirvo::setup
