#pragma once
// The GDI+ flat API and owners for its objects. Each owner disposes of its
// object with the matching GDI+ call; code outside never calls them itself.
//
// GDI+ is not one of the libraries Windows always takes from System32, so
// the programs do not import it: a gdiplus.dll beside setup.exe would be
// loaded in its place, with administrator rights. Each function below is
// resolved from the system's own copy the first time it is called, under
// its own name and with its own signature, so that callers write
// gdip::GdipFlush(...) as they would with the import library. A function
// used for the first time is added to the list.

#include <windows.h>
#include <objidl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace lirvo {

namespace gdip {

#define LIRVO_GDIPLUS_FUNCTIONS(X) \
    X(GdipAddPathArc) \
    X(GdipAddPathArcI) \
    X(GdipAddPathLineI) \
    X(GdipAddPathRectangle) \
    X(GdipBitmapGetPixel) \
    X(GdipBitmapLockBits) \
    X(GdipBitmapSetPixel) \
    X(GdipBitmapUnlockBits) \
    X(GdipCloneImage) \
    X(GdipCloneStringFormat) \
    X(GdipClosePathFigure) \
    X(GdipCreateBitmapFromHICON) \
    X(GdipCreateBitmapFromScan0) \
    X(GdipCreateBitmapFromStream) \
    X(GdipCreateFont) \
    X(GdipCreateFontFamilyFromName) \
    X(GdipCreateFromHDC) \
    X(GdipCreateFromHWND) \
    X(GdipCreateImageAttributes) \
    X(GdipCreateLineBrushFromRect) \
    X(GdipCreateLineBrushI) \
    X(GdipCreateMatrix) \
    X(GdipCreatePath) \
    X(GdipCreatePen1) \
    X(GdipCreateRegion) \
    X(GdipCreateSolidFill) \
    X(GdipCreateStringFormat) \
    X(GdipDeleteBrush) \
    X(GdipDeleteFont) \
    X(GdipDeleteFontFamily) \
    X(GdipDeleteGraphics) \
    X(GdipDeleteMatrix) \
    X(GdipDeletePath) \
    X(GdipDeletePen) \
    X(GdipDeleteRegion) \
    X(GdipDeleteStringFormat) \
    X(GdipDisposeImage) \
    X(GdipDisposeImageAttributes) \
    X(GdipDrawEllipse) \
    X(GdipDrawImageRect) \
    X(GdipDrawImageRectI) \
    X(GdipDrawImageRectRectI) \
    X(GdipDrawLine) \
    X(GdipDrawPath) \
    X(GdipDrawPolygon) \
    X(GdipDrawRectangle) \
    X(GdipDrawRectangleI) \
    X(GdipDrawString) \
    X(GdipFillEllipse) \
    X(GdipFillPath) \
    X(GdipFillPolygon) \
    X(GdipFillRectangle) \
    X(GdipFillRectangleI) \
    X(GdipFlush) \
    X(GdipGetFamily) \
    X(GdipGetFamilyName) \
    X(GdipGetFontHeight) \
    X(GdipGetFontStyle) \
    X(GdipGetGenericFontFamilySansSerif) \
    X(GdipGetImageGraphicsContext) \
    X(GdipGetImageHeight) \
    X(GdipGetImagePixelFormat) \
    X(GdipGetImageWidth) \
    X(GdipGetPixelOffsetMode) \
    X(GdipGetRegionBounds) \
    X(GdipGetSmoothingMode) \
    X(GdipGetStringFormatAlign) \
    X(GdipGetStringFormatFlags) \
    X(GdipGetStringFormatHotkeyPrefix) \
    X(GdipGetStringFormatLineAlign) \
    X(GdipGetStringFormatTrimming) \
    X(GdipGetTextRenderingHint) \
    X(GdipGetWorldTransform) \
    X(GdipGraphicsClear) \
    X(GdipIsMatrixIdentity) \
    X(GdipMeasureCharacterRanges) \
    X(GdipMeasureString) \
    X(GdipResetClip) \
    X(GdipSaveImageToFile) \
    X(GdipSaveImageToStream) \
    X(GdipSetClipRect) \
    X(GdipSetClipRectI) \
    X(GdipSetCompositingQuality) \
    X(GdipSetImageAttributesColorMatrix) \
    X(GdipSetInterpolationMode) \
    X(GdipSetPixelOffsetMode) \
    X(GdipSetSmoothingMode) \
    X(GdipSetStringFormatAlign) \
    X(GdipSetStringFormatFlags) \
    X(GdipSetStringFormatHotkeyPrefix) \
    X(GdipSetStringFormatLineAlign) \
    X(GdipSetStringFormatMeasurableCharacterRanges) \
    X(GdipSetStringFormatTrimming) \
    X(GdipSetTextRenderingHint) \
    X(GdipStringFormatGetGenericTypographic) \
    X(GdipTranslateWorldTransform)

// Every function is one entry of a table: its position in the list names it,
// and one resolver looks it up by that position the first time it is
// called. Each caller's code is then a call to that resolver and a call
// through the address it gives, however many functions the list holds.
enum class Entry : std::uint8_t {
#define LIRVO_GDIPLUS_ENTRY(name) name,
    GdiplusStartup,
    GdiplusShutdown,
    LIRVO_GDIPLUS_FUNCTIONS(LIRVO_GDIPLUS_ENTRY)
#undef LIRVO_GDIPLUS_ENTRY
};

// The address of the entry's function in the system's gdiplus.dll, resolved
// on its first use; does not return when it cannot be found.
FARPROC Address(Entry entry);

// The declarations of GDI+'s own header give each function's type; naming
// them only inside decltype does not import them.
#define LIRVO_GDIPLUS_FORWARD_FROM(space, name)                                            \
    template <typename... Args>                                                            \
    decltype(auto) name(Args&&... args) {                                                  \
        const auto function = reinterpret_cast<decltype(&space::name)>(                    \
            reinterpret_cast<void (*)()>(Address(Entry::name)));                           \
        return function(std::forward<Args>(args)...);                                      \
    }
#define LIRVO_GDIPLUS_FORWARD(name) LIRVO_GDIPLUS_FORWARD_FROM(Gdiplus::DllExports, name)
LIRVO_GDIPLUS_FORWARD_FROM(Gdiplus, GdiplusStartup)
LIRVO_GDIPLUS_FORWARD_FROM(Gdiplus, GdiplusShutdown)
LIRVO_GDIPLUS_FUNCTIONS(LIRVO_GDIPLUS_FORWARD)
#undef LIRVO_GDIPLUS_FORWARD
#undef LIRVO_GDIPLUS_FORWARD_FROM

}  // namespace gdip

struct GdipImageDeleter {
    void operator()(Gdiplus::GpImage* image) const { gdip::GdipDisposeImage(image); }
};
struct GdipGraphicsDeleter {
    void operator()(Gdiplus::GpGraphics* graphics) const { gdip::GdipDeleteGraphics(graphics); }
};

using GdipBitmap = std::unique_ptr<Gdiplus::GpBitmap, GdipImageDeleter>;
using GdipGraphics = std::unique_ptr<Gdiplus::GpGraphics, GdipGraphicsDeleter>;

// One GDI+ session: started on construction, shut down on destruction. The
// toolkit's start-up owns the program's session; tests own their own.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool Started() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

}  // namespace lirvo
