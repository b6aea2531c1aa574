/*
 * Draws a keyboard focus ring straight into a window's main surface pixels, around the control
 * that FocusIndicatorTarget names, and erases it when the focus moves or goes.
 * PresentFocusIndicator keeps the rectangle last drawn for each window. When the wanted ring
 * differs, EraseRing restores that band from the window's background DC and has each shown control
 * under it repaint, clipped to the band. DrawRing then chooses between a dark and a light colour
 * from pixels sampled just outside and just inside the ring. The caller gets back the rectangle
 * that changed.
 */
#include "skin/window/focus_indicator.h"

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "skin/core/contrast.h"
#include "skin/core/host_window_proc.h"
#include "skin/core/keyboard_navigation.h"
#include "skin/core/per_window_state.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"
#include "skin/window/skin_window.h"

namespace lirvo {
namespace {

struct RegionDeleter {
    void operator()(HRGN region) const { ::DeleteObject(region); }
};
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// Grows each side by `by`, or shrinks it for a negative value: {10, 10, 20, 20} by 3 gives {7, 7,
// 26, 26}.
Rect Inflated(const Rect& rect, std::int32_t by) {
    return {rect.left - by, rect.top - by, rect.width + 2 * by, rect.height + 2 * by};
}

// The four sides of a band `width` wide just inside the rectangle.
std::array<Rect, 4> Band(const Rect& outer, std::int32_t width) {
    const std::int32_t right = outer.left + outer.width, bottom = outer.top + outer.height;
    // Top and bottom take the full width and left and right fit between them, so no pixel is in
    // two sides: for {0, 0, 20, 10} and width 2 the left side is {0, 2, 2, 6}.
    return {{{outer.left, outer.top, outer.width, width},
             {outer.left, bottom - width, outer.width, width},
             {outer.left, outer.top + width, width, outer.height - 2 * width},
             {right - width, outer.top + width, width, outer.height - 2 * width}}};
}

struct WindowRing {
    Rect drawn;  // empty: none on the surface
};

PerWindowState<WindowRing>& Rings() {
    static PerWindowState<WindowRing> rings;
    return rings;
}

// Pending GDI+ and GDI drawing is finished first, so that later pixel reads and writes see the
// surface as it shows.
void FlushSurface(const Surface& surface) {
    if (surface.Graphics()) gdip::GdipFlush(surface.Graphics(), Gdiplus::FlushIntentionSync);
    ::GdiFlush();
}

// The colours along a rectangle's edge, every few pixels, as they show.
void SampleEdge(const Surface& surface, const Rect& rect, std::vector<std::uint32_t>& samples) {
    auto sample = [&](std::int32_t x, std::int32_t y) {
        if (x < 0 || y < 0 || x >= surface.Width() || y >= surface.Height()) return;
        const std::uint32_t pixel = surface.PixelAt(x, y);
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0) return;  // nothing of the window there
        // Undoes the alpha scaling: a channel of 64 at alpha 128 gives 64 * 255 / 128 = 127, and
        // any result above 255 is held to 255.
        auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (pixel >> shift & 0xFF) * 255 / alpha); };
        samples.push_back(0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0));
    };
    const std::int32_t right = rect.left + rect.width - 1, bottom = rect.top + rect.height - 1;
    // Takes every third pixel along each edge; points off the surface or fully transparent are
    // skipped, so the samples may be empty.
    for (std::int32_t x = rect.left; x <= right; x += 3) {
        sample(x, rect.top);
        sample(x, bottom);
    }
    for (std::int32_t y = rect.top; y <= bottom; y += 3) {
        sample(rect.left, y);
        sample(right, y);
    }
}

std::uint32_t RingColour(const Surface& surface, const Rect& outer) {
    std::vector<std::uint32_t> around;
    SampleEdge(surface, Inflated(outer, 1), around);
    // This rectangle's edge is the first line of pixels just inside the ring band, over the
    // control's own border.
    SampleEdge(surface, Inflated(outer, -kFocusRingWidth), around);
    return BetterContrasting(kFocusRingDark, kFocusRingLight, around);
}

