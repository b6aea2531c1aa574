// The floor of the start-up figures: a bare program, linked to user32 and
// gdi32 alone, that does the setup window's visible start. It decodes the
// welcome page's picture, the caption buttons the setup window shows and the
// install button with the program's own PNG decoder, composes them into one
// premultiplied 32-bit frame, and shows a layered 600 x 392 window growing
// out of its centre in the same steps, on the same timer period, as the
// setup window's zoom (the first step put up as the window is shown).
// Meanwhile the install button's place fades in as the welcome page's
// install button does, in the same 51 steps of its own 2 ms timer: composed
// at every tick and, once the zoom is over, pushed at every tick the way the
// setup window pushes a control's frame, only the rectangle that changed.
// It notes when the first step is on screen and when the whole frame with
// the button fully in is, the way the setup program does, with the time its
// timer handling took and how many of the fade's levels reached the screen.
// It takes no arguments.

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "resources/builtin_skin_data.h"
#include "resources/setup_data.h"
#include "runtime/startup_trace.h"
#include "skin/core/png_pixels.h"
#include "skin/core/skin_database.h"
#include "tools/bench/layered_floor.h"

namespace {

namespace bench = lirvo::bench;
namespace runtime = lirvo::runtime;
using bench::FloorPicture;
using bench::kFloorHeight;
using bench::kFloorWidth;

constexpr UINT kZoomPeriod = 1;  // ms, as the setup window asks for
constexpr UINT_PTR kZoomTimer = 1;
// The install button's place and fade: Create fades it in with an interval
// of 2 ms and a step of 2, 5 more alpha a tick.
constexpr RECT kButtonPlace{kFloorWidth / 2 - 100, kFloorHeight - 100, kFloorWidth / 2 + 100, kFloorHeight - 44};
constexpr int kButtonWidth = kButtonPlace.right - kButtonPlace.left;
constexpr int kButtonHeight = kButtonPlace.bottom - kButtonPlace.top;
constexpr UINT kFadePeriod = 2;  // ms
constexpr UINT_PTR kFadeTimer = 2;
constexpr int kFadeStep = 5;

// What the setup window's start draws besides its page: the caption's
// buttons of the window's default style, close and then minimise leftwards
// from the top right corner, in their normal look from the toolkit's
// built-in skin; and the install button from the setup program's skin.
constexpr std::string_view kCaptionButtons[] = {"关闭_正常", "最小化_正常"};
constexpr std::string_view kInstallButton = "安装按键";

// A serialised skin database, parsed once, its pictures decoded on demand.
class SkinPictures {
public:
    explicit SkinPictures(std::span<const std::uint8_t> serialised)
        : parsed_(lirvo::ParseSkinDatabase(serialised.data(), serialised.size())) {}

    std::optional<lirvo::PngPixels> Decode(std::string_view name) const {
        if (!parsed_) return std::nullopt;
        for (const lirvo::SkinRecord& record : parsed_->records)
            if (record.name == name) return lirvo::DecodePngPixels(record.data);
        return std::nullopt;
    }

private:
    std::optional<lirvo::ParsedSkinDatabase> parsed_;
};

// One premultiplied pixel over another, as a picture with its own alpha is
// drawn over what lies under it. `argb` is not premultiplied.
std::uint32_t Over(std::uint32_t argb, std::uint32_t under) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255) return argb;
    if (alpha == 0) return under;
    std::uint32_t blended = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const std::uint32_t source = shift == 24 ? 255 : (argb >> shift) & 0xFF;
        const std::uint32_t below = (under >> shift) & 0xFF;
        blended |= ((source * alpha + below * (255 - alpha) + 127) / 255) << shift;
    }
    return blended;
}

// Draws a decoded picture at (left, top) over what the picture holds.
void DrawOver(const lirvo::PngPixels& image, const FloorPicture& to, int left, int top) {
    const int width = std::min(static_cast<int>(image.width), to.Width() - left);
    const int height = std::min(static_cast<int>(image.height), to.Height() - top);
    for (int y = 0; y < height; ++y) {
        const std::span<const std::uint32_t> source = image.Row(static_cast<std::uint32_t>(y));
        std::uint32_t* target = to.Row(top + y) + left;
        for (int x = 0; x < width; ++x) target[x] = Over(source[static_cast<std::size_t>(x)], target[x]);
    }
}

// The floor's window and the pictures its frames come from: the whole
// frame, the page under the button's place, the button itself, and the
// canvas a zoom step is shrunk into.
class StartFloor {
public:
    explicit StartFloor(HINSTANCE instance) : window_(instance) { composed_ = Compose(); }

    bool Ready() const { return window_.Handle() && composed_ && frame_ && under_ && button_ && step_; }
    HWND Window() const { return window_.Handle(); }

    // The window shown with the zoom's first step, and both timers started.
    void Show() {
        ::ShowWindow(window_.Handle(), SW_SHOWNA);
        ZoomStep();
        ::SetTimer(window_.Handle(), kZoomTimer, kZoomPeriod, nullptr);
        ::SetTimer(window_.Handle(), kFadeTimer, kFadePeriod, nullptr);
    }

