#include "runtime/shell.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/declared_function.h"
#include "runtime/archive_paths.h"
#include "runtime/form.h"

namespace lirvo::runtime {
namespace {

constexpr DWORD kPathBufferSize = MAX_PATH;

// The shell library is loaded by the first call that needs it: the setup
// program reaches its finish page without, and so starts without loading it.
DeclaredFunction<decltype(&::SHGetSpecialFolderPathW)> shGetSpecialFolderPath{"shell32.dll", "SHGetSpecialFolderPathW"};
DeclaredFunction<decltype(&::SHBrowseForFolderW)> shBrowseForFolder{"shell32.dll", "SHBrowseForFolderW"};
DeclaredFunction<decltype(&::SHGetPathFromIDListW)> shGetPathFromIdList{"shell32.dll", "SHGetPathFromIDListW"};
DeclaredFunction<decltype(&::SHGetMalloc)> shGetMalloc{"shell32.dll", "SHGetMalloc"};
DeclaredFunction<decltype(&::SHChangeNotify)> shChangeNotify{"shell32.dll", "SHChangeNotify"};

// Folder numbers 1..8 and the CSIDL each one names.
constexpr std::array<int, 8> kShellFolders = {
    CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_DESKTOPDIRECTORY, CSIDL_FONTS,
    CSIDL_STARTMENU, CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_APPDATA,
};

// Frees an item list through the shell's allocator.
struct ShellItemListDeleter {
    void operator()(ITEMIDLIST* items) const {
        ComPtr<IMalloc> allocator;
        if (SUCCEEDED(shGetMalloc(allocator.Put())) && allocator) allocator->Free(items);
    }
};
using ShellItemList = std::unique_ptr<ITEMIDLIST, ShellItemListDeleter>;

// While alive, every form window of the runtime is disabled; afterwards each
// gets back its own enabled state, and the foreground and active windows of
// before are restored.
class DisabledForms {
public:
    DisabledForms() : foreground_(::GetForegroundWindow()), active_(::GetActiveWindow()) {
        for (HWND window : LoadedFormWindows()) {
            saved_.emplace_back(window, ::IsWindowEnabled(window) != FALSE);
            ::EnableWindow(window, FALSE);
        }
    }
    ~DisabledForms() {
        for (const auto& [window, enabled] : saved_)
            if (::IsWindow(window)) ::EnableWindow(window, enabled);
        if (foreground_ && ::IsWindow(foreground_)) ::SetForegroundWindow(foreground_);
        if (active_ && ::IsWindow(active_)) ::SetActiveWindow(active_);
    }
    DisabledForms(const DisabledForms&) = delete;
    DisabledForms& operator=(const DisabledForms&) = delete;

private:
    HWND foreground_;
    HWND active_;
    std::vector<std::pair<HWND, bool>> saved_;
};

std::wstring WithLinkExtension(std::wstring_view linkFile) {
    std::wstring path(linkFile);
    if (path.find(L'.') == std::wstring::npos) path += L".lnk";
    return path;
}

}  // namespace

std::wstring GetSpecialFolder(std::int32_t folder) {
    wchar_t path[kPathBufferSize] = {};
    bool found = false;
    if (folder >= 1 && folder <= 8) {
        found = shGetSpecialFolderPath(nullptr, path, kShellFolders[folder - 1], FALSE) != FALSE;
    } else if (folder == 9) {
        // The system's own: on a Remote Desktop host a program not marked
        // Terminal-Server-aware would get a per-user folder from the other call.
        const UINT length = ::GetSystemWindowsDirectoryW(path, kPathBufferSize);
        found = length > 0 && length < kPathBufferSize;
    } else if (folder == 10) {
        const UINT length = ::GetSystemDirectoryW(path, kPathBufferSize);
        found = length > 0 && length < kPathBufferSize;
    } else if (folder == 11) {
        const DWORD length = ::GetTempPathW(kPathBufferSize, path);
        found = length > 0 && length < kPathBufferSize;
    }
    if (!found || path[0] == L'\0') return {};
    return WithTrailingBackslash(path);
}

std::wstring BrowseForFolder(std::wstring_view title, std::optional<bool> includeFiles) {
    const std::wstring titleText(title);
    BROWSEINFOW info{};
    const HWND active = ::GetActiveWindow();
    info.hwndOwner = ::IsWindow(active) ? active : nullptr;
    info.lpszTitle = titleText.c_str();
    info.ulFlags = includeFiles.value_or(false) ? (BIF_EDITBOX | BIF_BROWSEINCLUDEFILES) : BIF_EDITBOX;

    ShellItemList chosen;
    {
        DisabledForms disabled;
        chosen.reset(shBrowseForFolder(&info));
    }
    if (!chosen) return {};
    wchar_t path[kPathBufferSize] = {};
    if (!shGetPathFromIdList(chosen.get(), path)) return {};
    return path;
}

bool CreateShortcut(std::wstring_view linkFile, std::wstring_view target,
                    std::optional<std::wstring_view> description, std::optional<std::wstring_view> arguments,
                    std::optional<std::wstring_view> workingFolder) {
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))) ||
        !link)
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) || !file) return false;

    // A target the link cannot hold makes no shortcut that leads elsewhere.
    if (FAILED(link->SetPath(std::wstring(target).c_str()))) return false;
    link->SetShowCmd(SW_SHOW);
    if (description) link->SetDescription(std::wstring(*description).c_str());
    if (arguments) link->SetArguments(std::wstring(*arguments).c_str());
    if (workingFolder) link->SetWorkingDirectory(std::wstring(*workingFolder).c_str());

    const std::wstring path = WithLinkExtension(linkFile);
    return SUCCEEDED(file->Save(path.c_str(), TRUE));
}

void NotifyAssociationsChanged() { shChangeNotify(SHCNE_ASSOCCHANGED, 0, nullptr, nullptr); }

}  // namespace lirvo::runtime
