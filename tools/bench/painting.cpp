// The setup window itself, in this process: repaint and repaint-selection
// (its surfaces composed again from what they hold and pushed, once every
// control is drawn), fade-frame (one frame of the install button's fade)
// and hover (the pointer entering the install button, to the first frame
// that shows its hot look begun and to the hot look whole, with the work
// behind it and the fade's frames presented).

#include <windows.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "skin/controls/image_button.h"
#include "skin/window/frame_presented.h"
#include "skin/window/surface.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"
#include "tools/bench/setup_pages.h"

namespace lirvo::bench {
namespace {

constexpr int kWidth = 600, kHeight = 392;

// The floors' window: a bare layered window of the setup window's size, and
// the frame it shows.
class BareWindow {
public:
    BareWindow()
        : window_(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 700, 80, kWidth,
                                    kHeight, nullptr, nullptr, nullptr, nullptr),
                  &::DestroyWindow),
          frame_(kWidth, kHeight) {
        if (!window_) Fail("no window for the painting floors");
        ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    }
    Surface& Frame() { return frame_; }
    HWND Handle() const { return window_.get(); }
    // Pushes the frame; with a dirty rectangle, only that part changed.
    void Push(const Rect* dirty = nullptr) {
        POINT position{700, 80}, origin{0, 0};
        SIZE size{kWidth, kHeight};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        RECT changed{};
        UPDATELAYEREDWINDOWINFO info{sizeof(info), nullptr, &position, &size, frame_.Dc(), &origin, 0, &blend,
                                     ULW_ALPHA, nullptr};
        if (dirty) {
            changed = {dirty->left, dirty->top, dirty->left + dirty->width, dirty->top + dirty->height};
            info.prcDirty = &changed;
        }
        if (!::UpdateLayeredWindowIndirect(window_.get(), &info)) Fail("a painting floor could not push a frame");
    }

private:
    std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> window_;
    Surface frame_;
};

// Read once flushed, straight from the bits: the hover figure reads the
// button on every frame the program presents, and that reading is not the
// program's work.
Pixels ReadArea(const Surface& surface, const Rect& area) {
    if (area.left < 0 || area.top < 0 || area.left + area.width > surface.Width() ||
        area.top + area.height > surface.Height())
        Fail("a part read back lies outside its surface");
    if (surface.Graphics()) gdip::GdipFlush(surface.Graphics(), Gdiplus::FlushIntentionSync);
    ::GdiFlush();
    Pixels pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (std::int32_t y = area.top; y < area.top + area.height; ++y) {
        // The surface is bottom-up.
        const std::uint32_t* row = surface.Bits() + static_cast<std::size_t>(surface.Height() - 1 - y) * surface.Width();
        pixels.insert(pixels.end(), row + area.left, row + area.left + area.width);
    }
    return pixels;
}

// A part's two looks, copied from the setup window, for the floors to blend.
struct Looks {
    Surface from, to;
    Looks(const Surface& window, const Rect& part, const Pixels& fromPixels, const Pixels& toPixels)
        : from(part.width, part.height), to(part.width, part.height) {
        (void)window;
        for (auto [surface, pixels] : {std::pair{&from, &fromPixels}, std::pair{&to, &toPixels}}) {
            // ReadArea reads top row first; StoreRows takes rows from the top.
            surface->StoreRows(reinterpret_cast<const std::uint8_t*>(pixels->data()), part.width * 4);
        }
    }
};

// One frame of a fade on bare calls: the part's old look, the new one
// blended over it at the alpha, only the part pushed.
void BlendAndPush(BareWindow& bare, const Looks& looks, const Rect& part, int alpha) {
    ::BitBlt(bare.Frame().Dc(), part.left, part.top, part.width, part.height, looks.from.Dc(), 0, 0, SRCCOPY);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    ::GdiAlphaBlend(bare.Frame().Dc(), part.left, part.top, part.width, part.height, looks.to.Dc(), 0, 0, part.width,
                    part.height, blend);
    bare.Push(&part);
}

// What the hover figure watches, told of every frame the process presents:
// when the setup window first presented its install button in the hot look
// (begun, nearer the hot look than the normal one, and whole), read from the
// very picture that was pushed, and which of the fade's levels it showed.
struct HoverWatch {
    bool active = false;
    HWND window = nullptr;
    const Surface* surface = nullptr;
    const ImageButton* button = nullptr;
    Rect area{};
    Pixels normal, hot;
    std::optional<double> changedAt, hotAt, wholeAt;
    std::set<int> levels;
};
HoverWatch hoverWatch;

void WatchHover(HWND presented) {
    HoverWatch& watch = hoverWatch;
    if (!watch.active || presented != watch.window || watch.wholeAt) return;
    const double now = Now();
    const Pixels pixels = ReadArea(*watch.surface, watch.area);
    const std::int64_t fromNormal = Distance(pixels, watch.normal), fromHot = Distance(pixels, watch.hot);
    watch.levels.insert(watch.button->IsFading() ? watch.button->FadeAlpha() : 255);
    if (!watch.changedAt && fromNormal > 0) watch.changedAt = now;
    if (!watch.hotAt && fromHot < fromNormal) watch.hotAt = now;
    if (fromHot <= static_cast<std::int64_t>(pixels.size())) watch.wholeAt = now;
}

// From the pointer entering the install button to the first frame on the
// screen that shows the button's hot look begun, and to the hot look whole.
// The look comes as a fade on a 5 ms timer, 12 more alpha a tick, whose
// first tick draws its first frame: the floor is such a timer, each tick
// blending the button's two looks and pushing only the button.
void BenchHover(SetupPages& pages, ImageButton& install) {
    SkinWindow& window = pages.State().setupWindow;
    const HWND handle = window.GetHandle();
    const Rect button = install.GetRect();
    const LPARAM inside = MAKELPARAM(button.left + button.width / 2, button.top + button.height / 2);
    const LPARAM outside = MAKELPARAM(button.left + button.width / 2, button.top - 40);
    // A look is read, and a floor timed, once the fades toward it are over.
    const auto settle = [&](LPARAM at) {
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, at);
        PumpFor(30);
        if (!PumpUntil([&] { return !install.IsFading(); }, 5000)) Fail("hover: the install button's fade did not end");
        PumpFor(20);
    };
    HoverWatch& watch = hoverWatch;
    watch = {false, handle, &window.MainSurface(), &install, button};
    settle(inside);
    watch.hot = ReadArea(window.MainSurface(), button);
    settle(outside);
    watch.normal = ReadArea(window.MainSurface(), button);
    if (watch.hot == watch.normal) Fail("hover: the install button's hot look is not told from its normal look");
    SetFramePresentedHook(WatchHover);