    void OnTimer(UINT_PTR timer) {
        if (timer == kZoomTimer) ZoomStep();
        else if (timer == kFadeTimer) FadeTick();
    }

private:
    // The page with the caption buttons at their places, as the setup window
    // paints its frame; the button's place as the page has it, for the fade
    // to start from at every tick; and the button.
    bool Compose() {
        const auto page = lirvo::DecodePngPixels(lirvo::WelcomeImage());
        if (!page || !frame_) return false;
        DrawOver(*page, frame_, 0, 0);
        const SkinPictures builtin(lirvo::BuiltinSkinData());
        int right = kFloorWidth;
        for (const std::string_view name : kCaptionButtons) {
            const auto caption = builtin.Decode(name);
            if (!caption) return false;
            right -= static_cast<int>(caption->width);
            DrawOver(*caption, frame_, right, 0);
        }
        ::BitBlt(under_.Dc(), 0, 0, kButtonWidth, kButtonHeight, frame_.Dc(), kButtonPlace.left, kButtonPlace.top,
                 SRCCOPY);
        const auto button = SkinPictures(lirvo::SkinData()).Decode(kInstallButton);
        if (!button || !button_) return false;
        DrawOver(*button, button_, 0, 0);
        ::SetStretchBltMode(step_.Dc(), COLORONCOLOR);
        return true;
    }

    // One step: a tenth more of each side, the frame shrunk into it, at an
    // opacity that grows with the height. The last is the frame itself.
    void ZoomStep() {
        zoomWidth_ = std::min(zoomWidth_ + kFloorWidth / 10, kFloorWidth);
        zoomHeight_ = std::min(zoomHeight_ + kFloorHeight / 10, kFloorHeight);
        const bool whole = zoomWidth_ == kFloorWidth && zoomHeight_ == kFloorHeight;
        bool pushed = false;
        if (whole) {
            pushed = PushWhole(frame_.Dc(), kFloorWidth, kFloorHeight, 255);
        } else {
            ::StretchBlt(step_.Dc(), 0, 0, zoomWidth_, zoomHeight_, frame_.Dc(), 0, 0, kFloorWidth, kFloorHeight,
                         SRCCOPY);
            pushed = PushWhole(step_.Dc(), zoomWidth_, zoomHeight_,
                               static_cast<BYTE>(255 * zoomHeight_ / kFloorHeight));
        }
        if (pushed) {
            runtime::FinishStartupTrace();
            NoteShown();
        }
        if (!whole) return;
        ::KillTimer(window_.Handle(), kZoomTimer);
        zoomed_ = true;
        if (pushed) CompleteOnceWhole();
    }

    // The button's place at the next level: the page under it, the button
    // blended over at that opacity. Pushed only once the zoom is over: until
    // then the zoom's steps show it.
    void FadeTick() {
        fadeAlpha_ = std::min(fadeAlpha_ + kFadeStep, 255);
        ::BitBlt(frame_.Dc(), kButtonPlace.left, kButtonPlace.top, kButtonWidth, kButtonHeight, under_.Dc(), 0, 0,
                 SRCCOPY);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(fadeAlpha_), AC_SRC_ALPHA};
        ::GdiAlphaBlend(frame_.Dc(), kButtonPlace.left, kButtonPlace.top, kButtonWidth, kButtonHeight, button_.Dc(),
                        0, 0, kButtonWidth, kButtonHeight, blend);
        if (fadeAlpha_ == 255) {
            ::KillTimer(window_.Handle(), kFadeTimer);
            faded_ = true;
        }
        if (zoomed_ && PushButtonPlace()) {
            NoteShown();
            CompleteOnceWhole();
        }
    }

    bool PushWhole(HDC source, int width, int height, BYTE alpha) {
        POINT place = bench::ZoomStepPlace(width, height), origin{0, 0};
        SIZE size{width, height};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        return ::UpdateLayeredWindow(window_.Handle(), nullptr, &place, &size, source, &origin, 0, &blend,
                                     ULW_ALPHA) != FALSE;
    }

    // The whole frame named, the system told that only the button's place
    // changed: it copies and shows that much.
    bool PushButtonPlace() {
        const POINT place = bench::kFloorPlace, origin{0, 0};
        const SIZE size{kFloorWidth, kFloorHeight};
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const UPDATELAYEREDWINDOWINFO info{sizeof(info), nullptr, &place,     &size, frame_.Dc(), &origin,
                                           0,            &blend,  ULW_ALPHA, &kButtonPlace};
        return ::UpdateLayeredWindowIndirect(window_.Handle(), &info) != FALSE;
    }

    // A frame reached the screen with the button at its present level.
    void NoteShown() {
        if (fadeAlpha_ > 0) levelsShown_.set(static_cast<std::size_t>(fadeAlpha_));
    }

    void CompleteOnceWhole() {
        if (!zoomed_ || !faded_) return;
        runtime::NoteStartupCount("fade-frames", static_cast<std::int64_t>(levelsShown_.count()));
        runtime::CompleteStartupTrace();
    }

    bench::FloorWindow window_;
    FloorPicture frame_{kFloorWidth, kFloorHeight};
    FloorPicture under_{kButtonWidth, kButtonHeight};
    FloorPicture button_{kButtonWidth, kButtonHeight};
    FloorPicture step_{kFloorWidth, kFloorHeight};
    bool composed_ = false;
    int zoomWidth_ = 0, zoomHeight_ = 0;
    int fadeAlpha_ = 0;
    bool zoomed_ = false, faded_ = false;
    std::bitset<256> levelsShown_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    runtime::MarkStartupStep("entry");
    StartFloor floor(instance);
    if (!floor.Ready()) return 1;
    floor.Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == floor.Window()) {
            const runtime::TimerHandlingSpan span;
            floor.OnTimer(message.wParam);
            continue;
        }
        ::DispatchMessageW(&message);
    }
    return 0;
}
