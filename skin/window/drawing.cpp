/*
 * Draws text, pictures and outlines through the gdip:: wrappers of the GDI+ flat API, and holds
 * the FontRecord that text drawing depends on. A FontRecord builds its string format and brushes
 * when it is constructed, but makes its GDI+ font only on first use, after settling a default
 * family that may not have been known yet. DrawStyledText measures the text when given no
 * rectangle, draws an optional glow from scratch pictures cached on the font, then draws the text
 * over it. Picture drawing takes an optional opacity through a colour matrix, and rectangle
 * outlines use edge fills instead of a pen when the graphics draws whole pixels.
 */
#include "skin/window/drawing.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "skin/core/toolkit.h"
#include "skin/window/surface.h"

namespace lirvo {
namespace {

// Each deleter hands its object to the matching GDI+ dispose call; unique_ptr skips the deleter
// for a null pointer, so a failed creation frees nothing.
struct ImageAttributesDeleter {
    void operator()(Gdiplus::GpImageAttributes* attributes) const { gdip::GdipDisposeImageAttributes(attributes); }
};
using ImageAttributes = std::unique_ptr<Gdiplus::GpImageAttributes, ImageAttributesDeleter>;
struct PenDeleter {
    void operator()(Gdiplus::GpPen* pen) const { gdip::GdipDeletePen(pen); }
};
struct BrushDeleter {
    void operator()(Gdiplus::GpBrush* brush) const { gdip::GdipDeleteBrush(brush); }
};
struct PathDeleter {
    void operator()(Gdiplus::GpPath* path) const { gdip::GdipDeletePath(path); }
};
struct MatrixDeleter {
    void operator()(Gdiplus::GpMatrix* matrix) const { gdip::GdipDeleteMatrix(matrix); }
};

// Identity colour matrix with the alpha scaled to `percent`.
ImageAttributes OpacityAttributes(std::int32_t percent) {
    Gdiplus::GpImageAttributes* raw = nullptr;
    gdip::GdipCreateImageAttributes(&raw);
    ImageAttributes attributes(raw);
    Gdiplus::ColorMatrix matrix{};
    // Ones on the diagonal keep red, green, blue and the homogeneous fifth row unchanged; only the
    // alpha entry is then scaled. E.g. percent 50 makes it 0.5, so a pixel of alpha 200 draws at
    // 100.
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = static_cast<float>(percent) / 100.0f;
    gdip::GdipSetImageAttributesColorMatrix(attributes.get(), Gdiplus::ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                            Gdiplus::ColorMatrixFlagsDefault);
    return attributes;
}

// The GpSolidFill is held as a GpBrush, since GdipDeleteBrush frees any brush; a failed creation
// gives a null pointer.
std::unique_ptr<Gdiplus::GpBrush, BrushDeleter> SolidBrush(Argb colour) {
    Gdiplus::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(colour, &brush);
    return std::unique_ptr<Gdiplus::GpBrush, BrushDeleter>(brush);
}

std::unique_ptr<Gdiplus::GpPen, PenDeleter> Pen(Argb colour, float width) {
    Gdiplus::GpPen* pen = nullptr;
    // The pen's width is given in pixels (UnitPixel).
    gdip::GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen);
    return std::unique_ptr<Gdiplus::GpPen, PenDeleter>(pen);
}

// The first alignment bit of a group that is set, as 0 near, 1 centre, 2 far.
std::optional<int> AlignmentFromBits(std::int32_t style, std::int32_t nearBit) {
    // The group is three adjacent bits from nearBit up. E.g. nearBit 0x10 with 0x20 set in the
    // style gives 1, centre; with none of 0x10, 0x20 or 0x40 set, the caller's default applies.
    for (int alignment = 0; alignment < 3; ++alignment)
        if (style & (nearBit << alignment)) return alignment;
    return std::nullopt;
}

Gdiplus::RectF ToRectF(const Rect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.width),
            static_cast<float>(rect.height)};
}

Gdiplus::RectF MeasureRect(Gdiplus::GpGraphics* graphics, const std::wstring& text, const FontRecord& font) {
    Gdiplus::RectF layout{};
    Gdiplus::RectF bounds{};
    // The zero layout rectangle leaves the string unbounded, so the bounds are its natural size as
    // the format lays it out.
    gdip::GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font.Font(), &layout,
                            font.Format(), &bounds, nullptr, nullptr);
    return bounds;
}