    constexpr UINT kPeriod = 5;                      // ms, as an image button's fade on entering
    constexpr int kStep = 5 * 255 / 100;             // alpha a tick
    constexpr int kLevels = (255 + kStep - 1) / kStep;  // ticks to the whole look
    BareWindow bare;
    ::BitBlt(bare.Frame().Dc(), 0, 0, kWidth, kHeight, window.MainSurface().Dc(), 0, 0, SRCCOPY);
    bare.Push();
    const Looks looks(window.MainSurface(), button, watch.normal, watch.hot);

    Pairs begun, whole, cpu(CpuClockTick()), busy;
    std::vector<double> nearer, levels;
    struct Side {
        double begun = 0, whole = 0, cpu = 0, busy = 0;
    } program, floor;
    const auto enter = [&](int) {
        watch.changedAt.reset();
        watch.hotAt.reset();
        watch.wholeAt.reset();
        watch.levels.clear();
        watch.active = true;
        const double cpuStart = ProcessCpu(), busyStart = TickBusy();
        const double start = Now();
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, inside);
        const double handled = Now() - start;
        if (!PumpUntil([&] { return watch.wholeAt.has_value(); }, 2000))
            Fail("hover: the install button's fade never reached its hot look");
        program = {*watch.changedAt - start, *watch.wholeAt - start, ProcessCpu() - cpuStart,
                   handled + TickBusy() - busyStart};
        nearer.push_back(*watch.hotAt - start);
        levels.push_back(static_cast<double>(watch.levels.size()));
        watch.active = false;
        settle(outside);
        return program.begun;
    };
    const auto bareFade = [&](int) {
        const double cpuStart = ProcessCpu();
        const double start = Now();
        double work = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, kPeriod, nullptr);
        if (!timer) Fail("the hover floor could not start a timer");
        for (int tick = 1; tick <= kLevels;) {
            MSG message;
            if (::GetMessageW(&message, nullptr, 0, 0) <= 0) Fail("the hover floor lost its message loop");
            if (message.message != WM_TIMER || message.hwnd || message.wParam != timer) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
                continue;
            }
            const double tickStart = Now();
            BlendAndPush(bare, looks, button, std::min(255, tick * kStep));
            work += Now() - tickStart;
            if (tick == 1) floor.begun = Now() - start;
            ++tick;
        }
        ::KillTimer(nullptr, timer);
        floor.whole = Now() - start;
        floor.cpu = ProcessCpu() - cpuStart;
        floor.busy = work;
        return floor.begun;
    };
    Pairs ignored;
    Alternate(ignored, kPairs, enter, bareFade, [&](int run) {
        if (run < 0) return;
        begun.Add(program.begun, floor.begun);
        whole.Add(program.whole, floor.whole);
        cpu.Add(program.cpu, floor.cpu);
        busy.Add(program.busy, floor.busy);
    });
    SetFramePresentedHook(nullptr);
    Report({"hover", "ms", "a 5 ms timer's first tick, the button's looks blended, only the button pushed", 2.0, &begun});
    Report({"hover-whole", "ms", "the same timer's 22 ticks, each blending and pushing the button", 1.3, &whole});
    Report({"hover-cpu", "ms", "the floor's CPU time up to the hot look whole", 1.3, &cpu});
    Report({"hover-busy", "ms", "time in the floor's ticks up to the hot look whole", 1.3, &busy});
    ReportCount("hover-frames", levels, kLevels, "the hot look's fade levels presented");
    std::printf("  hover: the frame nearer the hot look than the normal came after a median %.1f ms\n", Median(nearer));
}

}  // namespace

