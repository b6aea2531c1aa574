// Loads each library named on its command line by its bare name, as a
// program that does not restrict its library search would: with Windows'
// search order the copy beside this program comes first. The planted
// libraries' test runs it beside them to show that they are found at all,
// so that a program that loads none of them proves something. (Each one
// refuses to load once it has left its mark.)

#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; arguments && i < count; ++i) ::LoadLibraryW(arguments[i]);
    ::LocalFree(arguments);
    return 0;
}
