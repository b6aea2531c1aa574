/*
 * Implements a single-line text box control whose text is kept as the control's own text and shown
 * through an EditLine. EditLine cuts the shown units into pieces of up to 32, measures each piece
 * with GDI+ only when it is first needed, and places pieces from an anchor boundary whose x works
 * as the scroll position. On each Update, Measure remakes the line, reuses the widths of pieces
 * before the first changed unit, places the caret so the scroll holds wherever it can, and works
 * out the selection's drawn rectangle. Draw then paints only the pieces near the text area. In
 * password mode the mask is shown once per byte of the text's ANSI form, and a boundary table maps
 * caret positions to shown units.
 */
#include "skin/controls/edit_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "platform/clipboard.h"
#include "platform/program_text.h"
#include "skin/controls/gdiplus_brushes.h"
#include "skin/core/image_from_bytes.h"
#include "skin/core/toolkit.h"
#include "skin/controls/text_format_property.h"

namespace lirvo {
namespace {

constexpr wchar_t kDefaultMask = 0x25CF;  // BLACK CIRCLE
constexpr Argb kCaretColour = 0xFF000000;
constexpr float kLayoutWidth = 100000;  // one line never wraps
constexpr std::int32_t kMeasureBatch = 32;  // GDI+ measures at most 32 ranges at once
constexpr std::int32_t kIconSize = 16;
// Passed as a Distance limit when the full distance is wanted; no sum can exceed it.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Each call returns a new number, starting at 1. BuildFormat stamps the box's line settings with
// it, so a line measured under an older font or format no longer compares equal in Remade and
// loses its widths.
std::uint64_t NewStyleGeneration() {
    static std::uint64_t generations = 0;
    return ++generations;
}

// Lets GdipRegion free the regions that MeasureRanges creates once their bounds have been read.
struct RegionDeleter {
    void operator()(Gdiplus::GpRegion* region) const { gdip::GdipDeleteRegion(region); }
};
using GdipRegion = std::unique_ptr<Gdiplus::GpRegion, RegionDeleter>;

// Measures with the text rendering hint a line was first measured with,
// whatever drawing has set on the graphics since, and puts the graphics'
// own back afterwards.
class HintScope {
public:
    HintScope(Gdiplus::GpGraphics* graphics, std::int32_t hint) {
        // When the hint cannot be read, or already matches, graphics_ stays null and the
        // destructor restores nothing.
        if (gdip::GdipGetTextRenderingHint(graphics, &previous_) != Gdiplus::Ok || previous_ == hint) return;
        graphics_ = graphics;
        gdip::GdipSetTextRenderingHint(graphics, static_cast<Gdiplus::TextRenderingHint>(hint));
    }
    ~HintScope() {
        if (graphics_) gdip::GdipSetTextRenderingHint(graphics_, previous_);
    }
    HintScope(const HintScope&) = delete;
    HintScope& operator=(const HintScope&) = delete;

private:
    Gdiplus::GpGraphics* graphics_ = nullptr;
    Gdiplus::TextRenderingHint previous_{};
};

// Where the pieces of a line start: every 32 units, one fewer where the
// 32nd would part a surrogate pair.
std::vector<std::int32_t> PieceStarts(const std::wstring& units) {
    const auto count = static_cast<std::int32_t>(units.size());
    std::vector<std::int32_t> starts;
    for (std::int32_t first = 0, batch = 0; first < count; first += batch) {
        starts.push_back(first);
        batch = std::min(kMeasureBatch, count - first);
        // For example, with 40 units and a high surrogate at unit 31, the first piece takes 31
        // units and the next starts at 31. The batch > 1 test keeps at least one unit per piece so
        // the loop always advances.
        if (batch > 1 && first + batch < count && IS_HIGH_SURROGATE(units[static_cast<std::size_t>(first + batch - 1)]))
            --batch;
    }
    return starts;
}

// The unit each caret position of a masked text stands before: the mask is
// shown once per byte of the text's ANSI form, which ends at the first
// character the program's code page cannot hold.
std::vector<std::int32_t> MaskBoundaries(const std::wstring& text, const std::string& ansi, std::int32_t maskLength) {
    // boundaries[i] is the count of ANSI bytes before unit i, times the mask length. For L"a中b",
    // where 中 takes two bytes, with a one-unit mask this gives {0,1,3,4}. Once the bytes run out,
    // every later unit gets the last value, so those positions all show at the mask's end. The
    // byte + 1 < size test counts a lead byte that ends the string as one byte.
    std::vector<std::int32_t> boundaries(text.size() + 1, 0);
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (byte < ansi.size())
            byte += IsProgramLeadByte(static_cast<std::uint8_t>(ansi[byte])) && byte + 1 < ansi.size() ? 2 : 1;
        boundaries[i + 1] = static_cast<std::int32_t>(byte) * maskLength;
    }
    return boundaries;
}

WideText WideFromWString(const std::wstring& text) {
    // Two bytes per wchar_t, copied as the raw UTF-16 units, which matches wchar_t on Windows.
    ByteArray bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return WideFromBytes(bytes);
}

std::wstring WithoutLineBreaks(std::wstring text) {
    // Only CR LF pairs are removed; a lone '\r' or '\n' stays in the text.
    for (std::size_t found; (found = text.find(L"\r\n")) != std::wstring::npos;) text.erase(found, 2);
    return text;
}

// GetKeyState sets the high bit, making the SHORT negative, while the key is down as of the
// message being handled.
bool KeyHeld(int key) { return ::GetKeyState(key) < 0; }

std::wstring ClipboardText() {
    ClipboardSession clipboard;
    if (!clipboard) return {};
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    std::wstring text;
    if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
        // The length is capped at the memory block's size, so text without a terminator is never
        // read past its block.
        text.assign(units, ::wcsnlen(units, ::GlobalSize(data) / sizeof(wchar_t)));
        ::GlobalUnlock(data);
    }
    return text;
}

