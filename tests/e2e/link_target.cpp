// Prints the target of a shell link as the shell resolves it, in UTF-8:
// through the link's item list, which holds UTF-16 names on every system,
// else its raw path. The end-to-end walk under other code pages reads the
// shortcuts setup made with it; the location block that lnk_target.py reads
// is kept in the system's ANSI code page by Wine's shell.
// usage: link_target.exe FILE.lnk   (exit code 1 when it is no readable link)

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/com_apartment.h"
#include "platform/com_ptr.h"
#include "tests/support/utf8.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const lirvo::ComApartment com;
    lirvo::ComPtr<IShellLinkW> link;
    lirvo::ComPtr<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
        FAILED(file->Load(argv[1], STGM_READ)))
        return 1;
    wchar_t path[MAX_PATH * 4] = {};
    ITEMIDLIST* items = nullptr;
    if (SUCCEEDED(link->GetIDList(&items)) && items) {
        ::SHGetPathFromIDListW(items, path);
        ::CoTaskMemFree(items);
    }
    if (!path[0] && FAILED(link->GetPath(path, MAX_PATH * 4, nullptr, SLGP_RAWPATH))) return 1;
    std::fputs((lirvo::testing::Utf8(path) + "\n").c_str(), stdout);
    return path[0] ? 0 : 1;
}
