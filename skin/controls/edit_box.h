#pragma once
// EditBox: single-line text input drawn into its surface: caret, selection
// by mouse and keys, clipboard, character filters by input mode, a maximum
// length and a password mask. Positions count UTF-16 units from 0. The box
// owns its text style, its string format and its icon; its caret timer runs
// only while it has the focus.

#include <oleacc.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/controls/control_properties.h"
#include "skin/controls/skin_control.h"
#include "skin/core/gdiplus_api.h"
#include "skin/core/shared_routines.h"
#include "skin/window/drawing.h"

namespace lirvo {

// The GDI+ objects a line is measured with: its box's own.
struct LineTools {
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdiplus::GpFont* font = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
};

// EditLine: where the caret positions of an edit box's one line stand, and
// where the line stands in the box. The line (what is drawn: the text or its
// mask) is cut into pieces of at most 32 units counted from its start, the
// most ranges GDI+ measures at once; each piece is measured as a text of its
// own and placed where the piece before it ends. A piece is measured the
// first time something asks where a position in it stands, and kept while
// the line is drawn with the same units, font, format, layout and text
// rendering hint, so a long line costs what is looked at near the view, not
// its length. The scroll is kept as the x of one piece's start (the anchor)
// rather than of the line start, which would need every piece before it.
// The box owns its line; the line never draws and never changes the text.
class EditLine {
public:
    // What a measurement depends on besides the units.
    struct Settings {
        std::uint64_t style = 0;  // the box's font and format, by generation
        std::int32_t hint = -1;   // the graphics' text rendering hint; -1: nothing can be measured
        float top = 0;            // the layout rectangle's top and height
        float height = 0;
        bool operator==(const Settings&) const = default;
    };
    // Units of the line to draw, from `first` up to `last`, with the x at
    // which GDI+ is to lay them out.
    struct Span {
        std::int32_t first = 0;
        std::int32_t last = 0;
        float x = 0;
    };

    // An empty line starting at x.
    explicit EditLine(float x = 0);
    // `boundaries` holds, for each caret position, the unit it stands before
    // (a masked character shows several); empty when each position is its unit.
    EditLine(std::wstring units, std::vector<std::int32_t> boundaries, const Settings& settings);

    // A line of other units or settings that keeps this one's measurements of
    // the pieces the two share: those before the first changed unit, when
    // the settings are the same. Its anchor is still to be set.
    EditLine Remade(std::wstring units, std::vector<std::int32_t> boundaries, const Settings& settings) const;
    // Where that sharing ends: pieces starting before this unit are this
    // line's predecessor's, and so are the distances between those starts.
    std::int32_t Shared() const { return shared_; }

    const std::wstring& Units() const { return units_; }
    std::int32_t Length() const { return static_cast<std::int32_t>(units_.size()); }
    const Settings& MeasuredWith() const { return settings_; }
    // The unit a caret position stands before, and the first caret position
    // standing before a unit.
    std::int32_t Boundary(std::int32_t position) const;
    std::int32_t PositionAt(std::int32_t boundary) const;

    std::int32_t AnchorBoundary() const;
    float AnchorX() const { return anchorX_; }
    // Places the line so that `boundary` stands at x.
    void Anchor(std::int32_t boundary, float x, const LineTools& tools);

    // The distance from one boundary to another (negative leftwards) when it
    // is at most `limit` either way, otherwise nothing; walked from `to`, and
    // measuring no further than it takes to tell.
    std::optional<float> Distance(std::int32_t from, std::int32_t to, float limit, const LineTools& tools);
    // Where a boundary stands in the box.
    float X(std::int32_t boundary, const LineTools& tools);
    // The boundary's x, or `low` / `high` when it stands beyond them.
    float XBetween(std::int32_t boundary, float low, float high, const LineTools& tools);
    // The caret position nearest to x; the first of several as near.
    std::int32_t NearestPosition(float x, const LineTools& tools);
    // The pieces that reach into low..high.
    Span Visible(float low, float high, const LineTools& tools);

private:
    struct Piece {
        std::int32_t start = 0;
        std::int32_t length = 0;
        // From its start to its last unit's right edge, once measured.
        std::optional<float> width;
        float left = 0;            // its first unit's left edge in its own layout
        std::vector<float> edges;  // each unit's right edge from its start, never decreasing; once asked for
    };