// The characters each input mode lets through.
struct InputFilter {
    std::int32_t mode;
    bool (*accepts)(wchar_t);
};
constexpr bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
constexpr bool IsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
constexpr bool IsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
// Accepts uses the first row whose mode matches. Every row refuses units below 32. kNumber checks
// characters one at a time, not the shape of a number, so "1-.2" gets through.
constexpr InputFilter kInputFilters[] = {
    {EditBox::kAnyCharacter, [](wchar_t c) { return c >= 32; }},
    {EditBox::kReadOnly, [](wchar_t) { return false; }},
    {EditBox::kDigits, [](wchar_t c) { return IsDigit(c); }},
    {EditBox::kUpperCase, [](wchar_t c) { return IsUpper(c); }},
    {EditBox::kLowerCase, [](wchar_t c) { return IsLower(c); }},
    {EditBox::kLettersAndDigits, [](wchar_t c) { return IsDigit(c) || IsUpper(c) || IsLower(c); }},
    {EditBox::kLetters, [](wchar_t c) { return IsUpper(c) || IsLower(c); }},
    {EditBox::kNumber, [](wchar_t c) { return IsDigit(c) || c == L'.' || c == L'-' || c == L'+'; }},
    {EditBox::kPrintableAscii, [](wchar_t c) { return c >= 32 && c <= 126; }},
};

}  // namespace

// An empty line: it has no pieces, and X returns this x for every boundary.
EditLine::EditLine(float x) : anchorX_(x) { placed_.push_back(x); }

// Pieces start unmeasured. placed_ holds a single origin at 0 until Anchor places the line.
EditLine::EditLine(std::wstring units, std::vector<std::int32_t> boundaries, const Settings& settings)
    : units_(std::move(units)), boundaries_(std::move(boundaries)), settings_(settings) {
    const std::vector<std::int32_t> starts = PieceStarts(units_);
    pieces_.resize(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        pieces_[i].start = starts[i];
        pieces_[i].length = (i + 1 < starts.size() ? starts[i + 1] : Length()) - starts[i];
    }
    placed_.push_back(0);
}

// Measurements carry over only when the settings are equal. A piece is kept while its start and
// length match and it ends at or before the first differing unit. Example: an old 40-unit line
// with pieces [0,32) and [32,40), plus one appended unit, gives new pieces [0,32) and [32,41). The
// first is kept, the second's length differs, so shared_ becomes 32. Placements are not carried
// over; the caller re-anchors.
EditLine EditLine::Remade(std::wstring units, std::vector<std::int32_t> boundaries, const Settings& settings) const {
    EditLine line(std::move(units), std::move(boundaries), settings);
    if (!(settings == settings_)) return line;
    const auto changed = std::mismatch(units_.begin(), units_.end(), line.units_.begin(), line.units_.end()).first -
                         units_.begin();
    std::size_t kept = 0;
    for (; kept < pieces_.size() && kept < line.pieces_.size(); ++kept) {
        const Piece& before = pieces_[kept];
        Piece& now = line.pieces_[kept];
        if (before.start != now.start || before.length != now.length || before.start + before.length > changed) break;
        now = before;
    }
    line.shared_ = kept < line.pieces_.size() ? line.pieces_[kept].start : line.Length();
    return line;
}

// Maps a text position to a boundary in the shown units. Without a table the two are the same;
// with one, out-of-range positions take the first or last entry.
std::int32_t EditLine::Boundary(std::int32_t position) const {
    if (boundaries_.empty()) return std::clamp(position, 0, Length());
    const auto last = static_cast<std::int32_t>(boundaries_.size()) - 1;
    return boundaries_[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

// The first text position whose boundary is at or past the given one. With {0,1,3,4}, boundary 3
// gives position 2, and so does boundary 2.
std::int32_t EditLine::PositionAt(std::int32_t boundary) const {
    if (boundaries_.empty()) return boundary;
    return static_cast<std::int32_t>(std::lower_bound(boundaries_.begin(), boundaries_.end(), boundary) -
                                     boundaries_.begin());
}

// With a two-unit mask, odd boundaries fall inside one shown mask and are not caret positions.
bool EditLine::IsPosition(std::int32_t boundary) const {
    return boundaries_.empty() || std::binary_search(boundaries_.begin(), boundaries_.end(), boundary);
}

// The start of the anchor piece, not the boundary last passed to Anchor; anchorX_ is the x of that
// start.
std::int32_t EditLine::AnchorBoundary() const { return pieces_.empty() ? 0 : pieces_[anchorPiece_].start; }

// The last piece starting at or before the boundary. A boundary on a piece's end belongs to the
// next piece, and Length() belongs to the last. With starts 0, 32 and 64, boundary 32 gives 1 and
// 70 gives 2.
std::size_t EditLine::PieceAt(std::int32_t boundary) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), boundary,
                                        [](std::int32_t b, const Piece& piece) { return b < piece.start; });
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - pieces_.begin() - 1, 0));
}

bool EditLine::CanMeasure(const LineTools& tools) const {
    // A hint of -1 marks settings taken when the graphics, font or format could not be read.
    return settings_.hint >= 0 && tools.graphics && tools.font && tools.format;
}

// Only the piece's own units are laid out, in a box starting at x 0, so the returned bounds are
// relative to the piece and include the layout's leading padding.
std::vector<Gdiplus::RectF> EditLine::MeasureRanges(const Piece& piece, const std::vector<Gdiplus::CharacterRange>& ranges,
                                                    const LineTools& tools) const {
    const auto count = static_cast<INT>(ranges.size());
    gdip::GdipSetStringFormatMeasurableCharacterRanges(tools.format, count, ranges.data());
    std::vector<GdipRegion> regions;
    std::vector<Gdiplus::GpRegion*> targets;
    for (INT i = 0; i < count; ++i) {
        Gdiplus::GpRegion* region = nullptr;
        gdip::GdipCreateRegion(&region);
        regions.emplace_back(region);
        targets.push_back(region);
    }
    const Gdiplus::RectF layout{0, settings_.top, kLayoutWidth, settings_.height};
    {
        // The scope ends before the bounds are read, so the graphics gets its own hint back right
        // after measuring.
        const HintScope hint(tools.graphics, settings_.hint);
        gdip::GdipMeasureCharacterRanges(tools.graphics, units_.c_str() + piece.start, piece.length, tools.font,
                                         layout, tools.format, count, targets.data());
    }
    std::vector<Gdiplus::RectF> bounds(ranges.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) gdip::GdipGetRegionBounds(targets[i], tools.graphics, &bounds[i]);
    return bounds;
}

