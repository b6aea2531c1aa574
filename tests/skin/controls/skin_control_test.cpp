/*
 * Tests the base skin control through a probe subclass that paints one colour and writes each hook
 * it runs to a log: ordering in the toolkit's object registry, moving controls between hosts and
 * windows, tooltips that follow a control, text conversion, the cursor, the order of mouse events,
 * event forwarding, focus, transparency, fades and the shared timers. Input goes in as window
 * messages sent to the host, timers are ticked by hand through control_timers, and a frame hook
 * counts the frames a layered host puts on screen. Hooks take no captures, so several tests share
 * the file-level presentedHost, presentedFrames and onPresented state and reset it when they
 * start.
 */
#include "skin/controls/skin_control.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include "skin/controls/control_timers.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"
#include "skin/window/drawing.h"
#include "tests/skin/controls/control_fixture.h"
#include "tests/support/frame_hook.h"

namespace lirvo {
namespace {

using testing::ControlTest;
using Log = std::vector<std::string>;

// A control painted in one colour that writes every hook it runs to a log.
class ProbeControl : public SkinControl {
public:
    // Red and no log unless given; a null log makes Write do nothing.
    explicit ProbeControl(Argb colour = 0xFFFF0000, Log* log = nullptr) : colour_(colour), log_(log) {}
    // CopyOwnSettingsFrom carries across the colour, the probe's only own setting.
    std::unique_ptr<SkinControl> Clone() const override { return CloneAs(*this); }
    void CopyOwnSettingsFrom(const ProbeControl& other) { colour_ = other.colour_; }
    // Attaches with the text "probe", marks the control focusable so a click gives it the focus,
    // and renders its first picture.
    bool Create(SkinObject& host, const Rect& rect) {
        if (!Attach(host, rect, MakeWideText("probe"), 1)) return false;
        State().focusable = true;
        Render();
        return true;
    }
    void SetColour(Argb colour) { colour_ = colour; }
    // Counts ticks of non-negative timer keys only, so a negative key is left out of it.
    int ticks = 0;
    // The last record forwarded by a control that named this one as its event target, and that
    // control's id.
    UserEventRecord childRecord{};
    ObjectHandle childSender = 0;
    // Runs after the record is stored; a test uses it to destroy the sender from inside the
    // forwarding.
    std::function<void()> onChildEvent;

protected:
    void Draw(Gdiplus::GpGraphics* graphics) override {
        // Fills the whole control, so any pixel inside it shows the colour.
        FillRectColour(graphics, colour_, 0, 0, GetWidth(), GetHeight());
    }
    void Write(const std::string& entry) {
        if (log_) log_->push_back(entry);
    }
    void OnLeftDown(Point p) override { Write("hook left down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnLeftUp(Point) override { Write("hook left up"); }
    void OnClick(Point) override { Write("hook click"); }
    void OnMouseMove(Point) override { Write("hook move"); }
    void OnMouseEnter() override { Write("hook enter"); }
    void OnMouseLeave() override { Write("hook leave"); }
    void OnFocus(ObjectHandle previous) override { Write("focus from " + std::to_string(previous)); }
    void OnBlur(ObjectHandle next) override { Write("blur to " + std::to_string(next)); }
    void OnDestroy() override { Write("destroy"); }
    void OnHostChanged() override { Write("host changed"); }
    void OnTimer(std::int32_t key, EventParam) override {
        if (key >= 0) ++ticks;
    }
    void OnChildEvent(ObjectHandle sender, const UserEventRecord& record) override {
        childSender = sender;
        childRecord = record;
        if (onChildEvent) onChildEvent();
    }

private:
    Argb colour_;
    Log* log_;
};

// Writes "user N" for each event, so the log shows user events interleaved with hooks in the order
// they run; returns 0.
SkinControl::EventHandler LoggingHandler(Log& log) {
    return [&log](HWND, ObjectHandle, std::int32_t event, EventParam, EventParam, EventParam, EventParam,
                  EventParam) {
        log.push_back("user " + std::to_string(event));
        return 0;
    };
}

TEST_F(ControlTest, RegistryStaysOrderedByDepthAndDetachTakesHostedControls) {
    auto host = MakeHost();
    Log log;
    // Only a logs; c is created inside a and d inside b.
    ProbeControl a(0xFFFF0000, &log), b, c, d;
    ASSERT_TRUE(a.Create(*host, {10, 10, 100, 80}));
    ASSERT_TRUE(b.Create(*host, {150, 10, 100, 80}));
    ASSERT_TRUE(c.Create(a, {5, 5, 20, 20}));
    ASSERT_TRUE(d.Create(b, {5, 5, 20, 20}));
    EXPECT_FALSE(a.Create(*host, {0, 0, 5, 5})) << "attaching twice fails";

    const ObjectRegistry& registry = Toolkit().objectRegistry;
    // The host window's position in the registry; the four controls must fill the four slots just
    // before it.
    const std::size_t window = registry.PositionOf(host->GetObjectId()).value();
    ASSERT_GE(window, 5u);
    // d, b, c, a, then the window: each control right before its host, and b's subtree, attached
    // after a's, in front of it.
    const std::vector<ObjectHandle> expected = {d.Id(), b.Id(), c.Id(), a.Id(), host->GetObjectId()};
    std::vector<ObjectHandle> actual;
    for (std::size_t i = window - 4; i <= window; ++i) actual.push_back(registry.HandleAt(i));
    EXPECT_EQ(actual, expected) << "each control right before its host, newer hosts' subtrees in front";
    EXPECT_EQ(a.RegistryIndex(), window - 1);
    // Depth counts hosts from the window: a is 1, c inside a is 2.
    EXPECT_EQ(c.State().depth, 2);

    // c at (5, 5) inside a at (10, 10) stands at (15, 15) on the window.
    EXPECT_EQ(c.TopLevelRect(), (Rect{15, 15, 20, 20})) << "positions add up through the hosts";
    ProbeControl clipped;
    ASSERT_TRUE(clipped.Create(a, {90, 70, 30, 30}));
    // Placed at (90, 70) with size 30 by 30 in a 100 by 80 host, only 10 by 10 shows; on the
    // window a's origin adds (10, 10), giving (100, 80).
    EXPECT_EQ(clipped.VisibleRect(), (Rect{100, 80, 10, 10})) << "clipped by the host control";
    EXPECT_EQ(clipped.VisibleRectInHost(), (Rect{90, 70, 10, 10}));

    const ObjectHandle cId = c.Id();
    // Detaching a takes c along: both ids become 0 and c leaves the registry; only a logs, so the
    // log holds one destroy.
    a.Detach();
    EXPECT_EQ(a.Id(), 0);
    EXPECT_EQ(c.Id(), 0) << "hosted controls leave with their host";
    EXPECT_FALSE(registry.PositionOf(cId));
    EXPECT_EQ(log, (Log{"destroy"}));
    EXPECT_TRUE(a.Create(*host, {10, 10, 100, 80})) << "a detached control can be attached again";
}

TEST_F(ControlTest, SetHostMovesTheControlIntoAnotherHost) {
    auto host = MakeHost();
    Log log;
    ProbeControl outer, moved(0xFFFF0000, &log), other;
    ASSERT_TRUE(outer.Create(*host, {100, 50, 100, 80}));
    ASSERT_TRUE(moved.Create(*host, {10, 10, 20, 20}));
    ASSERT_TRUE(other.Create(*host, {250, 10, 20, 20}));
    // Moving a top-level control into outer gives depth 2, puts it right before outer in the
    // registry, offsets it by outer's (100, 50) and runs its host hook once.
    moved.SetHost(outer);
    EXPECT_EQ(moved.GetHost(), &outer);
    EXPECT_EQ(moved.State().depth, 2);
    EXPECT_EQ(moved.RegistryIndex() + 1, outer.RegistryIndex()) << "right before its new host";
    EXPECT_EQ(moved.TopLevelRect(), (Rect{110, 60, 20, 20}));
    EXPECT_EQ(log, Log{"host changed"});
    // The control answers a host query with its host's id.
    EXPECT_EQ(moved.HandleEvent(kEventQueryHost, 0, 0), outer.Id());
}

TEST_F(ControlTest, SetHostTakesTheHostedControlsAlong) {
    auto first = MakeHost();
    auto second = MakeHost();
    Log log;
    ProbeControl container, inner(0xFF00FF00, &log), innermost, holder;
    ASSERT_TRUE(container.Create(*first, {10, 10, 120, 100}));
    ASSERT_TRUE(inner.Create(container, {10, 10, 60, 60}));
    ASSERT_TRUE(innermost.Create(inner, {5, 5, 20, 20}));
    ASSERT_TRUE(holder.Create(*second, {100, 50, 150, 120}));
    const ObjectRegistry& registry = Toolkit().objectRegistry;

    // To another window, one level deeper.
    ASSERT_TRUE(container.SetHost(holder));
    // Each control of the moved subtree now reports the second window, whatever its depth.
    for (const SkinControl* control : {&container, &inner, &innermost})
        EXPECT_EQ(control->GetHostHandle(), second->GetHandle()) << "depth " << control->State().depth;
    EXPECT_EQ(container.State().depth, 2);
    EXPECT_EQ(inner.State().depth, 3);
    EXPECT_EQ(innermost.State().depth, 4);
    const std::size_t at = holder.RegistryIndex();
    // The subtree keeps its own order, deepest first, right before holder.
    EXPECT_EQ((std::vector<ObjectHandle>{registry.HandleAt(at - 3), registry.HandleAt(at - 2),
                                         registry.HandleAt(at - 1)}),
              (std::vector<ObjectHandle>{innermost.Id(), inner.Id(), container.Id()}))
        << "the subtree stands in its order right before its new host";
    // inner at (10, 10) inside container at (10, 10) inside holder at (100, 50): (120, 70).
    EXPECT_EQ(inner.TopLevelRect(), (Rect{120, 70, 60, 60}));
    container.Refresh();
    // (150, 110) lies inside inner, which spans 120 to 180 and 70 to 130, so it shows inner's
    // green.
    EXPECT_EQ(testing::HostPixel(*second, 150, 110), 0xFF00FF00u) << "painted on the new window";

    log.clear();
    // The click hits inner at (30, 40) in its own coordinates, 150 − 120 and 110 − 70, and misses
    // innermost, which spans 125 to 145 across.
    testing::LeftClick(*second, 150, 110);
    EXPECT_EQ(log, (Log{"hook left down 30,40", "focus from 0", "hook left up", "hook click"}))
        << "hit on the new window";

    // Back to the top level of the first window.
    ASSERT_TRUE(container.SetHost(*first));
    EXPECT_EQ(inner.GetHostHandle(), first->GetHandle());
    // Back at the top level of the first window, container is 1 deep again, so innermost is 3.
    EXPECT_EQ(innermost.State().depth, 3);
    // Neither call changes anything: the hosts stay as they were.
    EXPECT_FALSE(inner.SetHost(innermost)) << "not into a control it hosts";
    EXPECT_FALSE(inner.SetHost(inner));
    EXPECT_EQ(innermost.GetHost(), &inner);

    log.clear();
    // Detach takes inner and innermost with container; only inner logs, so one destroy.
    container.Detach();
    EXPECT_EQ(inner.Id(), 0) << "Detach takes the moved subtree with it";
    EXPECT_EQ(innermost.Id(), 0);
    EXPECT_EQ(log, Log{"destroy"});
}

// The rectangle, in the host window's client area, of a tooltip's one tool.
Rect ToolRect(HWND tip, HWND owner) {
    // Asks for tool 0 of the owner window with the version 1 structure size; an empty Rect when
    // the request fails.
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = owner;
    tool.uId = 0;
    if (!::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
    return {tool.rect.left, tool.rect.top, tool.rect.right - tool.rect.left, tool.rect.bottom - tool.rect.top};
}

// The text a tooltip shows, as the system holds it.
std::wstring ToolText(HWND tip, HWND owner) {
    // An 80-unit buffer given both as lpszText and as the wParam limit; being zeroed, it reads
    // back empty when nothing is copied.
    wchar_t text[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = owner;
    tool.uId = 0;
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(ControlTest, ToolTipFollowsTheControlOnItsWindow) {
    auto host = MakeHost();
    auto other = MakeHost();
    ProbeControl outer, nested;
    ASSERT_TRUE(outer.Create(*host, {50, 40, 150, 100}));
    ASSERT_TRUE(nested.Create(outer, {20, 10, 40, 30}));
    nested.SetToolTip(MakeWideText("浏览"));
    ASSERT_TRUE(nested.ToolTipWindow());
    // The escapes are the same two characters as the literal given to SetToolTip, so the tool's
    // text must be the program's words as wide characters.
    EXPECT_EQ(ToolText(nested.ToolTipWindow(), host->GetHandle()), L"\u6D4F\u89C8")
        << "the program's words, whatever the system's code page";
    // nested at (20, 10) inside outer at (50, 40): (70, 50) on the window, 40 by 30.
    EXPECT_EQ(ToolRect(nested.ToolTipWindow(), host->GetHandle()), (Rect{70, 50, 40, 30}))
        << "where the nested control is on the window";

    // Moving nested to (30, 20) gives (80, 60); moving outer ten to the right gives (90, 60);
    // nested at 130 inside outer at 60 starts at 190, but outer ends at 210, so 20 of its 40
    // pixels remain.
    nested.SetRect({30, 20, 40, 30});
    EXPECT_EQ(ToolRect(nested.ToolTipWindow(), host->GetHandle()), (Rect{80, 60, 40, 30})) << "moved with the control";
    outer.SetRect({60, 40, 150, 100});
    EXPECT_EQ(ToolRect(nested.ToolTipWindow(), host->GetHandle()), (Rect{90, 60, 40, 30})) << "moved with its host";
    nested.SetRect({130, 20, 40, 30});
    EXPECT_EQ(ToolRect(nested.ToolTipWindow(), host->GetHandle()), (Rect{190, 60, 20, 30}))
        << "only the part its host shows";

    ProbeControl holder;
    ASSERT_TRUE(holder.Create(*other, {10, 10, 200, 150}));
    // On the other window holder spans 10 to 210, outer inside it 70 to 220 and nested 200 to 240,
    // so the tool is cut to x 200, 10 wide, at y 10 + 40 + 20 = 70.
    outer.SetHost(holder);
    ASSERT_TRUE(nested.ToolTipWindow());
    EXPECT_EQ(::GetParent(nested.ToolTipWindow()), other->GetHandle()) << "on the window the control moved to";
    EXPECT_EQ(ToolRect(nested.ToolTipWindow(), other->GetHandle()), (Rect{200, 70, 10, 30}))
        << "clipped by both hosts";
}

// Two bytes per UTF-16 unit copied raw; memcpy is skipped for an empty text.
WideText Wide(const std::wstring& text) {
    ByteArray units(text.size() * 2);
    if (!units.empty()) std::memcpy(units.data(), text.data(), units.size());
    return WideFromBytes(units);
}

// The converted text is program text, GBK, whatever the system's OEM and
// ANSI code pages: a caller always gets back what the program would write.
TEST_F(ControlTest, ConvertedTextIsTheProgramsCodePage) {
    auto host = MakeHost();
    ProbeControl control;
    ASSERT_TRUE(control.Create(*host, {10, 10, 40, 20}));
    const struct {
        std::wstring text;
        std::string converted;
        const char* what;
    } cases[] = {
        {L"安装到 C:\\LirvoPDF", "\xB0\xB2\xD7\xB0\xB5\xBD C:\\LirvoPDF", "a text GBK holds"},
        {L"ab\u0E01cd", "ab", "a unit GBK lacks ends the text"},
        {L"", "", "empty"},
    };
    for (const auto& c : cases) {
        // Each case checks that GetTextConverted and GetText return the same bytes.
        control.SetTextW(Wide(c.text));
        EXPECT_EQ(control.GetTextConverted(), c.converted) << c.what;
        EXPECT_EQ(control.GetText(), c.converted) << c.what;
    }
}

TEST_F(ControlTest, CursorIsTheHandOverAControlUntilAClassCursorIsSet) {
    auto host = MakeHost();
    ProbeControl control;
    ASSERT_TRUE(control.Create(*host, {10, 10, 50, 50}));
    // Cleared so the test starts as though no class cursor had been set.
    Toolkit().customCursorSet = false;
    const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND);
    ::SetCursor(arrow);
    // Over the control the cursor becomes the hand.
    testing::MouseMove(*host, 30, 30);
    EXPECT_EQ(::GetCursor(), hand);
    // Leaving the control installs the arrow as the host's class cursor and sets the flag, after
    // which moving over the control leaves the cursor as it is.
    testing::MouseMove(*host, 200, 150);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtrA(host->GetHandle(), GCLP_HCURSOR)), arrow);
    EXPECT_TRUE(Toolkit().customCursorSet) << "leaving installs the class cursor";
    ::SetCursor(arrow);
    testing::MouseMove(*host, 30, 30);
    EXPECT_EQ(::GetCursor(), arrow) << "after which the control leaves the cursor alone";
}

TEST_F(ControlTest, MouseInputReachesHooksAfterTheUserEvents) {
    auto host = MakeHost();
    Log log;
    ProbeControl control(0xFFFF0000, &log);
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    control.SetEventHandler(LoggingHandler(log));

    // Each step sends one message at (30, 40), inside the control at (10, 10), so the hooks see
    // (20, 30); each user event is logged before its hook.
    const struct {
        void (*send)(const SkinWindow&, int, int);
        Log expected;
    } steps[] = {
        {testing::MouseMove, {"user 13", "hook enter", "user 12", "hook move"}},
        {testing::LeftDown, {"user 2", "hook left down 20,30", "focus from 0"}},
        {testing::LeftUp, {"user 3", "hook left up", "user 1", "hook click"}},
    };
    for (const auto& step : steps) {
        log.clear();
        step.send(*host, 30, 40);
        EXPECT_EQ(log, step.expected);
    }
    log.clear();
    // (250, 150) lies outside the control: one user event, then the leave hook.
    testing::MouseMove(*host, 250, 150);
    EXPECT_EQ(log, (Log{"user 14", "hook leave"}));
}

TEST_F(ControlTest, RaisedEventsAreForwardedWithTheirFirstThreeValuesOnly) {
    auto host = MakeHost();
    ProbeControl sender, target;
    ASSERT_TRUE(sender.Create(*host, {10, 10, 50, 50}));
    ASSERT_TRUE(target.Create(*host, {100, 10, 50, 50}));
    // With no handler set, RaiseEvent returns 0.
    EXPECT_EQ(sender.RaiseEvent(5, 1, 2, 3, 4, 5), 0) << "no handler";

    // The target is given by id; it receives a record of each raised event through OnChildEvent.
    sender.SetEventTarget(target.Id());
    std::vector<EventParam> handled;
    sender.SetEventHandler([&](HWND window, ObjectHandle id, std::int32_t event, EventParam p1, EventParam p2,
                               EventParam p3, EventParam p4, EventParam p5) {
        EXPECT_EQ(window, host->GetHandle());
        EXPECT_EQ(id, sender.Id());
        handled = {event, p1, p2, p3, p4, p5};
        return 77;
    });
    EXPECT_EQ(sender.RaiseEvent(5, 1, 2, 3, 4, 5), 77) << "the handler's result";
    EXPECT_EQ(handled, (std::vector<EventParam>{5, 1, 2, 3, 4, 5})) << "the handler gets every value";
    EXPECT_EQ(target.childSender, sender.Id());
    // The forwarded record keeps the event and its first two values and zeroes the other three:
    // {5, 1, 2, 0, 0, 0}.
    EXPECT_EQ(target.childRecord, (UserEventRecord{5, 1, 2, 0, 0, 0}));
}

TEST_F(ControlTest, EventTargetMayDeleteTheSender) {
    auto host = MakeHost();
    auto sender = std::make_unique<ProbeControl>();
    ProbeControl target;
    ASSERT_TRUE(sender->Create(*host, {10, 10, 50, 50}));
    ASSERT_TRUE(target.Create(*host, {100, 10, 50, 50}));
    sender->SetEventTarget(target.Id());
    const ObjectHandle senderId = sender->Id();
    ObjectHandle handled = 0;
    sender->SetEventHandler([&](HWND, ObjectHandle id, std::int32_t event, EventParam, EventParam, EventParam,
                                EventParam, EventParam) {
        if (event == kUserClick) handled = id;
        return 0;
    });
    // The target destroys the sender when a click is forwarded to it.
    target.onChildEvent = [&] {
        if (target.childRecord[0] == kUserClick) sender.reset();
    };
    testing::LeftClick(*host, 30, 30);
    EXPECT_FALSE(sender);
    // The handler must still have received the click with the sender's id, though the sender was
    // destroyed during that click.
    EXPECT_EQ(handled, senderId) << "the handler still hears of the click";
}

TEST_F(ControlTest, FocusMovesBetweenControlsOnce) {
    auto host = MakeHost();
    Log log;
    ProbeControl a(0xFFFF0000, &log), b(0xFF0000FF, &log);
    ASSERT_TRUE(a.Create(*host, {10, 10, 50, 50}));
    ASSERT_TRUE(b.Create(*host, {100, 10, 50, 50}));

    EXPECT_TRUE(a.SetFocus());
    // The focus is recorded as the control's id in the host window's focus property.
    EXPECT_EQ(GetWindowProperty(host->GetHandle(), property::kFocus), a.Id());
    EXPECT_TRUE(a.HasFocus());
    log.clear();
    EXPECT_FALSE(a.SetFocus()) << "the control already has the focus";
    EXPECT_EQ(log, Log{}) << "and no focus events are sent";

    EXPECT_TRUE(b.SetFocus());
    // b's focus hook runs before a's blur hook, each naming the other's id.
    EXPECT_EQ(log, (Log{"focus from " + std::to_string(a.Id()), "blur to " + std::to_string(b.Id())}));
    EXPECT_FALSE(a.HasFocus());
    EXPECT_TRUE(b.HasFocus());

    b.Detach();
    // Detaching the focused control resets the window's focus property to 0.
    EXPECT_EQ(GetWindowProperty(host->GetHandle(), property::kFocus), 0) << "a destroyed control gives the focus up";
}

TEST_F(ControlTest, TransparencySetsTheConstantAlphaOnTheHost) {
    auto host = MakeHost();
    // Read before any control covers (40, 40), so it is the plain host background.
    const std::uint32_t background = testing::HostPixel(*host, 40, 40);
    ProbeControl control(0xFFFF0000);
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    EXPECT_EQ(testing::HostPixel(*host, 40, 40), 0xFFFF0000u) << "transparency 0 is opaque";

    const struct {
        std::int32_t transparency;
        std::uint32_t expected;
    } cases[] = {{255, background}, {0, 0xFFFF0000u}};
    for (const auto& c : cases) {
        control.Transparency(c.transparency, true);
        EXPECT_EQ(testing::HostPixel(*host, 40, 40), c.expected) << "transparency " << c.transparency;
        host->RebuildSurfaces();  // the window's own repaint blends the same way
        EXPECT_EQ(testing::HostPixel(*host, 40, 40), c.expected) << "repainted, transparency " << c.transparency;
    }

    control.Visible(false);
    EXPECT_EQ(testing::HostPixel(*host, 40, 40), background) << "a hidden control leaves the background";
    control.Visible(true);
    EXPECT_EQ(testing::HostPixel(*host, 40, 40), 0xFFFF0000u);
}

TEST_F(ControlTest, ControlsOfAHiddenWindowAreThereWhenItIsShown) {
    SkinWindow hidden;
    ASSERT_EQ(hidden.Create({.bounds = Rect{20, 20, 200, 100}, .style = 0,
                             .frameStyle = static_cast<std::int32_t>(testing::kHostColour)}),
              1);
    ProbeControl control(0xFF00FF00);
    ASSERT_TRUE(control.Create(hidden, {10, 10, 50, 50}));
    // A control on a hidden window reports not visible; after Show its pixel is already on the
    // window.
    EXPECT_FALSE(control.IsVisible()) << "the window is hidden";
    hidden.Show(true);
    EXPECT_TRUE(control.IsVisible());
    EXPECT_EQ(testing::HostPixel(hidden, 30, 30), 0xFF00FF00u) << "composed while the window was hidden";
    control.Detach();
}

// The frames of a show transition move and size the window; a control made
// while they run still belongs to the whole window, takes the mouse there
// and is in the picture the transition ends with.
TEST_F(ControlTest, AControlMadeWhileItsWindowZoomsInIsPlacedOnTheWholeWindow) {
    SkinWindow window;
    ASSERT_EQ(window.Create({.bounds = Rect{20, 20, 200, 100}, .style = 0,
                             .frameStyle = static_cast<std::int32_t>(testing::kHostColour)}),
              1);
    window.Layered(true);
    // A zoom transition on a layered window, so Show starts with frames smaller than the window.
    window.ShowEffect(kEffectZoom, 16);
    window.Show(true);
    ASSERT_TRUE(window.IsAnimating());
    RECT frame{};
    ::GetWindowRect(window.GetHandle(), &frame);
    ASSERT_LT(frame.right - frame.left, 200) << "the first frame, smaller than the window, is up";

    Log log;
    ProbeControl control(0xFF00FF00, &log);
    // The control lies beyond the first frame's width, yet its visible rectangle is measured on
    // the whole window.
    ASSERT_TRUE(control.Create(window, {150, 60, 40, 30}));
    EXPECT_EQ(control.VisibleRect(), (Rect{150, 60, 40, 30}));
    // At most 100 sent timer messages drive the transition to its end.
    for (int i = 0; i < 100 && window.IsAnimating(); ++i)
        ::SendMessageW(window.GetHandle(), WM_TIMER, kTransitionTimer + 65536, 0);
    ASSERT_FALSE(window.IsAnimating());
    EXPECT_EQ(testing::HostPixel(window, 170, 75), 0xFF00FF00u);
    testing::LeftClick(window, 170, 75);
    EXPECT_NE(std::find(log.begin(), log.end(), "hook click"), log.end());
    control.Detach();
}

TEST_F(ControlTest, FadeOfIntervalFiveAndStepFiveEndsAfterTwentyTwoTicks) {
    auto host = MakeHost();
    ProbeControl control(0xFFFF0000);
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    control.SetColour(0xFF0000FF);
    // Alpha climbs 12 a tick: 12 after the first and 252 after the 21st, and the 22nd tick
    // finishes the fade.
    control.BeginFade(5, 5);
    ASSERT_TRUE(control.IsFading());

    std::vector<std::int32_t> alphas;
    int ticks = 0;
    while (control.IsFading() && ticks < 100) {
        ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
        ++ticks;
        alphas.push_back(control.FadeAlpha());
        if (ticks == 1) {
            const std::uint32_t frame = testing::HostPixel(*host, 40, 40);
            // After one step of 12 the blend is still mostly the old red, with some blue.
            EXPECT_GT(testing::Red(frame), 200) << "the first frame is mostly the old look";
            EXPECT_GT(testing::Blue(frame), 0);
        }
    }
    EXPECT_EQ(ticks, 22);
    EXPECT_EQ(alphas[0], 12);
    EXPECT_EQ(alphas[20], 252);
    EXPECT_FALSE(control_timers::SystemTimerOf(control, kFadeTimerKey)) << "the fade timer is stopped";
    EXPECT_EQ(testing::HostPixel(*host, 40, 40), 0xFF0000FFu) << "the fade ends on the new look";
    EXPECT_EQ(control.DrawingSurface().PixelAt(5, 5), 0xFF0000FFu) << "which becomes the control's picture";
}

TEST_F(ControlTest, FadeStartedDuringAFadeContinuesFromThePictureOnScreen) {
    auto host = MakeHost();
    ProbeControl control(0xFFFF0000);
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    control.SetColour(0xFF0000FF);
    control.BeginFade(5, 5);
    // Eleven ticks bring the alpha to 132, about half way from red to blue.
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey, 11));
    const std::uint32_t halfWay = testing::HostPixel(*host, 40, 40);
    ASSERT_GT(testing::Blue(halfWay), 60);
    ASSERT_GT(testing::Red(halfWay), 60);