// Counts each scratch picture MakeGlowPicture attempts, failed ones included; GlowPicturesMade
// reports it, which shows how often the glow cache is rebuilt.
std::uint64_t glowPicturesMade = 0;

GdipBitmap MakeGlowPicture(std::int32_t width, std::int32_t height) {
    Gdiplus::GpBitmap* raw = nullptr;
    // Stride 0 and no scan0 let GDI+ allocate and own the pixel memory.
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw);
    ++glowPicturesMade;
    return GdipBitmap(raw);
}

// A graphics on a scratch picture, cleared to transparent as a new picture
// is, so that what an earlier draw left never shows.
GdipGraphics ClearedGraphics(Gdiplus::GpBitmap* picture) {
    Gdiplus::GpGraphics* raw = nullptr;
    gdip::GdipGetImageGraphicsContext(picture, &raw);
    GdipGraphics graphics(raw);
    // Colour 0 is ARGB zero, fully transparent black.
    gdip::GdipGraphicsClear(graphics.get(), 0);
    return graphics;
}

// The glow: the text drawn with the glow brush, shrunk to a third and
// stretched back, which blurs it into a soft halo.
void DrawGlow(Gdiplus::GpGraphics* graphics, const FontRecord& font, const std::wstring& text, const Rect& rect) {
    // An empty rectangle would need zero-sized pictures, so it gets no glow.
    if (rect.width <= 0 || rect.height <= 0) return;
    // E.g. 100 x 20 gives 33 x 6; a rectangle 2 high gets 1 rather than a picture of height 0.
    const std::int32_t smallWidth = std::max(rect.width / 3, 1);
    const std::int32_t smallHeight = std::max(rect.height / 3, 1);
    // The scratch pictures live on the font and are kept while the rectangle keeps its size, so
    // redrawing the same label allocates nothing; any size change makes both again.
    FontRecord::GlowScratch& scratch = font.Scratch();
    if (!scratch.full || !scratch.small || scratch.width != rect.width || scratch.height != rect.height) {
        scratch.full = MakeGlowPicture(rect.width, rect.height);
        scratch.small = MakeGlowPicture(smallWidth, smallHeight);
        scratch.width = rect.width;
        scratch.height = rect.height;
    }
    // A failed allocation leaves a null picture, which skips the glow now and, by the check above,
    // is retried on the next call.
    if (!scratch.full || !scratch.small) return;
    {
        GdipGraphics textGraphics = ClearedGraphics(scratch.full.get());
        gdip::GdipSetTextRenderingHint(textGraphics.get(),
                                       static_cast<Gdiplus::TextRenderingHint>(DefaultTextRenderingHint()));
        // The text goes at the scratch picture's origin; the rectangle's position is applied only
        // when the halo is drawn back.
        Gdiplus::RectF layout{0, 0, static_cast<float>(rect.width), static_cast<float>(rect.height)};
        gdip::GdipDrawString(textGraphics.get(), text.c_str(), static_cast<INT>(text.size()), font.Font(), &layout,
                             font.Format(), font.GlowBrush());
    }
    {
        GdipGraphics shrink = ClearedGraphics(scratch.small.get());
        // High-quality bicubic averages neighbouring pixels while shrinking, which is what softens
        // the edges.
        gdip::GdipSetInterpolationMode(shrink.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gdip::GdipSetCompositingQuality(shrink.get(), Gdiplus::CompositingQualityHighQuality);
        gdip::GdipSetSmoothingMode(shrink.get(), Gdiplus::SmoothingModeAntiAlias);
        gdip::GdipDrawImageRectI(shrink.get(), scratch.full.get(), 0, 0, smallWidth, smallHeight);
    }
    // Stretched back threefold over the rectangle with the caller's interpolation, the blurred
    // copy becomes the halo; DrawStyledText draws the sharp text over it afterwards.
    gdip::GdipDrawImageRectI(graphics, scratch.small.get(), rect.left, rect.top, rect.width, rect.height);
}

// Whether a one-pixel pen on this graphics covers whole pixels at whole
// coordinates, so that its outline is the same as fills of its edges.
bool DrawsWholePixels(Gdiplus::GpGraphics* graphics) {
    Gdiplus::SmoothingMode smoothing{};
    Gdiplus::PixelOffsetMode offset{};
    Gdiplus::GpMatrix* raw = nullptr;
    // Any failed query answers false, which sends the caller to the pen.
    if (gdip::GdipGetSmoothingMode(graphics, &smoothing) != Gdiplus::Ok ||
        gdip::GdipGetPixelOffsetMode(graphics, &offset) != Gdiplus::Ok || gdip::GdipCreateMatrix(&raw) != Gdiplus::Ok)
        return false;
    const std::unique_ptr<Gdiplus::GpMatrix, MatrixDeleter> transform(raw);
    BOOL identity = FALSE;
    // A transform that cannot be read counts as not identity.
    if (gdip::GdipGetWorldTransform(graphics, raw) != Gdiplus::Ok ||
        gdip::GdipIsMatrixIdentity(raw, &identity) != Gdiplus::Ok)
        identity = FALSE;
    using namespace Gdiplus;
    // These smoothing modes do not anti-alias, so edges fall on whole pixels.
    const bool crisp = smoothing == SmoothingModeDefault || smoothing == SmoothingModeHighSpeed ||
                       smoothing == SmoothingModeNone;
    // These offset modes put pixel centres on whole coordinates, so a one-pixel pen at x covers
    // exactly column x; the half-pixel modes would not.
    const bool centred = offset == PixelOffsetModeDefault || offset == PixelOffsetModeHighSpeed ||
                         offset == PixelOffsetModeNone;
    // All three must hold; e.g. anti-aliasing on an identity transform still gives false.
    return identity && crisp && centred;
}

}  // namespace

