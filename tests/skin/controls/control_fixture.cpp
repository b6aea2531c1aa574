/*
 * Test helpers for control tests: a one-time toolkit start, a visible host window for each test,
 * and functions that send mouse and keyboard messages straight into the host's window procedure
 * with SendMessageW, so each input is handled before the call returns. The tick helpers drive a
 * control's timer by its key through control_timers instead of waiting for the system timer.
 */
#include "tests/skin/controls/control_fixture.h"

#include "skin/controls/control_timers.h"
#include "tests/support/images.h"
#include "tests/support/toolkit_fixture.h"

namespace lirvo::testing {

void ControlTest::SetUpTestSuite() {
    StartToolkitForTests();
    // Created once per process through the static initialiser and never deleted, so it lives for
    // the whole test run.
    static SkinWindow* const keepAlive = [] {
        auto* window = new SkinWindow;
        window->Create({.style = 0});
        return window;
    }();
    (void)keepAlive;
}

std::unique_ptr<SkinWindow> ControlTest::MakeHost() {
    auto window = std::make_unique<SkinWindow>();
    EXPECT_EQ(window->Create({.bounds = Rect{20, 20, 300, 200},
                              .style = 0,
                              .frameStyle = static_cast<std::int32_t>(kHostColour)}),
              1);
    window->Show(true);
    return window;
}

std::uint32_t HostPixel(const SkinWindow& host, int x, int y) { return host.MainSurface().PixelAt(x, y); }

namespace {
void Send(const SkinWindow& host, UINT message, WPARAM wParam, int x, int y) {
    ::SendMessageW(host.GetHandle(), message, wParam, MAKELPARAM(x, y));
}
}  // namespace

void MouseMove(const SkinWindow& host, int x, int y) { Send(host, WM_MOUSEMOVE, 0, x, y); }
void LeftDown(const SkinWindow& host, int x, int y) { Send(host, WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
void LeftUp(const SkinWindow& host, int x, int y) { Send(host, WM_LBUTTONUP, 0, x, y); }
void LeftDoubleClick(const SkinWindow& host, int x, int y) { Send(host, WM_LBUTTONDBLCLK, MK_LBUTTON, x, y); }
void LeftClick(const SkinWindow& host, int x, int y) {
    LeftDown(host, x, y);
    LeftUp(host, x, y);
}
void MouseLeaveWindow(const SkinWindow& host) { ::SendMessageW(host.GetHandle(), WM_MOUSELEAVE, 0, 0); }
void KeyDown(const SkinWindow& host, UINT key) { ::SendMessageW(host.GetHandle(), WM_KEYDOWN, key, 0); }
void Char(const SkinWindow& host, wchar_t code) { ::SendMessageW(host.GetHandle(), WM_CHAR, code, 0); }

// Stops at the first tick that cannot be delivered, for example once the timer key has been
// stopped, and then reports false.
bool Tick(const SkinControl& control, std::int32_t key, int count) {
    for (int i = 0; i < count; ++i) {
        if (!control_timers::DeliverTickTo(control, key)) return false;
    }
    return true;
}

// Returns how many ticks were delivered before one failed or limit was reached; a fade of 22 ticks
// that has already taken one tick gives 21 here.
int TickUntilStopped(const SkinControl& control, std::int32_t key, int limit) {
    int ticks = 0;
    while (ticks < limit && Tick(control, key)) ++ticks;
    return ticks;
}

}  // namespace lirvo::testing