    control.SetColour(0xFF00FF00);
    // The new fade starts from the half-way blend on screen, not from the last drawn picture; 1
    // plus 21 ticks make the usual 22.
    control.BeginFade(5, 5);
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
    const std::uint32_t next = testing::HostPixel(*host, 40, 40);
    EXPECT_GT(testing::Blue(next), testing::Blue(halfWay) * 3 / 4) << "the half-way picture is still there";
    EXPECT_GT(testing::Red(next), testing::Red(halfWay) * 3 / 4);
    EXPECT_GT(testing::Green(next), 0);
    EXPECT_EQ(testing::TickUntilStopped(control, kFadeTimerKey), 21);
    EXPECT_EQ(testing::HostPixel(*host, 40, 40), 0xFF00FF00u);
}

TEST_F(ControlTest, NoTimerTickReachesADetachedOrDestroyedControl) {
    auto host = MakeHost();
    ProbeControl control;
    ASSERT_TRUE(control.Create(*host, {10, 10, 50, 50}));
    // A 60-second period, so the timer fires only when ticked by hand.
    ASSERT_TRUE(control.StartTimer(7, 60000, 3));
    const UINT_PTR timer = control_timers::SystemTimerOf(control, 7).value();
    // Delivered by the system timer's id, as the system would.
    control_timers::DeliverTick(timer);
    EXPECT_EQ(control.ticks, 1);

    control.SetColour(0xFF0000FF);
    control.BeginFade(5, 5);
    ASSERT_TRUE(control_timers::SystemTimerOf(control, kFadeTimerKey));
    // Detach stops both timers and kills the system timer, so a later delivery reaches nothing and
    // the count stays 1.
    control.Detach();
    EXPECT_FALSE(control_timers::SystemTimerOf(control, 7));
    EXPECT_FALSE(control_timers::SystemTimerOf(control, kFadeTimerKey)) << "the fade's timer too";
    control_timers::DeliverTick(timer);
    EXPECT_EQ(control.ticks, 1);
    EXPECT_FALSE(::KillTimer(nullptr, timer)) << "the system timer was killed already";

    // Destroying the host window stops the timers of its controls as well.
    auto other = MakeHost();
    auto onOther = std::make_unique<ProbeControl>();
    ASSERT_TRUE(onOther->Create(*other, {10, 10, 50, 50}));
    ASSERT_TRUE(onOther->StartTimer(1, 60000));
    const UINT_PTR otherTimer = control_timers::SystemTimerOf(*onOther, 1).value();
    // Destroying the other host window stops the timer of the control still on it.
    other.reset();
    EXPECT_FALSE(control_timers::SystemTimerOf(*onOther, 1));
    EXPECT_FALSE(::KillTimer(nullptr, otherTimer));
}

// Hooks take no captures, so they reach test state through these; each test sets them before
// installing its hook.
HWND presentedHost = nullptr;
int presentedFrames = 0;
std::function<void()> onPresented;

// Pumps the thread's messages until `done` holds, at most two seconds.
template <typename Done>
bool PumpMessagesUntil(Done done) {
    // The unsigned difference of GetTickCount values stays right across wraparound; between pumps
    // the thread waits at most 5 ms for new input.
    const DWORD start = ::GetTickCount();
    while (!done() && ::GetTickCount() - start < 2000) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    // Checked once more after the wait, so a condition met just at the deadline still counts.
    return done();
}

// Kills itself on its first call, so it falls due once and draws nothing.
void CALLBACK StopsAtItsFirstTick(HWND, UINT, UINT_PTR timer, DWORD) { ::KillTimer(nullptr, timer); }

// A fade frame goes up on a layered window at once, unless another timer is
// due: then it waits to go up with the frames the next ticks draw, and it
// goes up by itself soon after when no tick draws one.
TEST_F(ControlTest, AFadeFrameWaitsForTicksThatAreDueAndThenGoesUp) {
    auto host = MakeHost();
    host->Layered(true);
    presentedHost = host->GetHandle();
    presentedFrames = 0;
    const testing::FrameHookScope hook([](HWND presented) { presentedFrames += presented == presentedHost; });
    ProbeControl control(0xFFFF0000);
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    control.SetColour(0xFF0000FF);
    control.BeginFade(60000, 5);  // ticked by hand only

    // Messages left from creation are drained so the count starts from this tick only.
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&pending);
    presentedFrames = 0;
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
    EXPECT_EQ(presentedFrames, 1) << "with nothing due the frame goes up at once";