FontRecord::FontRecord(const FontDescription& requested, bool typographic, bool noWrap) {
    // A size of 0 asks for the default style instead of the description given.
    if (requested.size != 0) {
        description_ = requested;
    } else if (DefaultFontNameSettled()) {
        description_ = MakeTextStyle();
    } else {
        // The other defaults are taken as they stand now.
        description_ = MakeTextStyle(std::nullopt, std::string_view{});
        familyPending_ = true;
    }
    const std::int32_t style = description_.styleFlags;

    Gdiplus::GpStringFormat* format = nullptr;
    // The generic typographic format is shared, so it is cloned before flags and alignment are set
    // on it.
    if (typographic) {
        Gdiplus::GpStringFormat* generic = nullptr;
        gdip::GdipStringFormatGetGenericTypographic(&generic);
        gdip::GdipCloneStringFormat(generic, &format);
    } else {
        gdip::GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    }
    format_.reset(format);
    // These flags replace any the cloned format had. Trailing spaces are measured, so MeasureText
    // counts them; font fallback is off.
    INT flags = Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoFontFallback;
    if (style & font_style::kVertical) flags |= Gdiplus::StringFormatFlagsDirectionVertical;
    if (noWrap) flags |= Gdiplus::StringFormatFlagsNoWrap;
    gdip::GdipSetStringFormatFlags(format, flags);
    // With no horizontal bit set, vertical text defaults to far (2) and other text to near (0); an
    // unset line alignment follows it. E.g. a style with only the centre bit of the first group
    // centres both ways.
    const int horizontal =
        AlignmentFromBits(style, font_style::kAlignNear).value_or(style & font_style::kVertical ? 2 : 0);
    const int line = AlignmentFromBits(style, font_style::kLineNear).value_or(horizontal);
    gdip::GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(horizontal));
    gdip::GdipSetStringFormatLineAlign(format, static_cast<Gdiplus::StringAlignment>(line));

    // The GDI+ font is made later by MakeFont, so the family can still be settled first.
    fontPending_ = true;
    // release() hands the new brush over to the member.
    textBrush_.reset(SolidBrush(description_.textColour).release());
    // Only a glow style gets a glow brush.
    if (style & font_style::kGlow) glowBrush_.reset(SolidBrush(description_.glowColour).release());
}

