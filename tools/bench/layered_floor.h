#pragma once
// What the benchmark's floors are built of, with user32 and gdi32 alone:
// the bare layered window of the setup window's kind and size, and the
// 32-bit pictures its frames are composed in. Each owns its handles and lets
// them go when it goes; neither draws anything of its own.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace lirvo::bench {

inline constexpr int kFloorWidth = 600, kFloorHeight = 392;
// Where the window stands once whole; the zoom grows it out of its centre.
inline constexpr POINT kFloorPlace{340, 316};
// The class the benchmark finds a floor's window by.
inline constexpr wchar_t kFloorWindowClass[] = L"LirvoBenchFloor";

// A top-down 32-bit DIB section selected into a memory DC of its own. Its
// pixels are premultiplied ARGB, as a layered window takes them; a new
// picture is transparent black.
class FloorPicture {
public:
    FloorPicture(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        dc_ = ::CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (!dc_ || !bitmap_) return;
        previous_ = ::SelectObject(dc_, bitmap_);
        pixels_ = static_cast<std::uint32_t*>(pixels);
    }
    ~FloorPicture() {
        if (previous_) ::SelectObject(dc_, previous_);
        if (bitmap_) ::DeleteObject(bitmap_);
        if (dc_) ::DeleteDC(dc_);
    }
    FloorPicture(const FloorPicture&) = delete;
    FloorPicture& operator=(const FloorPicture&) = delete;

    explicit operator bool() const { return pixels_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
};

// The setup window's kind of window, not yet shown: a layered popup with a
// system menu and a minimise box, which the system gives a taskbar button
// and an icon once it is shown. Its class sends every message to the
// default procedure; the floor's loop handles its timers itself.
class FloorWindow {
public:
    explicit FloorWindow(HINSTANCE instance) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kFloorWindowClass;
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(WS_EX_LAYERED, kFloorWindowClass, L"LirvoPDF floor window",
                                    WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, kFloorPlace.x, kFloorPlace.y, kFloorWidth,
                                    kFloorHeight, nullptr, nullptr, instance, nullptr);
    }
    ~FloorWindow() {
        if (window_) ::DestroyWindow(window_);
    }
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Where a zoom step of this size stands: centred on the whole window.
inline POINT ZoomStepPlace(int width, int height) {
    return {kFloorPlace.x + kFloorWidth / 2 - width / 2, kFloorPlace.y + kFloorHeight / 2 - height / 2};
}

}  // namespace lirvo::bench
