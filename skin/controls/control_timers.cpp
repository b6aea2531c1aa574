#include "skin/controls/control_timers.h"

#include <mmsystem.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "skin/controls/skin_control.h"
#include "platform/declared_function.h"
#include "skin/core/host_window_proc.h"
#include "skin/core/toolkit.h"

namespace lirvo::control_timers {
namespace {

struct TimerRecord {
    const SkinControl* control;
    UINT_PTR systemTimer;
    std::int32_t key;
    EventParam value;
    bool precise;
    std::uint32_t interval;
};

std::vector<TimerRecord>& Records() {
    static auto* const records = new std::vector<TimerRecord>;
    return *records;
}

// The multimedia library is loaded by the first precise timer: a program
// that never starts one (the setup program) does not carry it and the audio
// libraries it pulls in.
DeclaredFunction<decltype(&::timeSetEvent)> setMultimediaTimer{"winmm.dll", "timeSetEvent"};
DeclaredFunction<decltype(&::timeKillEvent)> killMultimediaTimer{"winmm.dll", "timeKillEvent"};

// Multimedia timers tick on a system thread; the tick is posted to this
// message-only window so that controls only ever run on the GUI thread.
constexpr UINT kPreciseTickMessage = WM_APP + 1;
constexpr wchar_t kSinkClassName[] = L"Lirvo.PreciseTimerSink";

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPreciseTickMessage) {
        DeliverTick(static_cast<UINT_PTR>(wParam), true);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND PreciseSink() {
    static const HWND sink = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = SinkProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kSinkClassName;
        ::RegisterClassW(&windowClass);
        return ::CreateWindowExW(0, kSinkClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    }();
    return sink;
}

void CALLBACK PreciseCallback(UINT timer, UINT, DWORD_PTR sink, DWORD_PTR, DWORD_PTR) {
    ::PostMessageW(reinterpret_cast<HWND>(sink), kPreciseTickMessage, timer, 0);
}

void CALLBACK SharedTimerProc(HWND, UINT, UINT_PTR timer, DWORD) { DeliverTick(timer, false); }

void KillSystemTimer(UINT_PTR timer, bool precise) {
    if (precise) killMultimediaTimer(static_cast<UINT>(timer));
    else ::KillTimer(nullptr, timer);
}

bool InUse(UINT_PTR timer, bool precise) {
    return std::any_of(Records().begin(), Records().end(),
                       [&](const TimerRecord& r) { return r.systemTimer == timer && r.precise == precise; });
}

// Kills a system timer once no record ticks on it any more.
void Release(UINT_PTR timer, bool precise) {
    if (!InUse(timer, precise)) KillSystemTimer(timer, precise);
}

// The system raises shorter periods to its least: timers asked for 2 ms and
// for 5 ms tick alike.
std::uint32_t SystemPeriod(std::uint32_t interval) { return std::max<std::uint32_t>(interval, USER_TIMER_MINIMUM); }

// Ordinary timers of one period share one system timer: the controls of a
// page that fade in together then tick together, in one message, and their
// steps go up as one frame, where timers of their own would tick apart and
// each step would cost a frame of the whole window's.
UINT_PTR SharedOrdinaryTimer(std::uint32_t interval, const SkinControl& control, std::int32_t key) {
    const auto sharing = std::find_if(Records().begin(), Records().end(), [&](const TimerRecord& r) {
        return !r.precise && SystemPeriod(r.interval) == SystemPeriod(interval) &&
               !(r.control == &control && r.key == key);
    });
    return sharing != Records().end() ? sharing->systemTimer : ::SetTimer(nullptr, 0, interval, SharedTimerProc);
}

// Sends one tick to one record's control, telling the window whether more
// ticks of the same moment follow in this delivery.
void SendTick(const TimerRecord& record, bool moreFollow) {
    // A window may hold back the frame a tick draws while other ticks are
    // due, and show them all at once (see SkinWindow::UpdateRect).
    ToolkitGlobals& toolkit = Toolkit();
    const bool outer = std::exchange(toolkit.deliveringControlTick, true);
    const bool outerMore = std::exchange(toolkit.moreControlTicksFollow, moreFollow);
    SendObjectEvent(record.control->Id(), kEventTimer, record.key, record.value);
    toolkit.deliveringControlTick = outer;
    toolkit.moreControlTicksFollow = outerMore;
}

auto FindRecord(const SkinControl& control, std::int32_t key, bool precise) {
    return std::find_if(Records().begin(), Records().end(), [&](const TimerRecord& r) {
        return r.control == &control && r.key == key && r.precise == precise;
    });
}

}  // namespace

bool Start(SkinControl& control, std::int32_t key, std::uint32_t interval, EventParam value, bool precise) {
    UINT_PTR timer = 0;
    if (precise) {
        const HWND sink = PreciseSink();
        timer = setMultimediaTimer(interval, 1, PreciseCallback, reinterpret_cast<DWORD_PTR>(sink),
                               TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
    } else {
        timer = SharedOrdinaryTimer(interval, control, key);
    }
    if (timer == 0) return false;
    const TimerRecord record{&control, timer, key, value, precise, interval};
    auto found = FindRecord(control, key, precise);
    if (found != Records().end()) {
        // The replaced timer would otherwise tick on until its next lookup.
        const UINT_PTR replaced = found->systemTimer;
        *found = record;
        if (replaced != timer) Release(replaced, precise);
    } else {
        Records().push_back(record);
    }
    return true;
}

void Stop(const SkinControl& control, std::int32_t key, bool precise) {
    auto found = FindRecord(control, key, precise);
    if (found == Records().end()) return;
    const UINT_PTR timer = found->systemTimer;
    Records().erase(found);
    Release(timer, precise);
}

void StopAll(const SkinControl& control) {
    std::vector<std::pair<UINT_PTR, bool>> released;
    std::erase_if(Records(), [&](const TimerRecord& r) {
        if (r.control != &control) return false;
        released.emplace_back(r.systemTimer, r.precise);
        return true;
    });
    for (const auto& [timer, precise] : released) Release(timer, precise);
}

std::optional<UINT_PTR> SystemTimerOf(const SkinControl& control, std::int32_t key, bool precise) {
    auto found = FindRecord(control, key, precise);
    if (found == Records().end()) return std::nullopt;
    return found->systemTimer;
}

void DeliverTick(UINT_PTR systemTimer, bool precise) {
    // The handlers may change the list: the records of this moment are
    // copied, and each is looked up again before its tick goes out.
    std::vector<TimerRecord> due;
    for (const TimerRecord& r : Records())
        if (r.systemTimer == systemTimer && r.precise == precise) due.push_back(r);
    if (due.empty()) {
        KillSystemTimer(systemTimer, precise);
        return;
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        const auto still = FindRecord(*due[i].control, due[i].key, precise);
        if (still == Records().end() || still->systemTimer != systemTimer) continue;
        SendTick(*still, i + 1 < due.size());
    }
}

bool DeliverTickTo(const SkinControl& control, std::int32_t key, bool precise) {
    const auto found = FindRecord(control, key, precise);
    if (found == Records().end()) return false;
    SendTick(*found, false);
    return true;
}

}  // namespace lirvo::control_timers