    std::size_t PieceAt(std::int32_t boundary) const;
    bool CanMeasure(const LineTools& tools) const;
    // The bounds of the ranges of the piece, measured as a text of its own.
    std::vector<Gdiplus::RectF> MeasureRanges(const Piece& piece, const std::vector<Gdiplus::CharacterRange>& ranges,
                                              const LineTools& tools) const;
    void MeasureEdges(std::size_t index, const LineTools& tools);
    void MeasureWidth(std::size_t index, const LineTools& tools);
    float Width(std::size_t index, const LineTools& tools);
    float Left(std::size_t index, const LineTools& tools);
    // From the piece's start to the boundary, which lies in it or at its end.
    float Within(std::size_t index, std::int32_t boundary, const LineTools& tools);
    float PieceX(std::size_t index, const LineTools& tools);
    bool IsPosition(std::int32_t boundary) const;

    std::wstring units_;
    std::vector<std::int32_t> boundaries_;
    Settings settings_;
    std::vector<Piece> pieces_;
    std::int32_t shared_ = 0;
    std::size_t anchorPiece_ = 0;
    float anchorX_ = 0;
    // The x of the starts of the pieces from `placedFirst_` on, found
    // outwards from the anchor as they are asked for.
    std::size_t placedFirst_ = 0;
    std::deque<float> placed_;
};

class EditBox : public SkinControl {
public:
    enum InputMode : std::int32_t {
        kAnyCharacter = 0,
        kReadOnly = 1,
        kDigits = 2,
        kUpperCase = 3,
        kLowerCase = 4,
        kLettersAndDigits = 5,
        kLetters = 6,
        kNumber = 7,  // digits, '.', '-' and '+'
        kPrintableAscii = 8,
    };
    // User events of the box besides the base's.
    static constexpr std::int32_t kUserTextChanged = 17;
    static constexpr std::int32_t kUserEnter = 19;
    static constexpr std::int32_t kCaretTimerKey = 2;
    static constexpr std::uint32_t kCaretInterval = 500;

    struct CreateArgs {
        WideText text;
        std::optional<FontDescription> textStyle;
        std::optional<std::int32_t> inputMode;
        std::optional<Argb> selectionBackground;
        std::optional<Argb> selectionTextColour;
        std::optional<Argb> frameColour;
        std::optional<Argb> background;
        std::int32_t iconMode = 0;
        ByteArray icon;
        bool password = false;
        std::optional<WideText> mask;
        std::optional<bool> visible;
        bool disabled = false;
    };

    EditBox();
    ~EditBox() override;

    std::unique_ptr<SkinControl> Clone() const override { return CloneAs(*this); }
    void CopyOwnSettingsFrom(const EditBox& other);

    virtual bool Create(SkinObject& host, const Rect& rect, const CreateArgs& args);

    std::int32_t AccessibleRole() const override { return ROLE_SYSTEM_TEXT; }
    std::optional<WideText> AccessibleValue() const override { return GetTextW(); }
    // Line breaks are dropped: the text stays on one line.
    void SetTextW(const WideText& text) override;

    virtual std::int32_t MaxLength(std::optional<std::int32_t> value = std::nullopt);
    virtual bool Password(std::optional<bool> value = std::nullopt);
    virtual std::int32_t Mode(std::optional<std::int32_t> value = std::nullopt);
    virtual FontDescription TextStyle(std::optional<FontDescription> style = std::nullopt);

    virtual void ApplyProperties(const PropertyValues& values);
    virtual PropertyList GetProperties() const;
    // Selects from anchor to caret (clamped to the text).
    virtual void Select(std::int32_t anchor, std::int32_t caret);

