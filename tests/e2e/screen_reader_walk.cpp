// A screen reader's walk through the setup program, from another process as
// a screen reader runs: the setup window's accessible object is taken with
// AccessibleObjectFromWindow, every page's children are read (names,
// roles, states, values) and the installation is done by default actions
// alone: 立即安装, 下一步, the launch cleared, 完成. One line per check,
// "accessible: passed: NAME" or "accessible: FAILED: NAME"; exit code 0
// when every check passed.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "tests/setup/accessible_reading.h"

namespace {

using lirvo::ComPtr;
using lirvo::testing::AccessibleChild;

// Check increments this counter throughout the walk, and main's closing summary line and exit code
// come from it.
int failures = 0;

// The conversion takes two passes: the first call, given no buffer, returns the UTF-8 byte count,
// and the second fills a string of exactly that size. Empty text returns early because a zero
// length would make the size call fail.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Each line is flushed at once so the log shows how far the walk got even if it hangs later.
void Check(const std::string& what, bool passed) {
    std::printf("accessible: %s: %s\n", passed ? "passed" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!passed) ++failures;
}

// Waits (at most `seconds`) until the condition holds.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
    // The condition is polled every 100 ms, so 30 seconds means 300 tries. The final test after
    // the loop lets a condition met right at the deadline still count.
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition()) return true;
        ::Sleep(100);
    }
    return condition();
}

// Every child is dumped, including ones no check looks at, so a failed check's log shows what the
// page did hold. A child without a value prints as empty text.
void Print(const std::vector<AccessibleChild>& page) {
    for (const AccessibleChild& child : page)
        std::printf("  child %ld: \"%s\" role %ld states 0x%lx value \"%s\" action \"%s\"\n", child.id,
                    Utf8(child.name).c_str(), child.role, child.states,
                    Utf8(child.value.value_or(L"")).c_str(), Utf8(child.defaultAction).c_str());
    std::fflush(stdout);
}

using lirvo::testing::ExpectedChild;

// When an expected child is missing, its other checks are skipped, so one absence counts as one
// failure. States are compared only within kChangingStates, so other bits may vary. A child counts
// as on screen when its right edge lies past its left.
void CheckPage(const char* page, const std::vector<AccessibleChild>& children,
               const std::vector<ExpectedChild>& wanted) {
    for (const ExpectedChild& e : wanted) {
        const auto child = lirvo::testing::Named(children, e.name);
        const std::string label = std::string(page) + ": " + Utf8(e.name);
        Check(label + " is listed", child.has_value());
        if (!child) continue;
        Check(label + " has its role", child->role == e.role);
        Check(label + " has its states", (child->states & lirvo::testing::kChangingStates) == e.states);
        Check(label + " is on the screen", child->location.right > child->location.left);
    }
}

}  // namespace

int main() {
    ::CoInitialize(nullptr);
    const wchar_t* title = L"LirvoPDF阅读器 安装";
    HWND window = nullptr;
    // The lambda assigns window as it searches, so the handle is kept once FindWindowW finds the
    // title.
    Check("the setup window appears", WaitFor([&] { return (window = ::FindWindowW(nullptr, title)) != nullptr; }, 30));
    if (!window) return 1;
    ComPtr<IAccessible> object;
    // The accessible object is fetched on the first read and then kept, so later reads and default
    // actions all go to the same object.
    auto read = [&] {
        if (!object) object = lirvo::testing::ClientObject(window);
        return lirvo::testing::ReadChildren(object.Get());
    };
    auto has = [&](const wchar_t* name) { return lirvo::testing::Named(read(), name).has_value(); };
    auto act = [&](const wchar_t* name) {
        const auto child = lirvo::testing::Named(read(), name);
        // A child that is not found yields E_FAIL, so a missing button is recorded as a failed
        // default action instead of a null dereference.
        const HRESULT result = child ? object->accDoDefaultAction(lirvo::testing::Child(child->id)) : E_FAIL;
        Check("default action of " + Utf8(name), result == S_OK);
    };

    // The welcome page counts as readable only once its install button appears among the children,
    // not merely once the window exists.
    Check("welcome page read from another process", WaitFor([&] { return has(L"立即安装"); }, 30));
    std::vector<AccessibleChild> page = read();
    std::printf("welcome:\n");
    Print(page);
    CheckPage("welcome", page, {{L"立即安装", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED}});
    act(L"立即安装");

    Check("selection page", WaitFor([&] { return has(L"下一步"); }, 20));
    page = read();
    std::printf("selection:\n");
    Print(page);
    CheckPage("selection", page, lirvo::testing::SelectionPageAsItOpens());
    const auto box = lirvo::testing::Named(page, L"安装位置");
    Check("the folder box's value is the default folder",
          box && box->value == std::wstring(L"C:\\Program Files\\LirvoPDF阅读器\\"));
    act(L"下一步");

    // The install page may pass before it is seen, so reaching the finish page is also accepted
    // here. The progress bar checks below run only if the bar was caught.
    Check("install or finish page", WaitFor([&] { return has(L"安装进度") || has(L"完成"); }, 20));
    page = read();
    std::printf("install:\n");
    Print(page);
    if (const auto progress = lirvo::testing::Named(page, L"安装进度")) {
        Check("install: the progress bar's role", progress->role == ROLE_SYSTEM_PROGRESSBAR);
        // The value must be non-empty and end in a percent sign.
        Check("install: the progress bar gives its value in percent",
              progress->value && !progress->value->empty() && progress->value->back() == L'%');
    }

    Check("finish page", WaitFor([&] { return has(L"完成"); }, 30));
    page = read();
    std::printf("finish:\n");
    Print(page);
    CheckPage("finish", page,
              {{L"我已了解：PDF 文件将默认用本阅读器打开", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED},
               {L"立即运行 LirvoPDF阅读器", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED},
               {L"完成", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED},
               {L"自定义安装", ROLE_SYSTEM_PUSHBUTTON, 0}});
    // The default action toggles the checkbox, and the wait that follows confirms that its checked
    // state has actually cleared.
    act(L"立即运行 LirvoPDF阅读器");
    Check("the launch is cleared", WaitFor([&] {
              const auto launch = lirvo::testing::Named(read(), L"立即运行 LirvoPDF阅读器");
              return launch && !(launch->states & STATE_SYSTEM_CHECKED);
          }, 10));
    act(L"完成");
    // Setup's exit is judged only by its window ceasing to exist within 30 seconds.
    Check("setup's window is gone after 完成", WaitFor([&] { return !::IsWindow(window); }, 30));
    // The COM object is released before CoUninitialize so that no interface outlives the
    // apartment.
    object = {};
    ::CoUninitialize();
    std::printf("accessible: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
