/*
 * Draws a progress bar into its control surface: a background with a frame, then a gradient fill
 * whose length is the position's share of the range, along or up the control. Horizontal bars also
 * get a gloss band, a sweeping shine picture and outlines, and the text goes on top. Create orders
 * the bounds and starts the shine timer, whose ticks move the picture and repaint. Setters store a
 * field and repaint on request, and the property list reads and writes the same fields by key.
 */
#include "skin/controls/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "skin/controls/gdiplus_brushes.h"
#include "skin/core/image_from_bytes.h"
#include "platform/number_text.h"
#include "skin/core/toolkit.h"
#include "skin/controls/text_format_property.h"

namespace lirvo {
namespace {

constexpr Argb kFrameOutline = 0x50000000;  // black, alpha 80
constexpr Argb kInnerOutline = 0x50FFFFFF;  // white, alpha 80
constexpr Argb kGlossTop = 0x32000000;      // black, alpha 50
constexpr Argb kGlossBottom = 0x00FFFFFF;
// The shine picture is drawn 90 by 24 and moves 2 pixels on each shine timer tick; Create starts
// that timer with interval 10.
constexpr std::int32_t kShineWidth = 90;
constexpr std::int32_t kShineHeight = 24;
constexpr std::int32_t kShineStep = 2;
constexpr std::uint32_t kShineInterval = 10;

// Skips empty or inverted sizes, as when the fill's length falls below the inset it is drawn with.
void Fill(Gdiplus::GpGraphics* graphics, Gdiplus::GpBrush* brush, float x, float y, float width, float height) {
    if (width > 0 && height > 0) gdip::GdipFillRectangle(graphics, brush, x, y, width, height);
}

void Outline(Gdiplus::GpGraphics* graphics, Argb colour, float x, float y, float width, float height) {
    // Same guard as Fill: with a fill length of 2, length - 3 is negative and that inner outline
    // is left out.
    if (width <= 0 || height <= 0) return;
    auto pen = MakePen(colour);
    gdip::GdipDrawRectangle(graphics, pen.get(), x, y, width, height);
}

}  // namespace

bool ProgressBar::Create(SkinObject& host, const Rect& rect, const CreateArgs& args) {
    if (!Attach(host, rect, args.text, 1, args.visible.value_or(true), args.disabled)) return false;
    // The position is one of the candidates, so the bounds reach at least its truncated value. For
    // example, boundA 100, boundB 0 and position 150.7 give maximum 150 and minimum 0, while the
    // position itself stays 150.7. Reversed bounds are put in order the same way.
    const float bounds[] = {std::trunc(args.boundA), std::trunc(args.boundB), std::trunc(args.position)};
    maximum_ = *std::max_element(std::begin(bounds), std::end(bounds));
    minimum_ = *std::min_element(std::begin(bounds), std::end(bounds));
    position_ = args.position;
    type_ = args.type;
    style_ = args.style;
    colours_[0] = args.colour1;
    colours_[1] = args.colour2;
    background_ = args.background;
    border_ = args.border;
    textStyle_ = FontRecord(args.textStyle.value_or(FontDescription{}));
    shineOffset_ = -4;
    // The shine starts just left of the bar; OnTimer moves it from here.
    shine_ = ImageFromBytes(Toolkit().builtinSkin.progressHighlight);
    StartTimer(kShineTimerKey, kShineInterval, 1);
    Render();
    return true;
}

std::optional<WideText> ProgressBar::AccessibleValue() const {
    const float range = maximum_ - minimum_;
    // Rounds half up to a whole percent: minimum 0, maximum 8 and position 1 give 0.125, so 12.5 +
    // 0.5 yields 13%. An empty or reversed range reports 0%.
    const float share = range > 0 ? std::clamp((position_ - minimum_) / range, 0.0f, 1.0f) : 0.0f;
    return MakeWideText(std::to_string(static_cast<int>(share * 100.0f + 0.5f)) + "%");
}

float ProgressBar::Position(std::optional<std::int32_t> value, bool refresh) {
    if (value) {
        // Only whole numbers come in here, though Create and the properties may store fractions.
        // The value-change event is raised even when refresh is off.
        position_ = static_cast<float>(*value);
        if (refresh) Refresh();
        NotifyAccessible(EVENT_OBJECT_VALUECHANGE);
    }
    return position_;
}

void ProgressBar::SetColours(std::optional<Argb> colour1, std::optional<Argb> colour2,
                             std::optional<Argb> background) {
    // Only the colours given change, and nothing is redrawn; a caller must refresh to show them.
    if (colour1) colours_[0] = *colour1;
    if (colour2) colours_[1] = *colour2;
    if (background) background_ = *background;
}

std::int32_t ProgressBar::Type(std::optional<std::int32_t> value, bool refresh) {
    if (value) {
        type_ = *value;
        if (refresh) Refresh();
    }
    return type_;
}

std::int32_t ProgressBar::Style(std::optional<std::int32_t> value, bool refresh) {
    if (value) {
        style_ = *value;
        if (refresh) Refresh();
    }
    return style_;
}

FontDescription ProgressBar::TextStyle(std::optional<FontDescription> style) {
    if (style) textStyle_ = FontRecord(*style);
    return textStyle_.Description();
}

float ProgressBar::FilledLength() const {
    // Equal bounds leave nothing to divide by: such a bar shows no fill.
    const float range = maximum_ - minimum_;
    if (range == 0) return 0;
    // Vertical bars measure the fill against the height, all others against the width.
    const float size = static_cast<float>(type_ == kVertical ? GetHeight() : GetWidth());
    // The position is not held to the bounds, but the fill is: before the
    // minimum nothing shows, past the maximum the bar is full.
    const float share = std::clamp((position_ - minimum_) / range, 0.0f, 1.0f);
    return size * share;
}

void ProgressBar::OnTimer(std::int32_t key, EventParam) {
    if (key != kShineTimerKey) return;
    // Moves right by 2 until it reaches the width, then jumps to minus the width. On a 200-wide
    // bar it runs -4, -2, … 200, then restarts at -200 and enters from the left again.
    if (shineOffset_ < GetWidth()) shineOffset_ += kShineStep;
    else shineOffset_ = -GetWidth();
    Refresh();
}

void ProgressBar::OnDestroy() {
    // Clears the bar's own state and drops the shine picture; the timer itself is stopped by the
    // teardown that HandleEvent runs right after OnDestroy.
    position_ = maximum_ = minimum_ = 0;
    type_ = style_ = 0;
    colours_[0] = colours_[1] = background_ = border_ = 0;
    textStyle_ = FontRecord();
    shine_.reset();
}

void ProgressBar::Draw(Gdiplus::GpGraphics* graphics) {
    const auto w = static_cast<float>(GetWidth());
    const auto h = static_cast<float>(GetHeight());
    auto background = MakeSolidBrush(background_);
    // Background and frame stop one pixel short of the right and bottom edges.
    Fill(graphics, background.get(), 0, 0, w - 1, h - 1);
    Outline(graphics, kFrameOutline, 0, 0, w - 1, h - 1);
    const float length = FilledLength();
    // A zero length, from an empty range or a position at or below the minimum, draws no fill.
    if (length > 0) {
        if (type_ == kVertical) DrawVertical(graphics, length);
        else DrawHorizontal(graphics, length);
    }
    DrawStyledText(graphics, textStyle_, GetTextW(), Rect{0, 0, GetWidth(), GetHeight()});
}

void ProgressBar::DrawVertical(Gdiplus::GpGraphics* graphics, float length) {
    const auto w = static_cast<float>(GetWidth());
    const auto h = static_cast<float>(GetHeight());
    // The gradient spans the whole control, so the fill shows its share of it.
    const Gdiplus::RectF span{0, 0, w - 1, h - 1};
    // Right-to-left vertical bars fill down from the top, with the colours swapped and no
    // outlines.
    if (style_ == kRightToLeft) {
        auto brush = MakeGradientBrush(span, colours_[1], colours_[0], true);
        Fill(graphics, brush.get(), 0, 0, w, length);
        return;
    }
    auto brush = MakeGradientBrush(span, colours_[0], colours_[1], true);
    // Otherwise the fill rises from the bottom: height 100 and length 40 fill rows 60 to 99.
    Fill(graphics, brush.get(), 0, h - length, w, length);
    Outline(graphics, kInnerOutline, 1, h - length + 1, w - 3, length - 3);
    Outline(graphics, border_, 0, h - length, w - 1, length - 1);
}

void ProgressBar::DrawHorizontal(Gdiplus::GpGraphics* graphics, float length) {
    const auto w = static_cast<float>(GetWidth());
    const auto h = static_cast<float>(GetHeight());
    const Gdiplus::RectF span{0, 0, w - 1, h - 1};
    if (style_ == kRightToLeft) {
        auto brush = MakeGradientBrush(span, colours_[1], colours_[0], false);
        // Right-to-left fills from the right edge, inset one pixel top and bottom, without gloss,
        // shine or outlines.
        Fill(graphics, brush.get(), w - length, 1, length, h - 2);
        return;
    }
    auto brush = MakeGradientBrush(span, colours_[0], colours_[1], false);
    Fill(graphics, brush.get(), 0, 0, length, h);

    // The gloss band shows its share of a gradient laid over the whole
    // height, like the fill's over the whole length.
    const float glossTop = std::floor(h / 2);
    // On a 20-high bar the band starts at row 10 and is 6 rows high; bars under 3 pixels high get
    // no band.
    const float glossHeight = std::floor(h / 3);
    if (glossHeight > 0) {
        auto gloss = MakeGradientBrush(span, kGlossTop, kGlossBottom, true);
        Fill(graphics, gloss.get(), 0, glossTop, length, glossHeight);
    }
    // The shine sweeps across the whole bar, past the filled part too.
    DrawImage(shine_.get(), graphics, shineOffset_, GetHeight() - 22,
              {.width = kShineWidth, .height = kShineHeight});
    // The light inner outline sits one pixel inside the filled part, the border colour on its
    // edge.
    Outline(graphics, kInnerOutline, 1, 1, length - 3, h - 3);
    Outline(graphics, border_, 0, 0, length - 1, h - 1);
}

PropertyList ProgressBar::GetProperties() const {
    // %g drops trailing zeros, so 100 shows as 100 and 2.5 as 2.5.
    const auto number = [](float value) { return FormatDouble("%g", static_cast<double>(value)); };
    // Each row gives the key ApplyProperties matches on, a display label, the value as text and,
    // for type and style, the allowed choices.
    return {
        {"Max", "最大位置", number(maximum_), {}},
        {"Min", "最小位置", number(minimum_), {}},
        {"Pos", "当前位置", number(position_), {}},
        {"Type", "类型", std::to_string(type_), property_choices::ProgressBarType()},
        {"Style", "风格", std::to_string(style_), property_choices::ProgressBarStyle()},
        {"Color [1]", "颜色 [1]", std::to_string(colours_[0]), {}},
        {"Color [2]", "颜色 [2]", std::to_string(colours_[1]), {}},
        {"BkgColor", "背景颜色", std::to_string(background_), {}},
        {"BorderColor", "边框颜色", std::to_string(border_), {}},
        TextFormatProperty(textStyle_),
    };
}

void ProgressBar::ApplyProperties(const PropertyValues& values) {
    // Each row: the key, and where its value goes.
    const struct {
        const char* key;
        float* number;
        std::int32_t* integer;
        Argb* colour;
    } targets[] = {
        {"Max", &maximum_, nullptr, nullptr},       {"Min", &minimum_, nullptr, nullptr},
        {"Pos", &position_, nullptr, nullptr},      {"Type", nullptr, &type_, nullptr},
        {"Style", nullptr, &style_, nullptr},       {"Color [1]", nullptr, nullptr, &colours_[0]},
        {"Color [2]", nullptr, nullptr, &colours_[1]}, {"BkgColor", nullptr, nullptr, &background_},
        {"BorderColor", nullptr, nullptr, &border_},
    };
    // Every value is matched against every row; unknown keys are skipped, and a value that fails
    // to parse leaves its field unchanged. Max and Min are stored as given, not put in order as
    // Create does.
    for (const auto& [key, value] : values)
        for (const auto& target : targets) {
            if (key != target.key) continue;
            if (target.number) {
                if (const auto number = PropertyNumber(value)) *target.number = *number;
            } else if (const auto integer = PropertyInteger(value)) {
                if (target.integer) *target.integer = static_cast<std::int32_t>(*integer);
                if (target.colour) *target.colour = static_cast<Argb>(*integer);
            }
        }
    // Text format is applied after the numeric fields, then the bar is redrawn once for all of
    // them.
    ApplyTextFormatProperty(textStyle_, values);
    Refresh();
}

void ProgressBar::CopyOwnSettingsFrom(const ProgressBar& other) {
    position_ = other.position_;
    maximum_ = other.maximum_;
    minimum_ = other.minimum_;
    type_ = other.type_;
    style_ = other.style_;
    background_ = other.background_;
    border_ = other.border_;
    shineOffset_ = other.shineOffset_;
    colours_[0] = other.colours_[0];
    colours_[1] = other.colours_[1];
    // Each bar holds its own clone of the shine picture.
    shine_ = CloneBitmap(other.shine_);
    // The font is rebuilt from the other's description, then given the other's format settings as
    // well.
    textStyle_ = FontRecord(other.textStyle_.Description());
    textStyle_.ApplyFormatSettings(other.textStyle_.FormatSettings());
}

}  // namespace lirvo