void FontRecord::SettleFamily() const {
    // Runs once: the flag is cleared before the family is read.
    if (!familyPending_) return;
    familyPending_ = false;
    description_.fontFamily = StartupFontName();
}

void FontRecord::MakeFont() const {
    // At most once per record: the flag is cleared before the font is made, and the family is
    // settled first so the name used is the final one.
    if (!fontPending_) return;
    fontPending_ = false;
    SettleFamily();
    const std::int32_t style = description_.styleFlags;
    INT fontStyle = 0;
    if (style & font_style::kBold) fontStyle |= Gdiplus::FontStyleBold;
    if (style & font_style::kItalic) fontStyle |= Gdiplus::FontStyleItalic;
    if (style & font_style::kStrikeout) fontStyle |= Gdiplus::FontStyleStrikeout;
    if (style & font_style::kUnderline) fontStyle |= Gdiplus::FontStyleUnderline;

    const std::wstring familyName = description_.fontFamily.ToWString();
    Gdiplus::GpFontFamily* family = nullptr;
    if (gdip::GdipCreateFontFamilyFromName(familyName.c_str(), nullptr, &family) != Gdiplus::Ok) {
        gdip::GdipGetGenericFontFamilySansSerif(&family);  // an unknown family still draws text
    }
    Gdiplus::GpFont* font = nullptr;
    // The size is in world units, so the graphics' transform scales it.
    gdip::GdipCreateFont(family, static_cast<Gdiplus::REAL>(description_.size), fontStyle, Gdiplus::UnitWorld, &font);
    font_.reset(font);
    gdip::GdipDeleteFontFamily(family);
}

TextSize MeasureText(const WideText& text, const FontRecord& font, Gdiplus::GpGraphics* graphics) {
    GdipGraphics screen;
    // With no graphics given, one for the screen is made and kept in `screen`, which deletes it on
    // return.
    if (!graphics) {
        Gdiplus::GpGraphics* raw = nullptr;
        gdip::GdipCreateFromHWND(nullptr, &raw);
        screen.reset(raw);
        graphics = raw;
    }
    const Gdiplus::RectF bounds = MeasureRect(graphics, text.ToWString(), font);
    // The float bounds are truncated: a width of 12.8 becomes 12.
    return {static_cast<std::int32_t>(bounds.Width), static_cast<std::int32_t>(bounds.Height)};
}

std::uint64_t GlowPicturesMade() { return glowPicturesMade; }

void DrawStyledText(Gdiplus::GpGraphics* graphics, const FontRecord& font, const WideText& text,
                    std::optional<Rect> rect) {
    // No text draws nothing, and needs no font made for it.
    if (!graphics || text.IsEmpty() || !font) return;
    const std::wstring wide = text.ToWString();
    // Without a rectangle the text is laid out at the origin at its measured size.
    if (!rect) {
        const Gdiplus::RectF measured = MeasureRect(graphics, wide, font);
        rect = Rect{0, 0, static_cast<std::int32_t>(measured.Width), static_cast<std::int32_t>(measured.Height)};
    }
    // The glow goes first so that the text is drawn over it.
    if (font.Glow()) DrawGlow(graphics, font, wide, *rect);
    // The hint is set on the caller's graphics and stays set after the call.
    gdip::GdipSetTextRenderingHint(graphics, static_cast<Gdiplus::TextRenderingHint>(DefaultTextRenderingHint()));
    const Gdiplus::RectF layout = ToRectF(*rect);
    gdip::GdipDrawString(graphics, wide.c_str(), static_cast<INT>(wide.size()), font.Font(), &layout, font.Format(),
                         font.TextBrush());
}

