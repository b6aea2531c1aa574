/*
 * Checks that DeclaredFunction finds a library export on its first call, by name and by ordinal,
 * and that calling an export that does not exist ends the process after a fatal message box. The
 * fatal case runs in a child process. The parent test starts the child test, then polls the
 * child's thread for a dialog and reads the dialog's longest static text. It then dismisses the
 * box with OK and expects exit code 1.
 */
#include "platform/declared_function.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"

#include <objidl.h>

namespace lirvo {
namespace {

// Shared by the parent, which passes it to StartChildTest, and by the child test, which skips
// unless IsChildRun reports it.
constexpr char kChildVariable[] = "LIRVO_DECLARED_FUNCTION_CHILD";

TEST(DeclaredFunction, ResolvesOnFirstCall) {
    // The result is compared with a direct call to the same function, so the wrapper must pass the
    // argument through and return the result unchanged.
    DeclaredFunction<int(WINAPI*)(int)> getSystemMetrics{"user32.dll", "GetSystemMetrics"};
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CXSCREEN));
    // MAKEINTRESOURCEA puts the number in a name pointer whose high bits are zero, which is how
    // Windows marks a lookup by ordinal rather than by name; the returned stream is a COM object
    // the test must Release.
    DeclaredFunction<IStream*(WINAPI*)(const BYTE*, UINT)> byOrdinal{"SHLWAPI.DLL", MAKEINTRESOURCEA(12)};
    const BYTE bytes[] = {1, 2, 3};
    IStream* stream = byOrdinal(bytes, 3);
    ASSERT_NE(stream, nullptr);
    stream->Release();
}

// Runs only inside the child process that the next test starts.
TEST(DeclaredFunctionChild, CallsAFunctionThatDoesNotExist) {
    // Without the variable the test is skipped, since calling a missing export would stop the
    // whole test run.
    if (!testing::IsChildRun(kChildVariable)) GTEST_SKIP() << "runs as a child process only";
    DeclaredFunction<void(WINAPI*)()> missing{"kernel32.dll", "LirvoNoSuchFunction"};
    missing();
    ADD_FAILURE() << "the process should have stopped";
}

struct MessageBoxSearch {
    HWND dialog = nullptr;
};

// EnumThreadWindows callback: it returns TRUE to go on until it meets a window of the standard
// dialog class, stores that window in the MessageBoxSearch behind LPARAM, and returns FALSE to end
// the enumeration.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770") return TRUE;
    reinterpret_cast<MessageBoxSearch*>(context)->dialog = window;
    return FALSE;
}

// EnumChildWindows callback that keeps the longest text of any Static control in the wstring
// behind LPARAM, so the message wins over shorter or empty statics; it always returns TRUE to
// visit every child.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM context) {
    wchar_t className[16] = {};
    ::GetClassNameW(child, className, 16);
    if (::lstrcmpiW(className, L"Static") != 0) return TRUE;
    wchar_t text[512] = {};
    ::GetWindowTextW(child, text, 512);
    auto& longest = *reinterpret_cast<std::wstring*>(context);
    if (std::wstring(text).size() > longest.size()) longest = text;
    return TRUE;
}

TEST(DeclaredFunction, AMissingFunctionStopsTheProcessWithTheFatalMessage) {
    auto child = testing::StartChildTest("DeclaredFunctionChild.CallsAFunctionThatDoesNotExist", kChildVariable);
    ASSERT_TRUE(child);

    // The box is read once it is on screen: before that its texts may not be set.
    MessageBoxSearch search;
    std::wstring text;
    // Polls up to 200 times with a 50 ms pause, about ten seconds in all, and stops once some text
    // has been read; a dialog found while still hidden is checked again on the next pass.
    for (int attempt = 0; attempt < 200 && text.empty(); ++attempt) {
        ::EnumThreadWindows(child->threadId, FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.dialog && ::IsWindowVisible(search.dialog))
            ::EnumChildWindows(search.dialog, CollectStaticText, reinterpret_cast<LPARAM>(&text));
        if (text.empty()) ::Sleep(50);
    }
    ASSERT_TRUE(search.dialog) << "no message box appeared";
    EXPECT_EQ(text, L"无法找到指定DLL库文件“kernel32.dll”中的输出命令“LirvoNoSuchFunction”");

    ::PostMessageW(search.dialog, WM_COMMAND, IDOK, 0);
    // The posted OK lets the child's message box return, after which the child must exit with code
    // 1 within ten seconds.
    EXPECT_EQ(testing::WaitForExit(*child, 10000), std::optional<DWORD>(1));
}

}  // namespace
}  // namespace lirvo