void DrawRing(Surface& surface, const Rect& outer) {
    FlushSurface(surface);
    const std::uint32_t colour = RingColour(surface, outer);
    // The outer corner pixels stay clear: the ring's corners round off as
    // the toolkit's outlines do.
    const std::int32_t w = kFocusRingWidth;
    const std::int32_t right = outer.left + outer.width, bottom = outer.top + outer.height;
    // Each side starts one pixel in and is two shorter, so the four outer corner pixels are never
    // painted: for outer {10, 10, 20, 20} and width 2, pixel (10, 10) stays as it was.
    surface.FillPixels(outer.left + 1, outer.top, outer.width - 2, w, colour);
    surface.FillPixels(outer.left + 1, bottom - w, outer.width - 2, w, colour);
    surface.FillPixels(outer.left, outer.top + 1, w, outer.height - 2, colour);
    surface.FillPixels(right - w, outer.top + 1, w, outer.height - 2, colour);
}

// Puts back what lies under the ring: the window's frame, then every shown
// control of the window that reaches under it, in painting order, each held
// to the ring so that nothing else is blended twice.
void EraseRing(HWND window, Surface& surface, const Rect& outer) {
    FlushSurface(surface);
    const HDC dc = surface.Dc();
    const auto background = reinterpret_cast<HDC>(GetWindowProperty(window, property::kBackgroundDc));
    // Starts empty and gains each non-empty side of the band; clipping to it keeps the controls'
    // repaints to the ring's pixels.
    UniqueRegion ring(::CreateRectRgn(0, 0, 0, 0));
    for (const Rect& side : Band(outer, kFocusRingWidth)) {
        if (IsEmpty(side)) continue;
        if (background)
            ::BitBlt(dc, side.left, side.top, side.width, side.height, background, side.left, side.top, SRCCOPY);
        UniqueRegion part(::CreateRectRgn(side.left, side.top, side.left + side.width, side.top + side.height));
        ::CombineRgn(ring.get(), ring.get(), part.get(), RGN_OR);
    }
    ::SelectClipRgn(dc, ring.get());
    ObjectRegistry& registry = Toolkit().objectRegistry;
    std::vector<ObjectHandle> under;
    // Indices run from Size down to 1; an empty registry skips the loop.
    for (std::size_t i = registry.Size(); i >= 1; --i) {
        const SkinObject* object = registry.ObjectAt(i);
        if (!object || object->Handle() <= 0 || object->State().hostWindow != window) continue;
        if (IsObjectShown(object->Handle()) && Intersects(object->State().hitRect, outer))
            under.push_back(object->Handle());
    }
    for (ObjectHandle handle : under) SendObjectEvent(handle, kEventPaintOnHost);
    ::GdiFlush();
    ::SelectClipRgn(dc, nullptr);
}

}  // namespace

Rect FocusRingAround(const Rect& control) { return Inflated(control, kFocusRingGap + kFocusRingWidth); }

Rect PresentFocusIndicator(HWND window, Surface& mainSurface) {
    // A nested call made while one is running does nothing and returns an empty rectangle.
    static bool presenting = false;
    if (presenting || !window || !mainSurface) return {};
    presenting = true;
    Rect wanted;
    if (const ObjectHandle target = FocusIndicatorTarget(window))
        if (const SkinObject* object = Toolkit().objectRegistry.Find(target))
            if (!IsEmpty(object->State().hitRect)) wanted = FocusRingAround(object->State().hitRect);

    WindowRing& ring = Rings()[window];
    Rect changed;
    // An unchanged ring is not erased; it is only drawn again below.
    if (!IsEmpty(ring.drawn) && ring.drawn != wanted) {
        EraseRing(window, mainSurface, ring.drawn);
        changed = ring.drawn;
    }
    // Drawn every time: a repaint of the whole window may have covered it.
    if (!IsEmpty(wanted)) {
        DrawRing(mainSurface, wanted);
        changed = Union(changed, wanted);
    }
    ring.drawn = wanted;
    // A window with no ring drops its entry.
    if (IsEmpty(wanted)) Rings().Erase(window);
    presenting = false;
    return changed;
}

}  // namespace lirvo