// A piece starts at its first unit's left edge, past the padding the layout
// puts before any text; the first piece keeps that padding, as the drawn
// line has it. A unit that measures nothing (a zero-width one) keeps its left
// neighbour's edge.
void EditLine::MeasureEdges(std::size_t index, const LineTools& tools) {
    // edges[i] is the distance from the piece's left to the right edge of unit i, kept as a
    // running maximum so it never falls. Example for a later piece with bounds (X 2, W 5), (X 7, W
    // 0), (X 7, W 6): left is 2 and the edges are 5, 5, 11. The first piece uses left 0 and gets
    // 7, 7, 13.
    Piece& piece = pieces_[index];
    std::vector<Gdiplus::CharacterRange> ranges;
    for (std::int32_t i = 0; i < piece.length; ++i) ranges.push_back({i, 1});
    const std::vector<Gdiplus::RectF> bounds = MeasureRanges(piece, ranges, tools);
    std::optional<float> left;
    if (index == 0) left = 0.0f;
    float edge = 0;
    piece.edges.assign(bounds.size(), 0.0f);
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (bounds[i].Width > 0) {
            if (!left) left = bounds[i].X;
            edge = std::max(edge, bounds[i].X + bounds[i].Width - *left);
        }
        piece.edges[i] = edge;
    }
    piece.left = left.value_or(0.0f);
    // A width already set by MeasureWidth is kept, so x positions already placed from it do not
    // shift.
    if (!piece.width) piece.width = edge;
}

// Where only the piece's width and start are asked for, three ranges tell
// them as the piece's every unit would: its first unit, the units between,
// whose bounds reach as far right as the furthest of them, and its last.
// Without a first unit to start from (a zero-width one) it is measured whole.
void EditLine::MeasureWidth(std::size_t index, const LineTools& tools) {
    Piece& piece = pieces_[index];
    // Up to three units cost no more ranges than the three-range shortcut, and they also yield
    // every edge.
    if (piece.length <= 3) return MeasureEdges(index, tools);
    const std::vector<Gdiplus::RectF> bounds =
        MeasureRanges(piece, {{0, 1}, {1, piece.length - 2}, {piece.length - 1, 1}}, tools);
    // The first piece always starts at 0, so only later pieces need a visible first unit to find
    // their left.
    if (index > 0 && bounds.front().Width <= 0) return MeasureEdges(index, tools);
    const float left = index == 0 ? 0.0f : bounds.front().X;
    float edge = 0;
    for (const Gdiplus::RectF& range : bounds)
        if (range.Width > 0) edge = std::max(edge, range.X + range.Width - left);
    piece.left = left;
    piece.width = edge;
}

float EditLine::Width(std::size_t index, const LineTools& tools) {
    // The width is measured once and cached in the piece.
    if (!pieces_[index].width && CanMeasure(tools)) MeasureWidth(index, tools);
    // What cannot be measured (no graphics or font yet) stands at the line
    // start; it is not kept.
    return pieces_[index].width.value_or(0.0f);
}

float EditLine::Left(std::size_t index, const LineTools& tools) {
    Width(index, tools);
    return pieces_[index].left;
}

// Example: piece start 32, boundary 35 uses edges[2], the right edge of unit 34. A boundary at or
// past the piece's end is its full width. The result is 0 while nothing can be measured.
float EditLine::Within(std::size_t index, std::int32_t boundary, const LineTools& tools) {
    const Piece& piece = pieces_[index];
    if (boundary <= piece.start) return 0;
    if (boundary >= piece.start + piece.length) return Width(index, tools);
    if (piece.edges.empty() && CanMeasure(tools)) MeasureEdges(index, tools);
    const auto unit = static_cast<std::size_t>(boundary - 1 - piece.start);
    return unit < piece.edges.size() ? piece.edges[unit] : 0.0f;
}

// placed_ holds the x of consecutive pieces from placedFirst_ on, and grows one piece at a time in
// either direction. Example: with piece 3 placed at 10 and pieces 3 and 4 measuring 40 and 30,
// PieceX(5) adds 50, then 80. Only pieces crossed on the way get measured.
float EditLine::PieceX(std::size_t index, const LineTools& tools) {
    while (index < placedFirst_) {
        placed_.push_front(placed_.front() - Width(placedFirst_ - 1, tools));
        --placedFirst_;
    }
    while (index >= placedFirst_ + placed_.size()) {
        const std::size_t last = placedFirst_ + placed_.size() - 1;
        placed_.push_back(placed_.back() + Width(last, tools));
    }
    return placed_[index - placedFirst_];
}

// Makes the boundary stand at x by placing the start of its piece at x minus the boundary's offset
// in it. Earlier placements are dropped.
void EditLine::Anchor(std::int32_t boundary, float x, const LineTools& tools) {
    anchorPiece_ = pieces_.empty() ? 0 : PieceAt(std::clamp(boundary, 0, Length()));
    anchorX_ = pieces_.empty() ? x : x - Within(anchorPiece_, boundary, tools);
    placedFirst_ = anchorPiece_;
    placed_.assign(1, anchorX_);
}