    // A timer that draws nothing falls due before the next tick is handled.
    const UINT_PTR idle = ::SetTimer(nullptr, 0, 1, StopsAtItsFirstTick);
    ASSERT_NE(idle, 0u);
    ::Sleep(30);
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
    EXPECT_EQ(presentedFrames, 1) << "the frame waits while a timer is due";
    // With nothing drawing, the held frame goes up on its own while messages are pumped.
    EXPECT_TRUE(PumpMessagesUntil([] { return presentedFrames == 2; })) << "and goes up when none draws it";
    const std::uint32_t shown = testing::HostPixel(*host, 40, 40);
    EXPECT_GT(testing::Blue(shown), 0) << "the frame is the second step of the fade";
    EXPECT_GT(testing::Red(shown), 200);
}

// A step held back while other ticks are due is not drawn over unseen: when
// its control's next tick comes first (a timer due all along, as when many
// controls fade at once), the held step goes up before the next is drawn.
TEST_F(ControlTest, AHeldBackFadeStepGoesUpBeforeItsControlDrawsTheNext) {
    auto host = MakeHost();
    host->Layered(true);
    presentedHost = host->GetHandle();
    // Static so the capture-free hook can read them.
    static ProbeControl* watched = nullptr;
    static std::vector<int> stepsPresented;
    ProbeControl control(0xFFFF0000);
    watched = &control;
    stepsPresented.clear();
    const testing::FrameHookScope hook([](HWND presented) {
        // Records the alpha each time the host puts a frame up while the control is fading.
        if (presented == presentedHost && watched->IsFading()) stepsPresented.push_back(watched->FadeAlpha());
    });
    ASSERT_TRUE(control.Create(*host, {10, 10, 100, 80}));
    control.SetColour(0xFF0000FF);
    control.BeginFade(60000, 5);  // ticked by hand only
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&pending);
    stepsPresented.clear();

