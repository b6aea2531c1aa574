/*
 * Implements a push button that shows a decoded picture for each look (normal, hot or pressed) and
 * fades to each new look. Mouse hooks call ChangeState, which records the look and starts a fade
 * that redraws through Draw. Draw takes the picture from PictureOf and, with highlighting on,
 * outlines the hot or pressed look.
 */
#include "skin/controls/image_button.h"

#include "skin/controls/gdiplus_brushes.h"
#include "skin/core/image_from_bytes.h"
#include "skin/window/drawing.h"

namespace lirvo {
namespace {

constexpr Argb kHotOutline = 0x69FFFFFF;      // white, alpha 105
constexpr Argb kPressedOutline = 0x37000000;  // black, alpha 55
constexpr std::int32_t kOutlineRadius = 8;

}  // namespace

bool ImageButton::Create(SkinObject& host, const Rect& rect, bool highlight, const ByteArray& normal,
                         std::optional<ByteArray> hot, std::optional<ByteArray> pressed) {
    // Attaches with empty text and user flag 0, visible and enabled; on failure no picture is
    // decoded.
    if (!Attach(host, rect, WideText(), 0, true, false)) return false;
    imageRect_ = rect;
    normal_ = ImageFromBytes(normal);
    hot_ = hot ? std::optional(ImageFromBytes(*hot)) : std::nullopt;
    pressed_ = pressed ? std::optional(ImageFromBytes(*pressed)) : std::nullopt;
    highlight_ = highlight;
    // The first look is shown through a fade with interval 2 and step 2.
    BeginFade(2, 2);
    return true;
}

void ImageButton::SetImage(const ByteArray& image) {
    normal_ = ImageFromBytes(image);
    // Dropping the other two pictures makes all three looks show the new one.
    hot_.reset();
    pressed_.reset();
    BeginFade(10, 10);
}

void ImageButton::SetDisabledAndRefresh(bool disabled) {
    Disabled(disabled);
    Refresh();
}

void ImageButton::ChangeState(Visual state) {
    state_ = state;
    BeginFade(5, 5);
}

Gdiplus::GpBitmap* ImageButton::PictureOf(Visual state) const {
    const std::optional<GdipBitmap>& own = state == kHot ? hot_ : pressed_;
    // For kNormal the reference lands on pressed_ but goes unused; a hot or pressed look without
    // its own picture falls back to normal_.
    return state != kNormal && own ? own->get() : normal_.get();
}

void ImageButton::Draw(Gdiplus::GpGraphics* graphics) {
    static constexpr std::optional<Argb> kOutlines[] = {std::nullopt, kHotOutline, kPressedOutline};
    // Guards the index into the three outline entries; the normal look has none.
    if (state_ < kNormal || state_ > kPressed) return;
    const std::optional<Argb>& outline = kOutlines[state_];
    const std::int32_t width = imageRect_.width;
    const std::int32_t height = imageRect_.height;
    DrawImage(PictureOf(static_cast<Visual>(state_)), graphics, 0, 0,
              {.width = width, .height = height, .sourceWidth = width, .sourceHeight = height});
    if (highlight_ && outline) DrawRoundRectOutline(graphics, *outline, 0, 0, width - 1, height - 1, kOutlineRadius);
}

void ImageButton::CopyOwnSettingsFrom(const ImageButton& other) {
    state_ = other.state_;
    imageRect_ = other.imageRect_;
    highlight_ = other.highlight_;
    normal_ = CloneBitmap(other.normal_);
    const auto cloneOwn = [](const std::optional<GdipBitmap>& own) {
        return own ? std::optional(CloneBitmap(*own)) : std::nullopt;
    };
    hot_ = cloneOwn(other.hot_);
    pressed_ = cloneOwn(other.pressed_);
}

}  // namespace lirvo