// The signed distance between two boundaries, summed piece by piece. It gives up as soon as the
// running total passes the limit, so pieces past that point are never measured. An empty line is 0
// apart everywhere.
std::optional<float> EditLine::Distance(std::int32_t from, std::int32_t to, float limit, const LineTools& tools) {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, 0, Length());
    const bool rightwards = to >= from;
    const std::int32_t low = std::min(from, to);
    const std::int32_t high = std::max(from, to);
    float sum = 0;
    const auto add = [&](float part) { return (sum += part) <= limit; };
    bool inside = true;
    if (pieces_.empty()) {
        inside = add(0);
    } else if (const std::size_t lowPiece = PieceAt(low), highPiece = PieceAt(high); lowPiece == highPiece) {
        inside = add(Within(highPiece, high, tools) - Within(lowPiece, low, tools));
    } else if (rightwards) {
        // From `to` back to `from`: the pieces that will be looked at come first.
        inside = add(Within(highPiece, high, tools));
        for (std::size_t i = highPiece - 1; inside && i > lowPiece; --i) inside = add(Width(i, tools));
        inside = inside && add(Width(lowPiece, tools) - Within(lowPiece, low, tools));
    } else {
        inside = add(Width(lowPiece, tools) - Within(lowPiece, low, tools));
        for (std::size_t i = lowPiece + 1; inside && i < highPiece; ++i) inside = add(Width(i, tools));
        inside = inside && add(Within(highPiece, high, tools));
    }
    if (!inside) return std::nullopt;
    return rightwards ? sum : -sum;
}

float EditLine::X(std::int32_t boundary, const LineTools& tools) {
    if (pieces_.empty()) return anchorX_;
    boundary = std::clamp(boundary, 0, Length());
    const std::size_t index = PieceAt(boundary);
    return PieceX(index, tools) + Within(index, boundary, tools);
}

// The distance walk from the anchor is capped at the area's edge, so a boundary far out of view
// returns low or high without measuring every piece in between. Example: anchorX_ 3 and high 200
// cap a rightward walk at 197.
float EditLine::XBetween(std::int32_t boundary, float low, float high, const LineTools& tools) {
    const std::int32_t from = AnchorBoundary();
    const bool rightwards = boundary >= from;
    const auto distance = Distance(from, boundary, rightwards ? high - anchorX_ : anchorX_ - low, tools);
    if (!distance) return rightwards ? high : low;
    return std::clamp(X(boundary, tools), low, high);
}

// Moves from the anchor piece to the piece under x, then finds the nearest caret boundary on each
// side and returns the text position of the closer one. If x is left of every boundary, the first
// one right of it wins; past the end, the last one left of it wins.
std::int32_t EditLine::NearestPosition(float x, const LineTools& tools) {
    if (pieces_.empty()) return 0;
    // The piece under x, found outwards from the anchor.
    std::size_t index = anchorPiece_;
    while (index + 1 < pieces_.size() && PieceX(index + 1, tools) <= x) ++index;
    while (index > 0 && PieceX(index, tools) > x) --index;
    const std::int32_t pieceEnd = pieces_[index].start + pieces_[index].length;
    // The last caret boundary at or left of x, and the first right of it.
    std::optional<std::int32_t> before;
    for (std::int32_t b = pieceEnd; b >= 0 && !before; --b)
        if (IsPosition(b) && X(b, tools) <= x) before = b;
    std::optional<std::int32_t> after;
    for (std::int32_t b = before ? *before + 1 : 0; b <= Length() && !after; ++b)
        if (IsPosition(b) && X(b, tools) > x) after = b;
    // A tie goes to the left boundary. Example: boundaries at 10 and 18, click at 15: 5 is greater
    // than 3, so the right one is taken.
    if (before && after && x - X(*before, tools) > X(*after, tools) - x) before.reset();
    if (!before) return PositionAt(*after);
    // Of boundaries standing at the same x, the first.
    std::int32_t best = *before;
    const float bestX = X(best, tools);
    for (std::int32_t b = best - 1; b >= 0 && X(b, tools) == bestX; --b)
        if (IsPosition(b)) best = b;
    return PositionAt(best);
}

// first becomes the last piece starting before low, and last the last piece starting at or before
// high. The x returned is first's placed x minus its layout padding, so a layout started there
// draws that piece's first unit at its placed x.
EditLine::Span EditLine::Visible(float low, float high, const LineTools& tools) {
    if (pieces_.empty()) return {};
    std::size_t first = anchorPiece_;
    while (first > 0 && PieceX(first, tools) >= low) --first;
    while (first + 1 < pieces_.size() && PieceX(first + 1, tools) < low) ++first;
    std::size_t last = first;
    while (last + 1 < pieces_.size() && PieceX(last + 1, tools) <= high) ++last;
    return {pieces_[first].start, pieces_[last].start + pieces_[last].length,
            PieceX(first, tools) - Left(first, tools)};
}

// The keys the box acts on; `control` rows need Ctrl held and are refused
// in password mode.
struct EditBox::KeyAction {
    std::int32_t key;
    bool control;
    void (EditBox::*action)();
};

EditBox::EditBox() { State().tabStop = true; }
EditBox::~EditBox() = default;

// textStyle_ and BuildFormat come first because LayoutTextArea and Update measure with them.
// maxLength_ -1 means no limit. The line starts empty and anchored at the margin. The selected
// text colour defaults to the font's own colour.
bool EditBox::Create(SkinObject& host, const Rect& rect, const CreateArgs& args) {
    if (!Attach(host, rect, args.text, 1, args.visible.value_or(true), args.disabled)) return false;
    State().focusable = true;
    textStyle_ = FontRecord(args.textStyle.value_or(FontDescription{}));
    BuildFormat();
    selectionBackground_ = args.selectionBackground.value_or(MakeArgb(255, 0, 128, 255));
    selectionTextColour_ = args.selectionTextColour.value_or(textStyle_.Description().textColour);
    frameColour_ = args.frameColour.value_or(MakeArgb(128, 0, 0, 0));
    background_ = args.background.value_or(MakeArgb(1, 255, 255, 255));
    if (args.mask) mask_ = *args.mask;
    else mask_ = WideFromWString(std::wstring(1, kDefaultMask));
    inputMode_ = args.inputMode.value_or(kAnyCharacter);
    iconMode_ = args.iconMode;
    icon_ = args.icon.empty() ? GdipBitmap() : ImageFromBytes(args.icon);
    password_ = args.password;
    maxLength_ = -1;
    line_ = EditLine(kMarginLeft);
    LayoutTextArea();
    caret_ = anchor_ = 0;
    Update();
    return true;
}

