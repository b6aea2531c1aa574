/*
 * Implements the canvas's ownership rules and the calls that do more than forward to GDI. A canvas
 * holds either a borrowed DC (from a window, with window_ set, or from SetHandle, with no window)
 * or a DIB-section surface it created. Every method that takes a new DC calls Release first, so at
 * most one is held, and Release picks how to let go by which of surface_ and window_ is set. The
 * compound copies go through SnapshotOf, which copies the source whole into a new surface that is
 * released when the copy returns. The pen, brush and font queries read the selected objects'
 * descriptions back through GetObjectW.
 */
#include "skin/window/canvas.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/program_text.h"


namespace lirvo {

// Members start empty, so the Release inside the move assignment has nothing to let go.
Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // Lets go of this canvas's own DC or surface before taking the other's, or it would leak;
        // exchange leaves the other empty so its destructor releases nothing.
        Release();
        dc_ = std::exchange(other.dc_, nullptr);
        window_ = std::exchange(other.window_, nullptr);
        surface_ = std::exchange(other.surface_, {});
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Canvas::Release() {
    // An owned surface goes with its DC, and a window DC is given back to its window; a handle
    // from SetHandle has no window and is only forgotten.
    if (surface_.dc) ReleaseDibSection(surface_);
    else if (window_ && dc_) ::ReleaseDC(window_, dc_);
    dc_ = nullptr;
    window_ = nullptr;
    width_ = height_ = 0;
}

bool Canvas::AttachWindowDC(HWND window, bool wholeWindow) {
    Release();
    // GetDC of no window would hand out the screen's DC.
    if (!window || !::IsWindow(window)) return false;
    dc_ = wholeWindow ? ::GetWindowDC(window) : ::GetDC(window);
    // window_ is set only when a DC came back, so Release never calls ReleaseDC for a null DC.
    // Width and height stay 0 for a window DC.
    window_ = dc_ ? window : nullptr;
    return dc_ != nullptr;
}

void Canvas::SetHandle(HDC dc) {
    // The handle is borrowed with no window, so Release never frees it.
    Release();
    dc_ = dc;
}

SIZE Canvas::TextExtentA(std::string_view text) const { return TextExtentW(WideFromProgramText(text)); }

bool Canvas::TextOutA(int x, int y, std::string_view text) { return TextOutW(x, y, WideFromProgramText(text)); }

SIZE Canvas::TextExtentW(std::wstring_view text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

bool Canvas::TransparentBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                            int sourceWidth, int sourceHeight, UINT transparent) {
    return ::GdiTransparentBlt(dc_, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                               transparent) != FALSE;
}

bool Canvas::AlphaBlend(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, std::uint8_t constantAlpha, bool perPixelAlpha) {
    // Constant alpha 255 leaves the source as it is and 128 about halves it; AC_SRC_ALPHA also
    // weighs each pixel by its own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(perPixelAlpha ? AC_SRC_ALPHA : 0)};
    return ::GdiAlphaBlend(dc_, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend) != FALSE;
}

bool Canvas::CreateSurface(int width, int height) {
    Release();
    surface_ = CreateDibSection(width, height);
    // On failure the canvas stays empty, Release having run already.
    if (!surface_.dc) return false;
    dc_ = surface_.dc;
    width_ = width;
    height_ = height;
    return true;
}

Canvas Canvas::SnapshotOf(const Canvas& source, int width, int height) const {
    Canvas temporary;
    // width and height only decide whether to copy; the snapshot always takes the source's own
    // size and all of it.
    if (!dc_ || !source.dc_ || width <= 0 || height <= 0) return temporary;
    // A failed surface leaves temporary without a DC, which the callers turn into false.
    if (temporary.CreateSurfaceLike(source)) temporary.BitBlt(0, 0, source.width_, source.height_, source, 0, 0);
    return temporary;
}

bool Canvas::CopyThroughSurface(const Canvas& source) {
    // The snapshot is a separate surface, so copying a canvas onto itself reads no pixel that this
    // copy has already written.
    const Canvas temporary = SnapshotOf(source, source.width_, source.height_);
    return temporary.dc_ && BitBlt(0, 0, source.width_, source.height_, temporary, 0, 0);
}

bool Canvas::CopyThroughSurfaceStretched(const Canvas& source, int x, int y, int width, int height, DWORD rop) {
    const Canvas temporary = SnapshotOf(source, width, height);
    // The whole snapshot, at the source's size, is scaled into the target rectangle; e.g. a 100 x
    // 50 source drawn into 200 x 100 doubles both sides.
    return temporary.dc_ && StretchBlt(x, y, width, height, temporary, 0, 0, temporary.width_, temporary.height_, rop);
}

bool Canvas::CopyThroughSurfaceTransparent(const Canvas& source, int x, int y, int width, int height,
                                           UINT transparent) {
    const Canvas temporary = SnapshotOf(source, width, height);
    return temporary.dc_ &&
           TransparentBlt(x, y, width, height, temporary, 0, 0, temporary.width_, temporary.height_, transparent);
}

bool Canvas::CopyThroughSurfaceBlended(const Canvas& source, int x, int y, int width, int height,
                                       std::uint8_t constantAlpha, bool perPixelAlpha) {
    const Canvas temporary = SnapshotOf(source, width, height);
    return temporary.dc_ && AlphaBlend(x, y, width, height, temporary.dc_, 0, 0, temporary.width_, temporary.height_,
                                       constantAlpha, perPixelAlpha);
}

int Canvas::GetCurrentObject(UINT type, void* buffer, int size) const {
    const HGDIOBJ object = dc_ ? ::GetCurrentObject(dc_, type) : nullptr;
    // A negative size, no DC or no selected object gives 0.
    if (!object || size < 0) return 0;
    // With no buffer the size passed is 0, so GetObjectW returns how many bytes the description
    // needs.
    return ::GetObjectW(object, buffer ? size : 0, buffer);
}

std::optional<LOGPEN> Canvas::CurrentPen() const {
    const int size = GetCurrentObject(OBJ_PEN, nullptr, 0);
    LOGPEN pen{};
    // A size of exactly LOGPEN is a plain pen; any other size is read as an extended pen.
    if (size == static_cast<int>(sizeof(pen))) {
        if (GetCurrentObject(OBJ_PEN, &pen, sizeof(pen)) != size) return std::nullopt;
        return pen;
    }
    // An extended pen: its description ends in a style array of its own length.
    if (size < static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry))) return std::nullopt;
    // Sized by what GetObjectW reported, since the style array makes an extended pen's description
    // longer than EXTLOGPEN.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (GetCurrentObject(OBJ_PEN, bytes.data(), size) != size) return std::nullopt;
    const auto* extended = reinterpret_cast<const EXTLOGPEN*>(bytes.data());
    pen.lopnStyle = extended->elpPenStyle;
    // Only the x of the width is set; y stays 0.
    pen.lopnWidth.x = static_cast<LONG>(extended->elpWidth);
    pen.lopnColor = extended->elpColor;
    return pen;
}

std::optional<LOGBRUSH> Canvas::CurrentBrush() const {
    LOGBRUSH brush{};
    // Any other byte count, including 0 with nothing selected, gives no brush.
    if (GetCurrentObject(OBJ_BRUSH, &brush, sizeof(brush)) != static_cast<int>(sizeof(brush))) return std::nullopt;
    return brush;
}

std::optional<LOGFONTW> Canvas::CurrentFont() const {
    LOGFONTW font{};
    if (GetCurrentObject(OBJ_FONT, &font, sizeof(font)) != static_cast<int>(sizeof(font))) return std::nullopt;
    return font;
}

RECT Canvas::GetWindowRect() const {
    RECT rect{};
    // A window DC gives the window's rectangle in screen coordinates; otherwise it is the surface
    // size at the origin, all zero for a handle from SetHandle.
    if (window_) ::GetWindowRect(window_, &rect);
    else rect = {0, 0, width_, height_};
    return rect;
}

}  // namespace lirvo