void DrawImage(Gdiplus::GpImage* image, Gdiplus::GpGraphics* graphics, std::int32_t x, std::int32_t y,
               const ImagePlacement& placement) {
    if (!image || !graphics) return;
    UINT imageWidth = 0, imageHeight = 0;
    gdip::GdipGetImageWidth(image, &imageWidth);
    gdip::GdipGetImageHeight(image, &imageHeight);
    // Without an opacity the attributes stay null and GDI+ draws the picture unadjusted.
    ImageAttributes attributes;
    if (placement.opacity) attributes = OpacityAttributes(*placement.opacity);
    // Sizes not given default to the picture's own. E.g. for a 200-wide picture with sourceWidth
    // 50 and no width, 50 source columns are stretched over 200.
    gdip::GdipDrawImageRectRectI(graphics, image, x, y, placement.width.value_or(static_cast<INT>(imageWidth)),
                                 placement.height.value_or(static_cast<INT>(imageHeight)), placement.sourceX,
                                 placement.sourceY, placement.sourceWidth.value_or(static_cast<INT>(imageWidth)),
                                 placement.sourceHeight.value_or(static_cast<INT>(imageHeight)), Gdiplus::UnitPixel,
                                 attributes.get(), nullptr, nullptr);
}

void DrawNineGrid(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, const Margins& m, std::int32_t opacity) {
    if (!image || !graphics) return;
    UINT imageWidthU = 0, imageHeightU = 0;
    gdip::GdipGetImageWidth(image, &imageWidthU);
    gdip::GdipGetImageHeight(image, &imageHeightU);
    const auto imageWidth = static_cast<std::int32_t>(imageWidthU);
    const auto imageHeight = static_cast<std::int32_t>(imageHeightU);
    ImageAttributes attributes;
    // An opacity of 0 or below means no adjustment, so the picture draws fully opaque, not
    // invisible.
    if (opacity > 0) attributes = OpacityAttributes(opacity);

    // At the picture's own size every piece is drawn one to one, and the
    // nine of them make up the picture drawn whole, with one call.
    if (width == imageWidth && height == imageHeight) {
        gdip::GdipDrawImageRectRectI(graphics, image, x, y, width, height, 0, 0, width, height, Gdiplus::UnitPixel,
                                     attributes.get(), nullptr, nullptr);
        return;
    }

    // E.g. a 30 x 30 picture with margins of 10, drawn at 100 x 50: the 10 x 10 source centre is
    // stretched to 80 x 30, and the columns start at x, x + 10 and x + 90.
    const std::int32_t sourceCentreWidth = imageWidth - m.left - m.right;
    const std::int32_t sourceCentreHeight = imageHeight - m.top - m.bottom;
    const std::int32_t centreWidth = width - m.left - m.right;
    const std::int32_t centreHeight = height - m.top - m.bottom;
    // Columns and rows of the grid: (destination start, destination size, source start, source size).
    const struct Span {
        std::int32_t to, toSize, from, fromSize;
    } columns[] = {{x, m.left, 0, m.left},
                   {x + m.left, centreWidth, m.left, sourceCentreWidth},
                   {x + width - m.right, m.right, imageWidth - m.right, m.right}},
      rows[] = {{y, m.top, 0, m.top},
                {y + m.top, centreHeight, m.top, sourceCentreHeight},
                {y + height - m.bottom, m.bottom, imageHeight - m.bottom, m.bottom}};
    // Nine draws, row by row; the corners keep their size while the edges and the centre stretch.
    for (const Span& row : rows)
        for (const Span& column : columns)
            gdip::GdipDrawImageRectRectI(graphics, image, column.to, row.to, column.toSize, row.toSize, column.from,
                                         row.from, column.fromSize, row.fromSize, Gdiplus::UnitPixel,
                                         attributes.get(), nullptr, nullptr);
}

void DrawIconHandle(Gdiplus::GpGraphics* graphics, HICON icon, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) {
    if (!icon || !graphics) return;
    Gdiplus::GpBitmap* raw = nullptr;
    // An icon GDI+ cannot convert draws nothing; the bitmap made from it is freed on return.
    if (gdip::GdipCreateBitmapFromHICON(icon, &raw) != Gdiplus::Ok) return;
    GdipBitmap bitmap(raw);
    gdip::GdipDrawImageRectI(graphics, bitmap.get(), x, y, width, height);
}

void FillRectColour(Gdiplus::GpGraphics* graphics, Argb colour, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) {
    if (!graphics) return;
    // A new brush is made for each call and freed on return.
    auto brush = SolidBrush(colour);
    gdip::GdipFillRectangleI(graphics, brush.get(), x, y, width, height);
}

