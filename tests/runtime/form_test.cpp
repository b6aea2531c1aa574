/*
 * Tests Form and TimerComponent on the test thread's real message queue. This covers form loading
 * and its onCreated, onMoved and onCloseRequested callbacks, modal loads that disable the parent,
 * the list of loaded windows and the quit posted when the last one closes, timers tied to a form's
 * window, and StartProcess's order of steps. The fixture drains the queue before and after each
 * test, so a WM_QUIT or leftover WM_TIMER from one test never reaches the next. Helpers either
 * pump with MsgWaitForMultipleObjects and DispatchPendingMessages, or dispatch a synthetic
 * WM_TIMER to reach a timer's handler directly.
 */
#include "runtime/form.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/message_loop.h"

namespace lirvo::runtime {
namespace {

// Removes every waiting message, a quit request included, so that each test
// starts with an empty queue.
void DrainQueue() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT has no window to go to, so it is only removed.
        if (message.message != WM_QUIT) ::DispatchMessageW(&message);
    }
}

bool QuitRequested() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Everything before the quit is dispatched, and anything queued after it stays in the
        // queue.
        if (message.message == WM_QUIT) return true;
        ::DispatchMessageW(&message);
    }
    return false;
}

// Pumps the real message queue until `done` holds, for at most ~10 s.
template <typename Condition>
bool PumpUntil(Condition done) {
    // There are at most 1000 rounds of up to 10 ms each; the condition is checked again after the
    // last round.
    for (int round = 0; round < 1000 && !done(); ++round) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        DispatchPendingMessages();
    }
    return done();
}

// Pumps for a while, for tests that expect nothing to happen.
void PumpFor(int milliseconds) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(milliseconds);
    // The unsigned difference cast to int survives GetTickCount wrapping. For example, with end=5
    // after the wrap and now=0xFFFFFFF0, 5-now is 21, which is still positive.
    while (static_cast<int>(end - ::GetTickCount()) > 0) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        DispatchPendingMessages();
    }
}

void DispatchTick(const TimerComponent& timer) {
    // This builds the WM_TIMER the system would send: the form's window, with the timer's system
    // id as wParam. It is dispatched synchronously and works whether or not the timer runs, so
    // tests can check that a stopped timer ignores it.
    MSG tick{timer.Owner().WindowHandle(), WM_TIMER, timer.SystemTimerId(), 0};
    ::DispatchMessageW(&tick);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { DrainQueue(); }
    void TearDown() override { DrainQueue(); }
};