void EditBox::BuildFormat() {
    // The new generation makes the next Remade throw away every width measured with the old
    // format.
    styleGeneration_ = NewStyleGeneration();
    Gdiplus::GpStringFormat* format = nullptr;
    // The box works on its own copy of the font record's format, so the flags set below leave the
    // record's format unchanged.
    if (textStyle_.Format()) gdip::GdipCloneStringFormat(textStyle_.Format(), &format);
    else gdip::GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    format_.reset(format);
    INT flags = 0;
    gdip::GdipGetStringFormatFlags(format, &flags);
    // NoWrap keeps one line. MeasureTrailingSpaces gives a trailing space width, so a caret after
    // it moves.
    flags |= Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
    gdip::GdipSetStringFormatFlags(format, flags);
    // The caret arithmetic assumes the line starts at the margin.
    gdip::GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentNear);
}

void EditBox::LayoutTextArea() {
    const auto w = static_cast<float>(GetWidth());
    const auto h = static_cast<float>(GetHeight());
    // A 3-pixel inset on every side. In icon mode 1 the left edge moves to 23, past the 16-pixel
    // icon drawn at x 4. Example: 100x24 gives {3,3,94,18}, or {23,3,74,18} with an icon.
    textArea_ = {3, 3, w - 6, h - 6};
    if (iconMode_ == 1 && icon_) textArea_ = {23, 3, w - 26, h - 6};
}

void EditBox::SetTextW(const WideText& text) {
    // Line breaks are stripped but no input filter is applied. Update runs only after Create has
    // built the format.
    SkinControl::SetTextW(WideFromWString(WithoutLineBreaks(text.ToWString())));
    const std::int32_t length = TextLength();
    if (length == 0) caret_ = anchor_ = 0;
    caret_ = std::clamp(caret_, 0, length);
    anchor_ = std::clamp(anchor_, 0, length);
    if (format_) Update();
}

// Stores the text as given, with no stripping and no Update; ReplaceSelection follows it with
// Update.
void EditBox::StoreText(const std::wstring& text) { SkinControl::SetTextW(WideFromWString(text)); }

// Reads without changing when no value is passed. A new limit leaves longer existing text as it
// is.
std::int32_t EditBox::MaxLength(std::optional<std::int32_t> value) {
    if (value) maxLength_ = *value;
    return maxLength_;
}

bool EditBox::Password(std::optional<bool> value) {
    if (value) {
        password_ = *value;
        Update();
    }
    return password_;
}

// Changing the mode does not re-filter the text already held.
std::int32_t EditBox::Mode(std::optional<std::int32_t> value) {
    if (value) inputMode_ = *value;
    return inputMode_;
}

FontDescription EditBox::TextStyle(std::optional<FontDescription> style) {
    if (style) {
        // Before the font changes, the scroll is tied to boundary 0, whose x does not depend on
        // the old font's widths.
        PinScrollToLineStart();
        textStyle_ = FontRecord(*style);
        BuildFormat();
        Update();
    }
    return textStyle_.Description();
}

void EditBox::Select(std::int32_t anchor, std::int32_t caret) {
    anchor_ = std::clamp(anchor, 0, TextLength());
    caret_ = std::clamp(caret, 0, TextLength());
    Update();
}

// Returns the real text units, never the mask.
std::wstring EditBox::SelectedText() const {
    const std::wstring text = GetTextW().ToWString();
    const auto first = static_cast<std::size_t>(std::min(anchor_, caret_));
    return text.substr(first, static_cast<std::size_t>(std::abs(caret_ - anchor_)));
}

// The mask is repeated once per byte of GetText. Example: two ANSI bytes with a one-unit mask show
// two units; with a two-unit mask, four.
std::wstring EditBox::DisplayText() const {
    if (!password_) return GetTextW().ToWString();
    const std::wstring mask = mask_.ToWString();
    const std::size_t bytes = GetText().size();
    std::wstring display;
    display.reserve(bytes * mask.size());
    for (std::size_t i = 0; i < bytes; ++i) display += mask;
    return display;
}

// Without a text style the font is null, so CanMeasure refuses and widths stay unmeasured.
LineTools EditBox::Tools() const { return {Graphics(), textStyle_ ? textStyle_.Font() : nullptr, format_.get()}; }

EditLine::Settings EditBox::LineSettings() const {
    Gdiplus::TextRenderingHint hint{};
    const bool measurable = Graphics() && textStyle_ && format_ &&
                            gdip::GdipGetTextRenderingHint(Graphics(), &hint) == Gdiplus::Ok;
    // The area's top and height are part of the settings because MeasureRanges lays text out in
    // that box.
    return {styleGeneration_, measurable ? static_cast<std::int32_t>(hint) : -1, textArea_.Y, textArea_.Height};
}

EditLine EditBox::RemadeLine() const {
    std::vector<std::int32_t> boundaries;
    if (password_) boundaries = MaskBoundaries(GetTextW().ToWString(), GetText(), mask_.Length());
    return line_.Remade(DisplayText(), std::move(boundaries), LineSettings());
}

// Works out where the target would fall if the current scroll were kept, starting from the old
// line's anchor boundary and x. When the text changed before that boundary, the scroll is first
// carried back to Shared() using the old widths. The result has no x when the target lies past an
// edge.
EditBox::Reach EditBox::ReachWithScrollKept(EditLine& line, std::int32_t target) const {
    const LineTools tools = Tools();
    const float left = textArea_.X;
    const float right = textArea_.X + textArea_.Width - 1;
    Reach reach{line_.AnchorBoundary(), line_.AnchorX()};
    const std::int32_t shared = line.Shared();
    if (reach.from > shared) {
        // The line changed before the scroll's boundary: the scroll is
        // carried back to where the two lines part by the old line's widths.
        // Whichever line has the shorter way from there is walked in full,
        // the other only as far as it takes to tell that the caret falls
        // left of the area.
        const std::int32_t oldWay = reach.from - shared;
        const std::int32_t newWay = target - shared;
        if (newWay <= 0 || oldWay <= newWay) {
            // When the caret is at or before Shared(), the walk is capped at the area's left edge:
            // passing it shows that Shared(), and so the caret, lies left of the area.
            const auto back = line_.Distance(shared, reach.from, newWay <= 0 ? reach.fromX - left : kNoLimit, tools);
            if (!back) return reach;  // the caret stands before a place already left of the area
            reach.from = shared;
            reach.fromX -= *back;
        } else {
            // The new line walks its shorter way in full; the old line then needs only to show
            // whether the caret ends up left of the area.
            const float ahead = *line.Distance(shared, target, kNoLimit, tools);
            const auto back = line_.Distance(shared, reach.from, reach.fromX + ahead - left, tools);
            if (!back) return reach;
            reach.from = shared;
            reach.fromX -= *back;
            reach.x = reach.fromX + ahead;
            return reach;
        }
    }
    // From the scroll's boundary to the caret, only as far as the area's edge.
    reach.beyondRight = target >= reach.from;
    const float limit = reach.beyondRight ? right - reach.fromX : reach.fromX - left;
    if (const auto distance = line.Distance(reach.from, target, limit, tools)) reach.x = reach.fromX + *distance;
    return reach;
}