    // A timer that draws nothing stays due while the two steps are drawn.
    const UINT_PTR idle = ::SetTimer(nullptr, 0, 1, StopsAtItsFirstTick);
    ASSERT_NE(idle, 0u);
    ::Sleep(30);
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
    EXPECT_TRUE(stepsPresented.empty()) << "the first step waits while a timer is due";
    // The second tick puts the held first step up before drawing its own.
    ASSERT_TRUE(testing::Tick(control, kFadeTimerKey));
    ASSERT_FALSE(stepsPresented.empty()) << "the first step went up before the second was drawn";
    // 12 is the alpha of the first step.
    EXPECT_EQ(stepsPresented.front(), 12) << "and it showed the first step";
    EXPECT_TRUE(PumpMessagesUntil([] { return stepsPresented.size() == 2; })) << "the second goes up after";
    EXPECT_EQ(stepsPresented.back(), 24);
    watched = nullptr;
}

// Fades whose ticks fall due together, as when the program was busy, go up
// together: fewer frames than ticks, and the last one shows every fade
// finished; yet no control draws its next step over one not yet seen, so
// every step of every fade reaches the screen.
TEST_F(ControlTest, FadesDueTogetherGoUpTogetherAndTheirLastFrameShowsThemFinished) {
    auto host = MakeHost();
    host->Layered(true);
    std::vector<std::unique_ptr<ProbeControl>> controls;
    for (int i = 0; i < 4; ++i) {
        controls.push_back(std::make_unique<ProbeControl>(0xFFFF0000));
        ASSERT_TRUE(controls.back()->Create(*host, {10 + 60 * i, 10, 50, 50}));
    }
    // Static so the capture-free hook can read and write them.
    static std::vector<ProbeControl*> watched;
    static std::vector<std::set<int>> stepsSeen;
    static bool lastFrameFinished = false;
    static bool fadesBegun = false;
    watched.clear();
    stepsSeen.assign(controls.size(), {});
    fadesBegun = false;
    for (auto& control : controls) watched.push_back(control.get());
    presentedHost = host->GetHandle();
    presentedFrames = 0;
    const testing::FrameHookScope hook([](HWND presented) {
        if (presented != presentedHost) return;
        ++presentedFrames;
        // The last step goes up once the fade is wound up.
        for (std::size_t i = 0; fadesBegun && i < watched.size(); ++i)
            stepsSeen[i].insert(watched[i]->IsFading() ? watched[i]->FadeAlpha() : 255);
        // True when, in the latest frame, every control has ended its fade or stands at 255.
        lastFrameFinished = std::all_of(watched.begin(), watched.end(), [](const ProbeControl* control) {
            return !control->IsFading() || control->FadeAlpha() >= 255;
        });
    });

    for (auto& control : controls) {
        control->SetColour(0xFF0000FF);
        // 1 ms interval, step 5: 22 ticks for each control.
        control->BeginFade(1, 5);  // 22 ticks each
    }
    fadesBegun = true;
    // Each round finds all four ticks due, as a busy thread does.
    int rounds = 0;
    // Sleeping 25 ms between pumps lets several 1 ms ticks fall due at once for each control; 400
    // rounds bound the loop.
    while (std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c->IsFading(); }) && rounds < 400) {
        ::Sleep(25);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ++rounds;
    }
    ASSERT_LT(rounds, 400) << "the fades end";
    PumpMessagesUntil([] { return lastFrameFinished; });
    EXPECT_TRUE(lastFrameFinished) << "the last frame shows every fade finished";
    // Four fades of 22 ticks are 88 ticks; fewer than 44 frames and at least 11.
    EXPECT_LT(presentedFrames, 4 * 22 / 2) << "far fewer frames than the 88 ticks";
    EXPECT_GE(presentedFrames, 22 / 2) << "yet the fades are seen step by step";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(testing::HostPixel(*host, 30 + 60 * i, 30), 0xFF0000FFu) << "control " << i << " on its new look";
        // 12, 24, ... 252 and the last, 255.
        EXPECT_EQ(stepsSeen[static_cast<std::size_t>(i)].size(), 22u) << "control " << i << ": every step seen";
    }
}