bool StoreOpaquePicture(Surface& surface, Gdiplus::GpBitmap* picture) {
    UINT width = 0, height = 0;
    // The picture must match the surface's size exactly; any mismatch or failed query stores
    // nothing.
    if (!picture || !surface || gdip::GdipGetImageWidth(picture, &width) != Gdiplus::Ok ||
        gdip::GdipGetImageHeight(picture, &height) != Gdiplus::Ok ||
        static_cast<std::int32_t>(width) != surface.Width() || static_cast<std::int32_t>(height) != surface.Height())
        return false;
    const Gdiplus::GpRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    Gdiplus::BitmapData locked{};
    // Locking as 32bpp ARGB gives rows of ARGB pixels whatever the picture's own format, so alpha
    // is the top byte.
    if (gdip::GdipBitmapLockBits(picture, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) !=
        Gdiplus::Ok)
        return false;
    const auto* top = static_cast<const std::uint8_t*>(locked.Scan0);
    bool opaque = true;
    // The scan stops at the first row holding a pixel whose alpha is below 0xFF.
    for (UINT y = 0; y < height && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(top + static_cast<std::ptrdiff_t>(y) * locked.Stride);
        opaque = std::all_of(row, row + width, [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; });
    }
    // Rows are stored only when all of them are opaque; false leaves the surface as it was.
    if (opaque) surface.StoreRows(top, locked.Stride);
    // The bits are unlocked on both paths.
    gdip::GdipBitmapUnlockBits(picture, &locked);
    return opaque;
}

void FillClearedSurface(Surface& surface, Argb colour, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
    // The colour goes through GDI+ onto a 1 x 1 surface first, so the value filled is the pixel
    // GDI+ writes for that colour on a surface, not the Argb as given.
    Surface swatch(1, 1);
    if (!swatch) return;
    FillRectColour(swatch.Graphics(), colour, 0, 0, 1, 1);
    surface.FillPixels(x, y, width, height, swatch.PixelAt(0, 0));
}

void DrawRectOutline(Gdiplus::GpGraphics* graphics, Argb colour, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, float penWidth) {
    if (!graphics) return;
    // GDI+ blends a translucent outline through a scratch picture of the
    // whole rectangle, which for a window's frame is the whole window; four
    // fills of the edges touch only the edges and leave the same pixels.
    if (penWidth == 1.0f && width >= 0 && height >= 0 && DrawsWholePixels(graphics)) {
        auto brush = SolidBrush(colour);
        gdip::GdipFillRectangleI(graphics, brush.get(), x, y, width + 1, 1);
        // Height 0 is a single line, drawn once.
        if (height > 0) gdip::GdipFillRectangleI(graphics, brush.get(), x, y + height, width + 1, 1);
        // The sides cover only the rows between top and bottom, and width 0 gets a single side.
        if (height > 1) {
            gdip::GdipFillRectangleI(graphics, brush.get(), x, y + 1, 1, height - 1);
            if (width > 0) gdip::GdipFillRectangleI(graphics, brush.get(), x + width, y + 1, 1, height - 1);
        }
        return;
    }
    auto pen = Pen(colour, penWidth);
    gdip::GdipDrawRectangleI(graphics, pen.get(), x, y, width, height);
}

void DrawRoundRectOutline(Gdiplus::GpGraphics* graphics, Argb colour, std::int32_t x, std::int32_t y,
                          std::int32_t width, std::int32_t height, std::int32_t radius, float penWidth) {
    // A radius under 1 draws the plain rectangle outline.
    if (radius < 1) return DrawRectOutline(graphics, colour, x, y, width, height, penWidth);
    if (!graphics) return;
    Gdiplus::GpPath* raw = nullptr;
    gdip::GdipCreatePath(Gdiplus::FillModeAlternate, &raw);
    std::unique_ptr<Gdiplus::GpPath, PathDeleter> path(raw);
    // Each corner arc lies in a d x d square; e.g. radius 4 gives 8 x 8 corners.
    const std::int32_t d = radius * 2;
    // The figure runs clockwise from the top-left corner: each arc sweeps 90 degrees, and each
    // line joins one arc's end to the next arc's start.
    gdip::GdipAddPathArcI(raw, x, y, d, d, 180, 90);
    gdip::GdipAddPathLineI(raw, x + radius, y, x + width - radius, y);
    gdip::GdipAddPathArcI(raw, x + width - d, y, d, d, 270, 90);
    gdip::GdipAddPathLineI(raw, x + width, y + radius, x + width, y + height - radius);
    gdip::GdipAddPathArcI(raw, x + width - d, y + height - d, d, d, 0, 90);
    gdip::GdipAddPathLineI(raw, x + width - radius, y + height, x + radius, y + height);
    gdip::GdipAddPathArcI(raw, x, y + height - d, d, d, 90, 90);
    // Closing the figure joins the last arc back to the first.
    gdip::GdipClosePathFigure(raw);
    auto pen = Pen(colour, penWidth);
    gdip::GdipDrawPath(graphics, pen.get(), raw);
}