float EditBox::PlaceCaret(EditLine& line, std::int32_t caret) {
    const LineTools tools = Tools();
    const float left = textArea_.X;
    const float right = textArea_.X + textArea_.Width - 1;
    const std::int32_t target = line.Boundary(caret);
    const Reach reach = ReachWithScrollKept(line, target);
    // Scroll so that the caret stays inside the text area; never further
    // right than the margin's resting place.
    float x = reach.x.value_or(reach.beyondRight ? right : left);
    if (x > right) x = right;
    if (x < left) x = left;
    if (reach.x && x == *reach.x) line.Anchor(reach.from, reach.fromX, tools);
    else line.Anchor(target, x, tools);
    // If the text start would then sit right of the margin, leaving empty space before the text,
    // the start goes back to the margin. Example: a 50-wide text with its caret pinned at 94 would
    // start at 44.
    if (const auto offset = line.Distance(0, target, x - kMarginLeft, tools); offset && x - *offset > kMarginLeft)
        line.Anchor(0, kMarginLeft, tools);
    return line.X(target, tools);
}

void EditBox::PinScrollToLineStart() {
    const LineTools tools = Tools();
    // The anchor moves to boundary 0 at its current x, so the view does not move.
    line_.Anchor(0, line_.X(0, tools), tools);
}

// Brings line_ up to the shown text when it changed since the last Measure, for example while the
// box had no surface. The x carried over is at the earlier of the old anchor and Shared(), a place
// both lines agree on.
void EditBox::FollowShownText() {
    const EditLine::Settings now = LineSettings();
    const EditLine::Settings& before = line_.MeasuredWith();
    // The graphics' hint alone moves nothing that is drawn.
    if (DisplayText() == line_.Units() && now.style == before.style && now.top == before.top &&
        now.height == before.height)
        return;
    EditLine line = RemadeLine();
    const LineTools tools = Tools();
    const std::int32_t from = std::min(line_.AnchorBoundary(), line.Shared());
    line.Anchor(from, line_.X(from, tools), tools);
    line_ = std::move(line);
}

// The order matters: caret and anchor are clamped before the line is remade, the caret is placed
// before the line is stored, and the selection is measured on the stored line.
void EditBox::Measure() {
    const std::int32_t length = TextLength();
    // The text may have changed while the box was detached and not measured.
    caret_ = std::clamp(caret_, 0, length);
    anchor_ = std::clamp(anchor_, 0, length);
    EditLine line = RemadeLine();
    caretX_ = PlaceCaret(line, caret_);
    line_ = std::move(line);

    Gdiplus::REAL fontHeight = 0;
    if (textStyle_) gdip::GdipGetFontHeight(textStyle_.Font(), Graphics(), &fontHeight);
    lineHeight_ = fontHeight;
    Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
    gdip::GdipGetStringFormatLineAlign(format_.get(), &lineAlign);
    const float spare = textArea_.Height - fontHeight;
    // Example: an area top of 3 and height 18 with a 14-high font, centred, gives a line top of 5.
    lineTop_ = textArea_.Y + (lineAlign == Gdiplus::StringAlignmentCenter ? spare / 2
                              : lineAlign == Gdiplus::StringAlignmentFar  ? spare
                                                                           : 0);

    // Only the part of the selection in the text area is drawn: an end out
    // of view is drawn just outside it, and measured only when asked for.
    selectionFirst_ = line_.Boundary(std::min(anchor_, caret_));
    selectionLast_ = line_.Boundary(std::max(anchor_, caret_));
    const LineTools tools = Tools();
    // One pixel outside the area on each side, so a clamped end is hidden by the clip.
    const float low = std::floor(textArea_.X) - 1;
    const float high = std::max(low, std::ceil(textArea_.X + textArea_.Width) + 1);
    const float shownFirst = line_.XBetween(selectionFirst_, low, high, tools);
    const float shownLast = line_.XBetween(selectionLast_, low, high, tools);
    selectionShown_ = {shownFirst, lineTop_, shownLast - shownFirst, lineHeight_};
}

// Unlike selectionShown_, this measures the exact ends, walking every piece in between.
Gdiplus::RectF EditBox::SelectionRect() const {
    const LineTools tools = Tools();
    const float first = line_.X(selectionFirst_, tools);
    return {first, lineTop_, line_.X(selectionLast_, tools) - first, lineHeight_};
}

void EditBox::Update() {
    // Nothing is measured before Create has built the format and a drawing surface exists.
    if (!format_ || !DrawingSurface()) return;
    Measure();
    Refresh();
}

std::int32_t EditBox::IndexAt(std::int32_t x) const {
    // The line may be that of a text measured before it last changed.
    return std::min(line_.NearestPosition(static_cast<float>(x), Tools()), TextLength());
}