// Controls whose fades have one period tick on one system timer: a page's
// controls fading in together go up as one frame a tick, each at every step,
// where timers of their own would tick apart and cost a frame each. The
// third lies between the other two: the frames held back lie beside it, not
// under it, and wait for its step.
TEST_F(ControlTest, FadesOfOnePeriodTickTogetherAndGoUpAsOneFrameATick) {
    auto host = MakeHost();
    host->Layered(true);
    presentedHost = host->GetHandle();
    std::vector<std::unique_ptr<ProbeControl>> controls;
    // Left edges 10, 130 and 70, so the third control stands between the first two.
    for (int left : {10, 130, 70}) {
        controls.push_back(std::make_unique<ProbeControl>(0xFFFF0000));
        ASSERT_TRUE(controls.back()->Create(*host, {left, 10, 50, 50}));
        controls.back()->SetColour(0xFF0000FF);
    }
    // One period for all three, so they share one system timer.
    for (auto& control : controls) control->BeginFade(60000, 5);  // ticked by hand only
    const auto timer = control_timers::SystemTimerOf(*controls[0], kFadeTimerKey);
    ASSERT_TRUE(timer);
    for (auto& control : controls)
        EXPECT_EQ(control_timers::SystemTimerOf(*control, kFadeTimerKey), timer) << "one system timer for the three";
    ProbeControl other;
    ASSERT_TRUE(other.Create(*host, {10, 100, 50, 50}));
    // A period of 59000 differs from 60000 and gets a system timer of its own.
    ASSERT_TRUE(other.StartTimer(4, 59000));
    EXPECT_NE(control_timers::SystemTimerOf(other, 4), timer) << "another period has its own";
    // Periods under the system's least tick alike, every 10 ms: they share.
    ProbeControl fast, faster;
    ASSERT_TRUE(fast.Create(*host, {10, 160, 20, 20}));
    ASSERT_TRUE(faster.Create(*host, {40, 160, 20, 20}));
    ASSERT_TRUE(fast.StartTimer(5, 5));
    // Windows raises periods below USER_TIMER_MINIMUM (10 ms) to it, so 2 and 5 share a system
    // timer, while USER_TIMER_MINIMUM + 5, 15 ms, gets another.
    ASSERT_TRUE(faster.StartTimer(5, 2));
    EXPECT_EQ(control_timers::SystemTimerOf(fast, 5), control_timers::SystemTimerOf(faster, 5))
        << "2 ms and 5 ms are one system period";
    ASSERT_TRUE(faster.StartTimer(6, USER_TIMER_MINIMUM + 5));
    EXPECT_NE(control_timers::SystemTimerOf(faster, 6), control_timers::SystemTimerOf(fast, 5))
        << "a longer period has its own";
    // Detached so their fast timers tick no further.
    fast.Detach();
    faster.Detach();

    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&pending);
    presentedFrames = 0;
    const testing::FrameHookScope hook([](HWND presented) { presentedFrames += presented == presentedHost; });
    // One delivery steps all three fades and puts them up as one frame; other's timer is not
    // touched.
    control_timers::DeliverTick(*timer);
    EXPECT_EQ(presentedFrames, 1) << "the three steps go up as one frame";
    for (auto& control : controls) EXPECT_EQ(control->FadeAlpha(), 12) << "each control took its step";
    EXPECT_EQ(other.ticks, 0);

    // The timer lives while any of them runs on it, and goes with the last.
    controls[0]->StopTimer(kFadeTimerKey);
    controls[1]->Detach();
    control_timers::DeliverTick(*timer);
    EXPECT_EQ(controls[2]->FadeAlpha(), 24);
    controls[2]->StopTimer(kFadeTimerKey);
    EXPECT_FALSE(::KillTimer(nullptr, *timer)) << "the last one stopped killed it";
    other.StopTimer(4);
}

