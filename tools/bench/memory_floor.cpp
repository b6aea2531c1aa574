// The floor of the memory figure: what the setup program's design costs in
// memory before it does anything of its own. It starts GDI+ as the program
// does, then shows a layered 600 x 392 window growing out of its centre in
// the setup window's zoom steps, with a button-sized part of its picture
// fading in over 51 ticks meanwhile, and then its whole frame; it notes its
// start-up trace as the start-up floor does ("entry", "first-frame",
// "first-page"). Told WM_APP then, it opens the system's folder dialog as
// the setup program does when its user picks another folder, so that the
// dialog's cost, the system's and not the program's, is counted in the
// design too. It takes no arguments.

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include <shlobj.h>

#include "platform/com_apartment.h"
#include "runtime/startup_trace.h"
#include "skin/core/gdiplus_api.h"
#include "tools/bench/layered_floor.h"

namespace {

namespace bench = lirvo::bench;
namespace runtime = lirvo::runtime;
using bench::FloorPicture;
using bench::kFloorHeight;
using bench::kFloorWidth;

constexpr UINT kZoomPeriod = 1;  // ms, as the setup window asks for
constexpr UINT_PTR kZoomTimer = 1;
constexpr int kPartLeft = kFloorWidth / 2 - 100, kPartTop = kFloorHeight - 100, kPartWidth = 200, kPartHeight = 56;
constexpr UINT kFadePeriod = 2;  // ms
constexpr UINT_PTR kFadeTimer = 2;
constexpr int kFadeStep = 5;

// The window and its pictures: the page without the part, the part, the
// whole frame with the part at its opacity, and one step of the zoom.
class MemoryFloor {
public:
    explicit MemoryFloor(HINSTANCE instance) : window_(instance) {
        // Opaque shades, drawn as the setup program decodes and draws its
        // page before it shows the window.
        for (int y = 0; y < kFloorHeight; ++y) {
            std::uint32_t* row = background_.Row(y);
            for (int x = 0; x < kFloorWidth; ++x)
                row[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kFloorWidth) << 16 |
                         static_cast<std::uint32_t>(y * 255 / kFloorHeight) << 8 | 0xC0;
        }
        // An opaque button face with a lighter upper half.
        for (int y = 0; y < kPartHeight; ++y)
            std::fill_n(part_.Row(y), kPartWidth, y < kPartHeight / 2 ? 0xFF3CA0F0u : 0xFF1E78D2u);
        ::BitBlt(frame_.Dc(), 0, 0, kFloorWidth, kFloorHeight, background_.Dc(), 0, 0, SRCCOPY);
        ::SetStretchBltMode(step_.Dc(), COLORONCOLOR);
    }

    bool Ready() const { return window_.Handle() && background_ && part_ && frame_ && step_; }
    HWND Window() const { return window_.Handle(); }

    void Show() {
        ::ShowWindow(window_.Handle(), SW_SHOWNA);
        ZoomStep();
        ::SetTimer(window_.Handle(), kZoomTimer, kZoomPeriod, nullptr);
        ::SetTimer(window_.Handle(), kFadeTimer, kFadePeriod, nullptr);
    }

    void OnTimer(UINT_PTR timer) {
        if (timer == kZoomTimer && ZoomStep()) {
            ::KillTimer(window_.Handle(), kZoomTimer);
            zoomed_ = true;
            CompleteOnceWhole();
        } else if (timer == kFadeTimer) {
            FadeTick();
        }
    }

    // The setup program's folder dialog: in a COM apartment, with its
    // flags. Whatever is chosen is let go.
    void OpenFolderDialog() {
        const lirvo::ComApartment com;
        BROWSEINFOW info{};
        info.hwndOwner = window_.Handle();
        info.lpszTitle = L"选择安装目录";
        info.ulFlags = BIF_EDITBOX;
        if (PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info)) ::CoTaskMemFree(chosen);
    }

private:
    // One step: a tenth more of each side, the frame shrunk into it, at an
    // opacity that grows with the height. True once the window is whole.
    bool ZoomStep() {
        zoomWidth_ = std::min(zoomWidth_ + kFloorWidth / 10, kFloorWidth);
        zoomHeight_ = std::min(zoomHeight_ + kFloorHeight / 10, kFloorHeight);
        ::StretchBlt(step_.Dc(), 0, 0, zoomWidth_, zoomHeight_, frame_.Dc(), 0, 0, kFloorWidth, kFloorHeight,
                     SRCCOPY);
        if (Push(step_.Dc(), zoomWidth_, zoomHeight_, static_cast<BYTE>(255 * zoomHeight_ / kFloorHeight)))
            runtime::FinishStartupTrace();
        return zoomWidth_ >= kFloorWidth && zoomHeight_ >= kFloorHeight;
    }

    void FadeTick() {
        partAlpha_ = std::min(partAlpha_ + kFadeStep, 255);
        ::BitBlt(frame_.Dc(), kPartLeft, kPartTop, kPartWidth, kPartHeight, background_.Dc(), kPartLeft, kPartTop,
                 SRCCOPY);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(partAlpha_), AC_SRC_ALPHA};
        ::GdiAlphaBlend(frame_.Dc(), kPartLeft, kPartTop, kPartWidth, kPartHeight, part_.Dc(), 0, 0, kPartWidth,
                        kPartHeight, blend);
        if (partAlpha_ == 255) {
            ::KillTimer(window_.Handle(), kFadeTimer);
            faded_ = true;
            CompleteOnceWhole();
        } else if (zoomed_) {
            Push(frame_.Dc(), kFloorWidth, kFloorHeight, 255);
        }
    }

    void CompleteOnceWhole() {
        if (zoomed_ && faded_ && Push(frame_.Dc(), kFloorWidth, kFloorHeight, 255)) runtime::CompleteStartupTrace();
    }

    bool Push(HDC source, int width, int height, BYTE alpha) {
        POINT place = bench::ZoomStepPlace(width, height), origin{0, 0};
        SIZE size{width, height};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        return ::UpdateLayeredWindow(window_.Handle(), nullptr, &place, &size, source, &origin, 0, &blend,
                                     ULW_ALPHA) != FALSE;
    }

    bench::FloorWindow window_;
    FloorPicture background_{kFloorWidth, kFloorHeight};
    FloorPicture part_{kPartWidth, kPartHeight};
    FloorPicture frame_{kFloorWidth, kFloorHeight};
    FloorPicture step_{kFloorWidth, kFloorHeight};
    int zoomWidth_ = 0, zoomHeight_ = 0;
    int partAlpha_ = 0;
    bool zoomed_ = false, faded_ = false;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    runtime::MarkStartupStep("entry");
    const lirvo::GdiplusSession gdiplus;
    MemoryFloor floor(instance);
    if (!gdiplus.Started() || !floor.Ready()) return 1;
    floor.Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == floor.Window() && message.message == WM_TIMER) {
            floor.OnTimer(message.wParam);
            continue;
        }
        if (message.hwnd == floor.Window() && message.message == WM_APP) {
            floor.OpenFolderDialog();
            continue;
        }
        ::DispatchMessageW(&message);
    }
    return 0;
}
