// The floor of the start-up figures: a bare program that does the setup
// window's visible start with user32 and gdi32 alone. It shows a layered
// 600 x 392 window growing out of its centre in the same steps, on the same
// timer period, as the setup window's zoom (the first step put up as the
// window is shown), then its whole frame. Meanwhile a button-sized part of
// the picture fades in the way the welcome page's install button does, in
// the same 51 steps of its own 2 ms timer, each step composed and, once the
// zoom is over, pushed. It notes when the first step is on screen, and when
// the whole frame with the part fully in is, the way the setup program does.
// With the argument "gdiplus" it starts GDI+ first: what the setup program's
// design costs in memory before it does anything of its own. Told WM_APP
// then, it opens the system's folder dialog as the setup program does when
// its user picks another folder, so that the dialog's cost, the system's
// and not the program's, is counted in the design too.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include <shlobj.h>

#include "runtime/startup_trace.h"
#include "skin/core/gdiplus_api.h"

namespace {

constexpr int kWidth = 600, kHeight = 392;
constexpr UINT kZoomPeriod = 1;  // ms, as the setup window asks for
constexpr UINT_PTR kZoomTimer = 1;
// The install button's place and fade: Create fades it in with an interval
// of 2 ms and a step of 2, 5 more alpha a tick.
constexpr int kPartLeft = kWidth / 2 - 100, kPartTop = kHeight - 100, kPartWidth = 200, kPartHeight = 56;
constexpr UINT kFadePeriod = 2;  // ms
constexpr UINT_PTR kFadeTimer = 2;
constexpr int kFadeStep = 5;

struct Zoom {
    HWND window = nullptr;
    HDC background = nullptr;  // the page without the part
    HDC part = nullptr;        // what fades in
    HDC picture = nullptr;     // the whole frame: the background with the part at its opacity
    HDC work = nullptr;        // one step of the zoom
    int width = 0, height = 0;
    int partAlpha = 0;
    bool zoomed = false, faded = false;
};

bool Push(const Zoom& zoom, HDC source, int width, int height, int alpha) {
    POINT position{340 + kWidth / 2 - width / 2, 316 + kHeight / 2 - height / 2}, origin{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(zoom.window, nullptr, &position, &size, source, &origin, 0, &blend, ULW_ALPHA) !=
           FALSE;
}

// One step: a tenth more of each side, the picture shrunk into it, at an
// opacity that grows with the height. True once the window is whole.
bool Step(Zoom& zoom) {
    zoom.width = std::min(zoom.width + kWidth / 10, kWidth);
    zoom.height = std::min(zoom.height + kHeight / 10, kHeight);
    ::SetStretchBltMode(zoom.work, COLORONCOLOR);
    ::StretchBlt(zoom.work, 0, 0, zoom.width, zoom.height, zoom.picture, 0, 0, kWidth, kHeight, SRCCOPY);
    const bool shown = Push(zoom, zoom.work, zoom.width, zoom.height, 255 * zoom.height / kHeight);
    if (shown) lirvo::runtime::FinishStartupTrace();
    return zoom.width >= kWidth && zoom.height >= kHeight;
}

// The frame at the part's present opacity.
void Compose(Zoom& zoom) {
    ::BitBlt(zoom.picture, kPartLeft, kPartTop, kPartWidth, kPartHeight, zoom.background, kPartLeft, kPartTop, SRCCOPY);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(zoom.partAlpha), AC_SRC_ALPHA};
    ::GdiAlphaBlend(zoom.picture, kPartLeft, kPartTop, kPartWidth, kPartHeight, zoom.part, 0, 0, kPartWidth,
                    kPartHeight, blend);
}

HDC NewPicture(HDC screen, std::uint32_t** bits, int width = kWidth, int height = kHeight) {
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bitmapInfo{};
    bitmapInfo.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* pixels = nullptr;
    ::SelectObject(dc, ::CreateDIBSection(dc, &bitmapInfo, DIB_RGB_COLORS, &pixels, nullptr, 0));
    *bits = static_cast<std::uint32_t*>(pixels);
    return dc;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    lirvo::runtime::MarkStartupStep("entry");
    std::optional<lirvo::GdiplusSession> gdiplus;
    if (commandLine && std::strstr(commandLine, "gdiplus")) gdiplus.emplace();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"LirvoBenchFloor";
    ::RegisterClassW(&windowClass);
    Zoom zoom;
    // The setup window's kind of window: one with a system menu and a
    // minimise box, which the system gives a taskbar button and an icon
    // when it is shown.
    zoom.window = ::CreateWindowExW(WS_EX_LAYERED, windowClass.lpszClassName, L"LirvoPDF floor window",
                                    WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 340, 316, kWidth, kHeight, nullptr, nullptr,
                                    instance, nullptr);
    HDC screen = ::GetDC(nullptr);
    // Its own picture: opaque shades, drawn here as the setup program
    // decodes and draws its page before it shows the window.
    std::uint32_t* bits = nullptr;
    zoom.background = NewPicture(screen, &bits);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bits[y * kWidth + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 |
                                   static_cast<std::uint32_t>(y * 255 / kHeight) << 8 | 0xC0;
    // The part: an opaque button face with a lighter upper half.
    zoom.part = NewPicture(screen, &bits, kPartWidth, kPartHeight);
    for (int i = 0; i < kPartWidth * kPartHeight; ++i) bits[i] = i < kPartWidth * kPartHeight / 2 ? 0xFF3CA0F0u : 0xFF1E78D2u;
    zoom.picture = NewPicture(screen, &bits);
    ::BitBlt(zoom.picture, 0, 0, kWidth, kHeight, zoom.background, 0, 0, SRCCOPY);
    zoom.work = NewPicture(screen, &bits);
    ::ShowWindow(zoom.window, SW_SHOWNA);
    Step(zoom);
    ::SetTimer(zoom.window, kZoomTimer, kZoomPeriod, nullptr);
    ::SetTimer(zoom.window, kFadeTimer, kFadePeriod, nullptr);
    const auto complete = [&zoom] {
        if (zoom.zoomed && zoom.faded && Push(zoom, zoom.picture, kWidth, kHeight, 255))
            lirvo::runtime::CompleteStartupTrace();
    };
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == zoom.window && message.wParam == kZoomTimer) {
            if (Step(zoom)) {
                ::KillTimer(zoom.window, kZoomTimer);
                zoom.zoomed = true;
                complete();
            }
            continue;
        }
        if (message.message == WM_TIMER && message.hwnd == zoom.window && message.wParam == kFadeTimer) {
            zoom.partAlpha = std::min(zoom.partAlpha + kFadeStep, 255);
            Compose(zoom);
            if (zoom.partAlpha == 255) {
                ::KillTimer(zoom.window, kFadeTimer);
                zoom.faded = true;
                complete();
            } else if (zoom.zoomed) {
                Push(zoom, zoom.picture, kWidth, kHeight, 255);
            }
            continue;
        }
        if (message.message == WM_APP && message.hwnd == zoom.window && gdiplus) {
            // The setup program's folder dialog: in a COM apartment, with
            // its flags. Whatever is chosen is let go.
            const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            BROWSEINFOA info{};
            info.hwndOwner = zoom.window;
            info.lpszTitle = "choose a folder";
            info.ulFlags = BIF_EDITBOX;
            if (PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderA(&info)) ::CoTaskMemFree(chosen);
            if (SUCCEEDED(com)) ::CoUninitialize();
            continue;
        }
        ::DispatchMessageW(&message);
    }
    return 0;
}
