#include "runtime/message_loop.h"

#include <windows.h>

#include "platform/com_apartment.h"
#include "runtime/startup_trace.h"

namespace lirvo::runtime {
namespace {

// While the start is traced, the time timer messages take to handle (the
// window's WM_TIMER and the callbacks that come as WM_TIMER too) is counted:
// what the animations of the start cost between their ticks.
void Dispatch(const MSG& message, bool traced) {
    ::TranslateMessage(&message);
    if (traced && message.message == WM_TIMER) {
        const TimerHandlingSpan span;
        ::DispatchMessageW(&message);
        return;
    }
    ::DispatchMessageW(&message);
}

}  // namespace

int StartProcess(const ProcessSteps& steps) {
    for (const std::function<void()>* step : {&steps.constructGlobals, &steps.toolkitStartup, &steps.initialise, &steps.start})
        if (*step) (*step)();
    // COM is started once the program is up: nothing of the start needs it,
    // and Wine takes from 10 to 30 ms over it, which the first frame on the
    // screen would otherwise wait for. What the program then does with the
    // shell (its dialogs, links and windows) runs from the loop.
    const ComApartment com;
    return RunMessageLoop();
}

int RunMessageLoop() {
    const bool traced = StartupTraceEnabled();
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got < 0) return -1;
        Dispatch(message, traced);
    }
}

bool DispatchPendingMessages() {
    const bool traced = StartupTraceEnabled();
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        Dispatch(message, traced);
    }
    return true;
}

}  // namespace lirvo::runtime