// The order is background, frame, icon, then the text area clipped with selection, text and caret.
// FollowShownText runs before line_ is read for drawing.
void EditBox::Draw(Gdiplus::GpGraphics* graphics) {
    const std::int32_t w = GetWidth();
    const std::int32_t h = GetHeight();
    FillRectColour(graphics, background_, 0, 0, w, h);
    DrawRectOutline(graphics, frameColour_, 0, 0, w - 1, h - 1);
    if (iconMode_ == 1 && icon_)
        DrawImage(icon_.get(), graphics, 4, (h - kIconSize) / 2, {.width = kIconSize, .height = kIconSize});

    gdip::GdipSetClipRect(graphics, textArea_.X, textArea_.Y, textArea_.Width, textArea_.Height,
                          Gdiplus::CombineModeReplace);
    const Gdiplus::RectF& selection = selectionShown_;
    if (selection.Width > 0) {
        auto brush = MakeSolidBrush(selectionBackground_);
        gdip::GdipFillRectangle(graphics, brush.get(), selection.X, selection.Y, selection.Width, selection.Height);
    }
    FollowShownText();
    if (textStyle_ && line_.Length() > 0) {
        // Drawing uses the toolkit's default hint; measuring goes back to the hint stored in the
        // line's settings through HintScope.
        gdip::GdipSetTextRenderingHint(graphics, static_cast<Gdiplus::TextRenderingHint>(DefaultTextRenderingHint()));
        // Only the pieces that reach into the text area are drawn, with a
        // line's height either side for glyphs reaching past their advance,
        // as one text laid out from the first one's measured place.
        const EditLine::Span span =
            line_.Visible(textArea_.X - lineHeight_, textArea_.X + textArea_.Width + lineHeight_, Tools());
        // Starting the layout at span.x puts the first drawn unit at its measured place.
        const Gdiplus::RectF layout{span.x, textArea_.Y, kLayoutWidth, textArea_.Height};
        const auto drawText = [&](Gdiplus::GpBrush* brush) {
            gdip::GdipDrawString(graphics, line_.Units().c_str() + span.first, span.last - span.first,
                                 textStyle_.Font(), &layout, format_.get(), brush);
        };
        if (selection.Width > 0) {
            // The line is drawn twice, each time clipped to its own part, so
            // that the edges of a glyph cut by the selection take one colour
            // only, never one blended over the other.
            gdip::GdipSetClipRect(graphics, selection.X, selection.Y, selection.Width, selection.Height,
                                  Gdiplus::CombineModeExclude);
            drawText(textStyle_.TextBrush());
            gdip::GdipSetClipRect(graphics, textArea_.X, textArea_.Y, textArea_.Width, textArea_.Height,
                                  Gdiplus::CombineModeReplace);
            gdip::GdipSetClipRect(graphics, selection.X, selection.Y, selection.Width, selection.Height,
                                  Gdiplus::CombineModeIntersect);
            auto selected = MakeSolidBrush(selectionTextColour_);
            drawText(selected.get());
        } else {
            drawText(textStyle_.TextBrush());
        }
    }
    gdip::GdipResetClip(graphics);

    if (caretVisible_) {
        auto pen = MakePen(kCaretColour);
        // The caret spans the line's height at the x found by PlaceCaret.
        gdip::GdipDrawLine(graphics, pen.get(), caretX_, lineTop_, caretX_, lineTop_ + lineHeight_ - 1);
    }
}

void EditBox::OnLeftDown(Point point) {
    SetCursorShape(IDC_IBEAM);
    // Capture keeps moves outside the box coming in while dragging.
    CaptureMouse();
    caret_ = IndexAt(point.x);
    anchor_ = caret_;
    Update();
}

void EditBox::OnMouseMove(Point point) {
    if (!LeftButtonHeld()) return;
    // A point left of the box arrives with a negative x: select back to 0.
    caret_ = point.x < 0 ? 0 : IndexAt(point.x);
    Update();
}

void EditBox::OnMouseEnter() {
    SetCursorShape(IDC_IBEAM);
    // The enter and leave events are raised only in read-only mode.
    if (inputMode_ == kReadOnly) RaiseEvent(kUserMouseEnter);
}

void EditBox::OnMouseLeave() {
    SetCursorShape(IDC_ARROW);
    if (inputMode_ == kReadOnly) RaiseEvent(kUserMouseLeave);
}

void EditBox::OnKeyDown(std::int32_t key) {
    static constexpr KeyAction kKeys[] = {
        {VK_BACK, false, &EditBox::Backspace},
        {VK_DELETE, false, &EditBox::DeleteForward},
        {VK_LEFT, false, &EditBox::MoveCaretLeft},
        {VK_RIGHT, false, &EditBox::MoveCaretRight},
        {VK_RETURN, false, &EditBox::PressEnter},
        {'V', true, &EditBox::Paste},
        {'C', true, &EditBox::Copy},
        {'X', true, &EditBox::Cut},
        {'A', true, &EditBox::SelectAll},
    };
    if (inputMode_ == kReadOnly) return;
    const bool control = KeyHeld(VK_CONTROL);
    // The first matching row acts. Rows without control act whether or not Ctrl is held, so
    // Ctrl+Left moves like Left.
    for (const KeyAction& action : kKeys) {
        if (action.key != key || (action.control && !control)) continue;
        // The clipboard and select-all never expose a password.
        if (action.control && password_) return;
        (this->*action.action)();
        return;
    }
}

void EditBox::OnChar(std::int32_t code) {
    if (inputMode_ == kReadOnly) return;
    // The character a Ctrl or Alt chord produces, such as Ctrl+V's, is never typed. Backspace
    // arrives as a key and is handled in OnKeyDown.
    if (KeyHeld(VK_ESCAPE) || KeyHeld(VK_RETURN) || KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU)) return;
    const auto character = static_cast<wchar_t>(code);
    if (character == L'\b' || !Accepts(character)) return;
    // At the limit, typing can only replace a selection.
    if (maxLength_ != -1 && TextLength() >= maxLength_ && SelectionLength() == 0) return;
    ReplaceSelection(std::wstring(1, character));
    RaiseEvent(kUserTextChanged);
}

void EditBox::OnFocus(ObjectHandle) {
    // The caret shows at once; the timer then toggles it.
    StartTimer(kCaretTimerKey, kCaretInterval);
    caretVisible_ = true;
    Update();
}

void EditBox::OnBlur(ObjectHandle) {
    StopTimer(kCaretTimerKey);
    caretVisible_ = false;
    // Losing focus collapses the selection to the caret.
    anchor_ = caret_;
    Update();
}