    std::int32_t Caret() const { return caret_; }
    std::int32_t Anchor() const { return anchor_; }
    std::int32_t SelectionLength() const { return caret_ - anchor_; }
    std::wstring SelectedText() const;
    // What is drawn: the text, or the mask once per byte of its ANSI form.
    std::wstring DisplayText() const;
    bool CaretVisible() const { return caretVisible_; }
    // Caret position in the control and the selection's extent, both ends
    // where they stand even out of view.
    float CaretX() const { return caretX_; }
    Gdiplus::RectF SelectionRect() const;
    Gdiplus::RectF TextArea() const { return textArea_; }

protected:
    void Draw(Gdiplus::GpGraphics* graphics) override;
    void OnLeftDown(Point point) override;
    void OnLeftUp(Point) override { ReleaseMouse(); }
    void OnMouseMove(Point point) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnKeyDown(std::int32_t key) override;
    void OnChar(std::int32_t code) override;
    void OnFocus(ObjectHandle) override;
    void OnBlur(ObjectHandle) override;
    void OnTimer(std::int32_t key, EventParam) override;
    void OnHostEvent8(EventParam, EventParam) override { LayoutTextArea(); }

private:
    struct FormatDeleter {
        void operator()(Gdiplus::GpStringFormat* format) const { gdip::GdipDeleteStringFormat(format); }
    };
    struct KeyAction;

    void LayoutTextArea();
    void BuildFormat();
    // Recomputes caret, selection and scroll, then refreshes.
    void Update();
    void Measure();
    LineTools Tools() const;
    EditLine::Settings LineSettings() const;
    // The line as it is to be drawn now, of the text or its mask.
    EditLine RemadeLine() const;
    // Where the caret at `target` of `line` stands with the scroll that
    // line_ keeps: its x, unless it falls beyond one side of the text area
    // (then only which), and the scroll as a boundary of `line` with its x.
    struct Reach {
        std::int32_t from = 0;
        float fromX = 0;
        std::optional<float> x;
        bool beyondRight = false;
    };
    Reach ReachWithScrollKept(EditLine& line, std::int32_t target) const;
    // Places the caret in `line`, scrolling where it must, anchors `line`
    // where the box now shows it and returns the caret's x.
    float PlaceCaret(EditLine& line, std::int32_t caret);
    // Moves the anchor to the line start while the font and format the line
    // was measured with still exist, so the scroll outlives them.
    void PinScrollToLineStart();
    // Brings line_ to the text shown now without a measure, the line start
    // staying where it stood, as drawing a text set while detached needs.
    void FollowShownText();
    std::int32_t IndexAt(std::int32_t x) const;
    bool Accepts(wchar_t code) const;
    std::wstring Filtered(const std::wstring& text) const;
    // Replaces the selection (or inserts at the caret) and moves the caret
    // after the new text.
    void ReplaceSelection(const std::wstring& replacement);
    void StoreText(const std::wstring& text);
    bool DeleteSelection();
    void Backspace();
    void DeleteForward();
    void MoveCaret(std::int32_t delta);
    void MoveCaretLeft() { MoveCaret(-1); }
    void MoveCaretRight() { MoveCaret(1); }
    void PressEnter();
    void Paste();
    void Copy();
    void Cut();
    void SelectAll();

    FontRecord textStyle_;
    std::unique_ptr<Gdiplus::GpStringFormat, FormatDeleter> format_;
    Argb selectionBackground_ = 0;
    Argb selectionTextColour_ = 0;
    Argb frameColour_ = 0;
    Argb background_ = 0;
    bool caretVisible_ = false;
    std::int32_t anchor_ = 0;
    std::int32_t caret_ = 0;
    bool password_ = false;
    std::int32_t maxLength_ = -1;
    WideText mask_;
    std::int32_t iconMode_ = 0;
    GdipBitmap icon_;
    Gdiplus::RectF textArea_{};
    std::int32_t inputMode_ = kAnyCharacter;

    // Measured lazily, from const hit tests and accessors too.
    mutable EditLine line_{kMarginLeft};
    std::uint64_t styleGeneration_ = 0;
    float caretX_ = kMarginLeft;
    float lineTop_ = 0;
    float lineHeight_ = 0;
    // The selection's ends as line boundaries, and its rectangle as drawn:
    // ends out of view stand just outside the text area.
    std::int32_t selectionFirst_ = 0;
    std::int32_t selectionLast_ = 0;
    Gdiplus::RectF selectionShown_{};

    static constexpr float kMarginLeft = 5;
};

}  // namespace lirvo