TEST_F(FormTest, NotificationsArriveAtTheirMoments) {
    Form form(FormLayout{.title = "LirvoPDF阅读器 安装", .x = 10, .y = 10, .width = 600, .height = 392});
    std::vector<std::string> events;
    std::intptr_t handleWhenCreated = 0;
    form.onCreated = [&](Form& created) {
        events.push_back("created");
        handleWhenCreated = FormWindowHandle(created);
    };
    form.onMoved = [&](Form&) { events.push_back("moved"); };
    form.onCloseRequested = [&](Form&) { events.push_back("close"); };

    EXPECT_EQ(FormWindowHandle(form), 0) << "not loaded yet";
    ASSERT_TRUE(LoadForm(form));
    const HWND window = form.WindowHandle();
    ASSERT_TRUE(::IsWindow(window));
    // FormWindowHandle returns the full HWND value as an intptr_t, and 0 when the form has no
    // window.
    EXPECT_EQ(FormWindowHandle(form), reinterpret_cast<std::intptr_t>(window)) << "the whole handle, never cut";
    EXPECT_EQ(handleWhenCreated, FormWindowHandle(form)) << "the handle is known to the created handler";
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::GetParent(window), nullptr);
    ASSERT_EQ(std::count(events.begin(), events.end(), "created"), 1);

    events.clear();
    ASSERT_TRUE(LoadForm(form));
    EXPECT_EQ(std::count(events.begin(), events.end(), "created"), 0) << "loading a loaded form creates nothing";

    events.clear();
    ::SetWindowPos(window, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(events, std::vector<std::string>{"moved"});
    events.clear();
    ::SetWindowPos(window, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(events, std::vector<std::string>{}) << "a size change alone is no move";

    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(FormWindowHandle(form), 0);
    EXPECT_TRUE(LoadedFormWindows().empty());
    EXPECT_TRUE(QuitRequested()) << "the last form closed: the message loop must end";
}

TEST_F(FormTest, ClosingOneOfTwoFormsKeepsTheLoopRunning) {
    Form first, second;
    ASSERT_TRUE(LoadForm(first));
    ASSERT_TRUE(LoadForm(second));
    // LoadedFormWindows lists windows in load order.
    EXPECT_EQ(LoadedFormWindows(), (std::vector<HWND>{first.WindowHandle(), second.WindowHandle()}));
    ::SendMessageW(first.WindowHandle(), WM_CLOSE, 0, 0);
    // The second form is still loaded, so no WM_QUIT was posted.
    EXPECT_FALSE(QuitRequested());
    EXPECT_EQ(LoadedFormWindows(), std::vector<HWND>{second.WindowHandle()});
}

TEST_F(FormTest, ModalFormDisablesItsParentUntilItCloses) {
    Form parent;
    Form dialog(FormLayout{.title = "modal"});
    ASSERT_TRUE(LoadForm(parent));
    bool parentEnabledWhileModal = true;
    HWND owner = nullptr;
    dialog.onCreated = [&](Form& created) {
        owner = ::GetWindow(created.WindowHandle(), GW_OWNER);
        ::PostMessageW(created.WindowHandle(), WM_CLOSE, 0, 0);
    };
    // The parent's enabled state is recorded while the dialog is still on screen.
    dialog.onCloseRequested = [&](Form&) { parentEnabledWhileModal = ::IsWindowEnabled(parent.WindowHandle()); };

    // A modal load blocks until the dialog has closed and lost its window.
    EXPECT_TRUE(LoadForm(dialog, &parent, true));
    EXPECT_EQ(dialog.WindowHandle(), nullptr) << "a modal load returns once the form is gone";
    EXPECT_EQ(owner, parent.WindowHandle());
    EXPECT_FALSE(parentEnabledWhileModal);
    // The parent is enabled again once the modal load returns.
    EXPECT_TRUE(::IsWindowEnabled(parent.WindowHandle()));
}

TEST_F(FormTest, TimerTicksAtItsPeriodAndStopsAtZero) {
    // A hidden window is enough to receive timer messages.
    Form form(FormLayout{.visible = false});
    TimerComponent timer(form);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    ASSERT_TRUE(LoadForm(form));

    SetTimerPeriod(form, timer, 25);
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(timer.Period(), 25);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; })) << "the system timer does not tick";

    SetTimerPeriod(form, timer, 0);
    EXPECT_FALSE(timer.Running());
    const int stoppedAt = ticks;
    // This tick would be handled if the component did not check that it was stopped, for example
    // when a WM_TIMER is already queued.
    DispatchTick(timer);
    PumpFor(150);
    EXPECT_EQ(ticks, stoppedAt) << "a stopped timer ticked";

    // A negative period is clamped to 0, which stops the timer.
    SetTimerPeriod(form, timer, -5);
    EXPECT_EQ(timer.Period(), 0) << "negative periods count as 0";
    EXPECT_FALSE(timer.Running());
}

TEST_F(FormTest, EachDispatchedTickRaisesTheTickOnce) {
    Form form(FormLayout{.visible = false});
    TimerComponent progress(form), other(form);
    int progressTicks = 0, otherTicks = 0;
    progress.onTick = [&] { ++progressTicks; };
    other.onTick = [&] { ++otherTicks; };
    ASSERT_TRUE(LoadForm(form));
    // Long periods: only the dispatched ticks arrive during the test.
    SetTimerPeriod(form, progress, 600000);
    SetTimerPeriod(form, other, 600000);
    // Each component has its own system id, so the window can route each WM_TIMER to the matching
    // component only.
    ASSERT_NE(progress.SystemTimerId(), other.SystemTimerId());

    for (int tick = 0; tick < 100; ++tick) DispatchTick(progress);
    EXPECT_EQ(progressTicks, 100);
    EXPECT_EQ(otherTicks, 0);

    // A tick handler that stops its own timer, as the progress handler does at 100.
    progress.onTick = [&] {
        if (++progressTicks == 103) SetTimerPeriod(form, progress, 0);
    };
    // Of these 10 ticks, only 101 to 103 are counted; the handler stops the timer at 103, and the
    // remaining seven dispatches are ignored.
    for (int tick = 0; tick < 10; ++tick) DispatchTick(progress);
    EXPECT_EQ(progressTicks, 103);
}