TEST_F(ControlTest, RestartingATimerReplacesItsSystemTimer) {
    auto host = MakeHost();
    ProbeControl control;
    ASSERT_TRUE(control.Create(*host, {10, 10, 50, 50}));
    ASSERT_TRUE(control.StartTimer(4, 60000));
    const UINT_PTR first = control_timers::SystemTimerOf(control, 4).value();
    ASSERT_TRUE(control.StartTimer(4, 60000));
    // A restart takes a new system timer and kills the old one.
    EXPECT_NE(control_timers::SystemTimerOf(control, 4).value(), first);
    EXPECT_FALSE(::KillTimer(nullptr, first)) << "the replaced timer no longer runs";
    control.StopTimer(4);
    EXPECT_FALSE(control_timers::SystemTimerOf(control, 4));
}

TEST_F(ControlTest, PreciseTimerTicksArriveOnTheGuiThread) {
    auto host = MakeHost();
    ProbeControl control;
    ASSERT_TRUE(control.Create(*host, {10, 10, 50, 50}));
    // Key 3 with a 1 ms period; up to 500 pumps with 2 ms sleeps wait for a tick.
    ASSERT_TRUE(control.StartPreciseTimer(3, 1));
    // The multimedia timer posts its ticks; pumping messages delivers them here.
    for (int i = 0; i < 500 && control.ticks == 0; ++i) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::Sleep(2);
    }
    EXPECT_GT(control.ticks, 0);
    control.Detach();
    EXPECT_FALSE(control_timers::SystemTimerOf(control, 3, true));
}

TEST_F(ControlTest, HandlerMayDeleteTheControlThatRaisedTheEvent) {
    auto host = MakeHost();
    auto control = std::make_unique<ProbeControl>();
    ASSERT_TRUE(control->Create(*host, {10, 10, 50, 50}));
    control->SetEventHandler([&](HWND, ObjectHandle, std::int32_t event, EventParam, EventParam, EventParam,
                                 EventParam, EventParam) {
        // The control is destroyed while its left-down event is handled; the rest of the click
        // must not reach the destroyed control.
        if (event == kUserLeftDown) control.reset();
        return 0;
    });
    testing::LeftClick(*host, 20, 20);
    EXPECT_FALSE(control);
}

}  // namespace
}  // namespace lirvo