void EditBox::OnTimer(std::int32_t key, EventParam) {
    if (key != kCaretTimerKey) return;
    caretVisible_ = !caretVisible_;
    // Only a redraw is needed: the caret's x does not change.
    Refresh();
}

bool EditBox::Accepts(wchar_t code) const {
    for (const InputFilter& filter : kInputFilters)
        if (filter.mode == inputMode_) return filter.accepts(code);
    // A mode without a row accepts what kAnyCharacter does.
    return code >= 32;
}

std::wstring EditBox::Filtered(const std::wstring& text) const {
    std::wstring kept;
    // Line breaks go first, then each unit must pass the mode's filter, which removes every unit
    // below 32.
    for (wchar_t c : WithoutLineBreaks(text))
        if (Accepts(c)) kept += c;
    return kept;
}

void EditBox::ReplaceSelection(const std::wstring& replacement) {
    std::wstring text = GetTextW().ToWString();
    const auto first = static_cast<std::size_t>(std::min(anchor_, caret_));
    text.replace(first, static_cast<std::size_t>(std::abs(caret_ - anchor_)), replacement);
    // The caret lands after the inserted text. Example: "hello" with anchor 1 and caret 3,
    // replaced by "XY", gives "hXYlo" with the caret at 3.
    caret_ = anchor_ = static_cast<std::int32_t>(first + replacement.size());
    StoreText(text);
    Update();
}

bool EditBox::DeleteSelection() {
    if (SelectionLength() == 0) return false;
    ReplaceSelection({});
    return true;
}

void EditBox::Backspace() {
    if (!DeleteSelection() && caret_ > 0) {
        anchor_ = caret_ - 1;
        ReplaceSelection({});
    }
    // The event is raised even when the caret is at 0 and nothing was removed.
    RaiseEvent(kUserTextChanged);
}

void EditBox::DeleteForward() {
    if (!DeleteSelection() && caret_ < TextLength()) {
        anchor_ = caret_ + 1;
        ReplaceSelection({});
    }
    RaiseEvent(kUserTextChanged);
}

void EditBox::MoveCaret(std::int32_t delta) {
    caret_ = std::clamp(caret_ + delta, 0, TextLength());
    // Any selection collapses to the caret.
    anchor_ = caret_;
    Update();
}

void EditBox::PressEnter() { RaiseEvent(kUserEnter); }

void EditBox::Paste() {
    // Pasted text obeys the same filter and limit as typing.
    std::wstring pasted = Filtered(ClipboardText());
    if (maxLength_ != -1) {
        // Room counts the selection as freed. Example: limit 10, text 8 with 3 selected gives room
        // 5, and the paste is cut to 5 units. A negative room pastes nothing.
        const std::int32_t room = maxLength_ - (TextLength() - std::abs(SelectionLength()));
        pasted.resize(static_cast<std::size_t>(std::clamp(room, 0, static_cast<std::int32_t>(pasted.size()))));
    }
    ReplaceSelection(pasted);
    RaiseEvent(kUserTextChanged);
}

void EditBox::Copy() {
    if (SelectionLength() == 0) return;
    WideFromWString(SelectedText()).ToClipboard();
}

void EditBox::Cut() {
    if (SelectionLength() == 0) return;
    // Copy reads the selection, so it has to run before the selection is deleted.
    Copy();
    DeleteSelection();
    RaiseEvent(kUserTextChanged);
}

void EditBox::SelectAll() {
    anchor_ = 0;
    caret_ = TextLength();
    Update();
}

PropertyList EditBox::GetProperties() const {
    // Colours are written as decimal Argb numbers, which ApplyProperties reads back with
    // PropertyInteger.
    return {
        {"SelectBkgColor", "选中背景颜色", std::to_string(selectionBackground_), {}},
        {"SelectColor", "选中文本颜色", std::to_string(selectionTextColour_), {}},
        {"FarmeColor", "边框颜色", std::to_string(frameColour_), {}},
        {"BkgColor", "背景颜色", std::to_string(background_), {}},
        TextFormatProperty(textStyle_),
    };
}

void EditBox::ApplyProperties(const PropertyValues& values) {
    const std::pair<const char*, Argb*> targets[] = {
        {"SelectBkgColor", &selectionBackground_},
        {"SelectColor", &selectionTextColour_},
        {"FarmeColor", &frameColour_},
        {"BkgColor", &background_},
    };
    // Unknown keys are ignored, and a value that is not an integer leaves its colour unchanged.
    for (const auto& [key, value] : values)
        for (const auto& [name, colour] : targets)
            if (key == name)
                if (const auto integer = PropertyInteger(value)) *colour = static_cast<Argb>(*integer);
    // The box draws with its own copy of the format, kept on one line and
    // inside-aligned for the caret arithmetic.
    if (ApplyTextFormatProperty(textStyle_, values)) {
        PinScrollToLineStart();
        BuildFormat();
        // Colours need no new measuring; only a changed text format does.
        Measure();
    }
    Refresh();
}

void EditBox::CopyOwnSettingsFrom(const EditBox& other) {
    // The font record is rebuilt from the original's description and format settings, so the copy
    // owns its own font and format.
    textStyle_ = FontRecord(other.textStyle_.Description());
    textStyle_.ApplyFormatSettings(other.textStyle_.FormatSettings());
    BuildFormat();
    // The copy's font and format are the original's: so are its line's measurements.
    styleGeneration_ = other.styleGeneration_;
    line_ = other.line_;
    selectionBackground_ = other.selectionBackground_;
    selectionTextColour_ = other.selectionTextColour_;
    frameColour_ = other.frameColour_;
    background_ = other.background_;
    anchor_ = other.anchor_;
    caret_ = other.caret_;
    password_ = other.password_;
    maxLength_ = other.maxLength_;
    mask_ = other.mask_;
    iconMode_ = other.iconMode_;
    // The icon is cloned, so each box owns its own bitmap.
    icon_ = CloneBitmap(other.icon_);
    textArea_ = other.textArea_;
    inputMode_ = other.inputMode_;
}

}  // namespace lirvo