void BenchPainting() {
    SetupPages pages;
    setup::SetupState& s = pages.State();
    SkinWindow& window = s.setupWindow;
    BareWindow bare;
    ::BitBlt(bare.Frame().Dc(), 0, 0, kWidth, kHeight, window.MainSurface().Dc(), 0, 0, SRCCOPY);

    const auto timeRepaint = [&](const char* name) {
        if (!PumpUntil([&] { return pages.ControlsDrawn(); }, 5000)) Fail(std::string(name) + ": controls still fading");
        Pairs pairs;
        Alternate(
            pairs, kPairs, [&](int) { return TimeOnce([&] { window.RepaintAndRefresh(); }); },
            [&](int) { return TimeOnce([&] { bare.Push(); }); });
        Report({name, "ms", "one UpdateLayeredWindow of 600 x 392", 3.0, &pairs});
    };
    timeRepaint("repaint");

    // A fade frame of the install button: blending its old and new looks,
    // composing it onto the window's surface and pushing it, against the
    // same blend and a push of the button's part on bare calls.
    ImageButton& install = s.buttons[1];
    const Rect part = install.GetRect();
    const Pixels look = ReadArea(window.MainSurface(), part);
    const Looks looks(window.MainSurface(), part, look, look);
    Pairs fade;
    Alternate(
        fade, kPairs,
        [&](int) {
            install.BeginFade(5, 5);
            if (install.FadeAlpha() != 0) Fail("the install button did not start a fade");
            const double time = TimeOnce([&] { install.HandleEvent(kEventTimer, kFadeTimerKey, 5); });
            if (install.FadeAlpha() == 0) Fail("the fade did not advance");
            return time;
        },
        [&](int) { return TimeOnce([&] { BlendAndPush(bare, looks, part, 12); }); },
        [&](int) {
            if (!PumpUntil([&] { return !install.IsFading(); }, 2000)) Fail("fade-frame: the fade did not end");
        });
    Report({"fade-frame", "ms", "the button's looks blended at one alpha, only its part pushed", 1.5, &fade});

    BenchHover(pages, install);

    pages.App().OnSetupClick(window.GetHandle(), install.Id(), 3);
    if (!PumpUntil([&] { return pages.SelectionComplete(); }, 5000)) Fail("the selection page did not come");
    timeRepaint("repaint-selection");
}

}  // namespace lirvo::bench