TEST_F(FormTest, SettingTheSamePeriodDoesNothing) {
    Form form(FormLayout{.visible = false});
    TimerComponent timer(form);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    ASSERT_TRUE(LoadForm(form));
    SetTimerPeriod(form, timer, 25);

    // Kill the system timer behind the component's back: setting the same
    // period again must not start a new one.
    ASSERT_TRUE(::KillTimer(form.WindowHandle(), timer.SystemTimerId()));
    // The component compares against its stored period. An equal value is a no-op, even though the
    // system timer is gone.
    SetTimerPeriod(form, timer, 25);
    // This discards any WM_TIMER queued before the kill, so every later tick would have to come
    // from a restarted timer.
    DrainQueue();
    ticks = 0;
    PumpFor(200);
    EXPECT_EQ(ticks, 0) << "the same period restarted the timer";

    // A different period does start a new system timer.
    SetTimerPeriod(form, timer, 30);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; })) << "a new period starts the timer again";
}

TEST_F(FormTest, TimerFollowsItsFormsWindow) {
    Form form(FormLayout{.visible = false});
    Form stranger(FormLayout{.visible = false});
    TimerComponent timer(form);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };

    // Before the form has a window, the period is only stored; LoadForm then starts the timer.
    SetTimerPeriod(form, timer, 25);
    EXPECT_FALSE(timer.Running()) << "no window yet";
    ASSERT_TRUE(LoadForm(form));
    EXPECT_TRUE(timer.Running()) << "starts with its form";
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 1; }));

    // The timer belongs to form, so a call naming stranger leaves its period unchanged.
    SetTimerPeriod(stranger, timer, 50);
    EXPECT_EQ(timer.Period(), 25) << "a timer of another form is left alone";

    ::DestroyWindow(form.WindowHandle());
    EXPECT_FALSE(timer.Running());
}

TEST_F(FormTest, ProcessStartRunsTheStepsInOrderThenTheLoop) {
    std::vector<std::string> steps;
    Form startup(FormLayout{.visible = false});
    startup.onCreated = [&](Form& form) {
        steps.push_back("form created");
        ::PostMessageW(form.WindowHandle(), WM_CLOSE, 0, 0);
    };
    startup.onCloseRequested = [&](Form&) { steps.push_back("close requested"); };
    // The steps run as constructGlobals, toolkitStartup, initialise, then start. "form created"
    // comes before "start returned" because onCreated runs inside LoadForm. "close requested"
    // comes last because the posted WM_CLOSE is only handled by StartProcess's own loop, which
    // returns 0 once the last form closes.
    const int exitCode = StartProcess({
        .constructGlobals = [&] { steps.push_back("globals"); },
        .toolkitStartup = [&] { steps.push_back("toolkit"); },
        .initialise = [&] { steps.push_back("initialise"); },
        .start = [&] {
            steps.push_back("start");
            LoadForm(startup);
            steps.push_back("start returned");
        },
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"globals", "toolkit", "initialise", "start", "form created",
                                               "start returned", "close requested"}));
}

// COM is started after the start's steps, before the loop: a start that
// shows the first frame does not wait for it, and the loop has it.
TEST_F(FormTest, ProcessStartStartsComOnceTheProgramIsUp) {
    const auto comStarted = [] {
        APTTYPE type{};
        APTTYPEQUALIFIER qualifier{};
        // CoGetApartmentType returns S_OK only when COM is initialised on the calling thread.
        return ::CoGetApartmentType(&type, &qualifier) == S_OK;
    };
    std::vector<std::string> seen;
    // A fresh thread starts without COM and leaves the test thread's apartment untouched.
    std::thread process([&] {
        Form startup(FormLayout{.visible = false});
        startup.onCreated = [](Form& form) { ::PostMessageW(form.WindowHandle(), WM_CLOSE, 0, 0); };
        startup.onCloseRequested = [&](Form&) { seen.push_back(comStarted() ? "loop: COM" : "loop: no COM"); };
        StartProcess({.start = [&] {
            seen.push_back(comStarted() ? "start: COM" : "start: no COM");
            LoadForm(startup);
        }});
        seen.push_back(comStarted() ? "after: COM" : "after: no COM");
    });
    process.join();
    // "after: no COM" shows that StartProcess uninitialises COM before it returns.
    EXPECT_EQ(seen, (std::vector<std::string>{"start: no COM", "loop: COM", "after: no COM"}));
}

}  // namespace
}  // namespace lirvo::runtime
