// Asks Windows whether a file's Authenticode signature holds, as Explorer
// and the UAC prompt do (WinVerifyTrust with the generic verify action, no
// revocation check: a test certificate has nowhere to be checked against),
// and prints the answer for each file named: "FILE: 0xHRESULT".
// Exit code: 0 when every file could be asked about.

#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

#include <cstdio>

int wmain(int count, wchar_t** arguments) {
    for (int i = 1; i < count; ++i) {
        WINTRUST_FILE_INFO file{};
        file.cbStruct = sizeof(file);
        file.pcwszFilePath = arguments[i];
        WINTRUST_DATA data{};
        data.cbStruct = sizeof(data);
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &file;
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        const LONG result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        std::printf("%ls: 0x%08lX\n", arguments[i], static_cast<unsigned long>(result));
    }
    return 0;
}