void BlendSurface(HDC destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                  std::int32_t sourceHeight, std::uint8_t constantAlpha, std::uint8_t alphaFormat) {
    // AlphaBlend comes from the toolkit as a function pointer; without it nothing is drawn and
    // nothing reports it.
    AlphaBlendFunction alphaBlend = Toolkit().pfnAlphaBlend;
    if (!alphaBlend) return;
    // alphaFormat goes in unchanged: AC_SRC_ALPHA blends by the source's per-pixel alpha, and 0 by
    // the constant alone.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, alphaFormat};
    alphaBlend(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

Argb ContrastColour(Argb colour) {
    // Sums the three low bytes, the colour channels of an ARGB value; alpha plays no part.
    const std::uint32_t sum = (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF);
    // Doubling the sum compares the mean with 127.5: 0x808080 sums to 384, and 768 > 765 gives
    // black; 0x7F7F7F sums to 381, and 762 gives white.
    return sum * 2 > 765 ? 0x000000u : 0xFFFFFFu;
}

TextFormatSettings FontRecord::FormatSettings() const {
    TextFormatSettings settings;
    // Without a format the default settings come back.
    if (!format_) return settings;
    Gdiplus::GpStringFormat* format = format_.get();
    INT flags = 0;
    gdip::GdipGetStringFormatFlags(format, &flags);
    Gdiplus::StringAlignment alignment = Gdiplus::StringAlignmentNear, lineAlignment = Gdiplus::StringAlignmentNear;
    gdip::GdipGetStringFormatAlign(format, &alignment);
    gdip::GdipGetStringFormatLineAlign(format, &lineAlignment);
    Gdiplus::StringTrimming trimming = Gdiplus::StringTrimmingNone;
    gdip::GdipGetStringFormatTrimming(format, &trimming);
    INT hotkeyPrefix = 0;
    gdip::GdipGetStringFormatHotkeyPrefix(format, &hotkeyPrefix);
    return {flags, static_cast<std::int32_t>(alignment), static_cast<std::int32_t>(lineAlignment),
            static_cast<std::int32_t>(trimming), hotkeyPrefix};
}

bool FontRecord::ApplyFormatSettings(const TextFormatSettings& settings) {
    // Accepts alignments 0 to 2, trimming 0 to 5 and hotkey prefix 0 to 2, the ranges of the GDI+
    // enums.
    const auto within = [](std::int32_t value, std::int32_t last) { return value >= 0 && value <= last; };
    // Every setting is checked before any is applied, so false changes nothing.
    if (!format_ || settings.flags < 0 || !within(settings.alignment, 2) || !within(settings.lineAlignment, 2) ||
        !within(settings.trimming, 5) || !within(settings.hotkeyPrefix, 2))
        return false;
    Gdiplus::GpStringFormat* format = format_.get();
    // The flags replace the format's current ones, including those the constructor set.
    gdip::GdipSetStringFormatFlags(format, settings.flags);
    gdip::GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(settings.alignment));
    gdip::GdipSetStringFormatLineAlign(format, static_cast<Gdiplus::StringAlignment>(settings.lineAlignment));
    gdip::GdipSetStringFormatTrimming(format, static_cast<Gdiplus::StringTrimming>(settings.trimming));
    gdip::GdipSetStringFormatHotkeyPrefix(format, settings.hotkeyPrefix);
    return true;
}

}  // namespace lirvo
