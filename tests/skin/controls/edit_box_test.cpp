/*
 * Tests the single-line edit box through real window messages on a host window: typing filtered by
 * input mode and maximum length, editing and caret keys, mouse drag selection, the system
 * clipboard, password masking, caret blinking tied to the focus, selection colours read back from
 * pixels, and the measuring of very long scrolled lines. Each test builds the box with MakeBox,
 * which also clicks inside it so it has the focus before keys arrive, and counts user events by
 * event number. Ctrl combinations are made by writing the thread's keyboard state, because
 * WM_KEYDOWN and WM_CHAR sent this way carry no modifier state of their own.
 */
#include "skin/controls/edit_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "skin/controls/control_timers.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"
#include "tests/skin/controls/control_fixture.h"

namespace lirvo {
namespace {

using testing::ControlTest;

// The box's rectangle in host coordinates: left 20, top 20, 200 wide, 26 high.
constexpr Rect kBox{20, 20, 200, 26};
// 25 is 5 pixels past the box's left edge and 33 is its vertical middle (20 + 26 / 2), so clicks
// here land inside the box near the start of its text.
constexpr int kInsideX = 25, kInsideY = 33;  // window coordinates inside the box

// Holds a key down in this thread's keyboard state for the scope.
class KeyHeld {
public:
    // 0x80 is the high bit that GetKeyboardState and GetKeyState report as down; the destructor
    // writes 0, which also drops any toggle bit the key had.
    explicit KeyHeld(int key) : key_(key) { Set(0x80); }
    ~KeyHeld() { Set(0); }
    KeyHeld(const KeyHeld&) = delete;
    KeyHeld& operator=(const KeyHeld&) = delete;

private:
    // Reads the whole 256-byte state, changes one entry and writes it all back so every other key
    // keeps its state; SetKeyboardState changes only the calling thread's state, which is the
    // thread that handles the sent messages.
    void Set(BYTE value) {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[key_] = value;
        ::SetKeyboardState(state);
    }
    int key_;
};

// One WM_CHAR per UTF-16 unit, with nothing translated from key presses.
void Type(const SkinWindow& host, const std::wstring& text) {
    for (wchar_t c : text) testing::Char(host, c);
}

// Ctrl is held only while this one WM_KEYDOWN is handled; an uppercase letter such as 'A' is its
// own virtual-key code.
void ControlKey(const SkinWindow& host, char key) {
    KeyHeld control(VK_CONTROL);
    testing::KeyDown(host, static_cast<UINT>(key));
}

// Returns an empty string when the clipboard cannot be opened or holds no CF_UNICODETEXT; the text
// is copied out before GlobalUnlock and CloseClipboard, since the handle belongs to the clipboard.
std::wstring ClipboardText() {
    std::wstring text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = units;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

class EditBoxTest : public ControlTest {
protected:
    // Every test gets a new host window; the box is a fixture member that the looping tests detach
    // and create again.
    void SetUp() override { host = MakeHost(); }
    // A box with the focus, events 17 and 19 counted.
    void MakeBox(EditBox::CreateArgs args) {
        // ASSERT in a void helper returns only from MakeBox, so the test body goes on after a
        // failed Create.
        ASSERT_TRUE(box.Create(*host, kBox, args));
        // Counts each event number into userEvents and returns 0; the looping tests clear the map
        // themselves when they rebuild the box.
        box.SetEventHandler([this](HWND, ObjectHandle, std::int32_t event, EventParam, EventParam, EventParam,
                                   EventParam, EventParam) {
            ++userEvents[event];
            return 0;
        });
        // The click gives the box the focus, which typing and key handling need, and puts the
        // caret where it lands.
        testing::LeftClick(*host, kInsideX, kInsideY);
    }
    std::wstring Text() const { return box.GetTextW().ToWString(); }

    std::unique_ptr<SkinWindow> host;
    EditBox box;
    std::map<std::int32_t, int> userEvents;
};

TEST_F(EditBoxTest, TextShortenedWhileDetachedIsClickedSafely) {
    MakeBox({.text = MakeWideText("abcdefgh")});
    // Ten pixels before the box's right end lies past the last letter, so the caret goes to the
    // end: 8 for "abcdefgh".
    testing::LeftClick(*host, kBox.left + kBox.width - 10, kInsideY);
    ASSERT_EQ(box.Caret(), 8);
    box.Detach();
    // The text is cut to "ab" while the box is detached, then the box is attached again with that
    // text; the next click past the end must land at 2, the end of the text it has now.
    box.SetText("ab");
    ASSERT_TRUE(box.Attach(*host, kBox, box.GetTextW(), 1));
    testing::LeftClick(*host, kBox.left + kBox.width - 10, kInsideY);
    EXPECT_EQ(box.Caret(), 2) << "the end of the text it has now";
    // An insertion at the clamped caret proves the index is usable: "x" goes in at position 2.
    Type(*host, L"x");
    EXPECT_EQ(Text(), L"abx");
}

TEST_F(EditBoxTest, TypingFollowsTheInputModeAndTheMaximumLength) {
    // Each case names a mode and a maximum length (-1 for none); for example digits typed as
    // "a1b2" keep "12", the caret ends at 2, and two text-changed events are counted, one for each
    // kept character.
    const struct {
        std::int32_t mode;
        std::int32_t maxLength;
        std::wstring typed;
        std::wstring expected;
    } cases[] = {
        {EditBox::kAnyCharacter, -1, L"ab 1\x4E2D", L"ab 1\x4E2D"},
        {EditBox::kDigits, -1, L"a1b2", L"12"},
        {EditBox::kUpperCase, -1, L"aBcD", L"BD"},
        {EditBox::kLowerCase, -1, L"aBcD", L"ac"},
        {EditBox::kReadOnly, -1, L"abc", L""},
        {EditBox::kAnyCharacter, 5, L"123456", L"12345"},
        {EditBox::kAnyCharacter, -1, L"a\bb", L"ab"},  // Backspace works as a key only
    };
    for (const auto& c : cases) {
        // The box is detached before MakeBox creates it again for the next case, so every case
        // starts from an empty box with fresh counts.
        box.Detach();
        userEvents.clear();
        MakeBox({.inputMode = c.mode});
        // Set after MakeBox, so the limit applies to a box that already has the focus.
        box.MaxLength(c.maxLength);
        Type(*host, c.typed);
        EXPECT_EQ(Text(), c.expected) << "mode " << c.mode;
        EXPECT_EQ(box.Caret(), static_cast<std::int32_t>(c.expected.size()));
        // Every kept character raises exactly one text-changed event; dropped ones raise none.
        EXPECT_EQ(userEvents[EditBox::kUserTextChanged], static_cast<int>(c.expected.size()));
    }

    box.Detach();
    MakeBox({});
    {
        // WM_CHAR arriving while Ctrl is down in the thread's state inserts nothing.
        KeyHeld control(VK_CONTROL);
        Type(*host, L"x");
    }
    EXPECT_EQ(Text(), L"") << "nothing is typed while Ctrl is held";
}

TEST_F(EditBoxTest, KeysEditMoveAndReport) {
    MakeBox({.text = MakeWideText("abcdef")});
    // Caret and anchor at 3, between "abc" and "def": Backspace removes 'c', then Delete removes
    // 'd' and the caret stays at 2.
    box.Select(3, 3);
    const struct {
        UINT key;
        std::wstring text;
        std::int32_t caret;
    } steps[] = {
        {VK_BACK, L"abdef", 2}, {VK_DELETE, L"abef", 2}, {VK_LEFT, L"abef", 1}, {VK_LEFT, L"abef", 0},
        {VK_LEFT, L"abef", 0},  {VK_BACK, L"abef", 0},   {VK_RIGHT, L"abef", 1}, {VK_ESCAPE, L"abef", 1},
    };
    // Left at 0 and Backspace at 0 change nothing, and Escape leaves the caret where it was.
    for (const auto& step : steps) {
        testing::KeyDown(*host, step.key);
        EXPECT_EQ(Text(), step.text) << "key " << step.key;
        EXPECT_EQ(box.Caret(), step.caret) << "key " << step.key;
    }
    // Three events for the two Backspaces and the one Delete, counting the Backspace at position 0
    // that removed nothing.
    EXPECT_EQ(userEvents[EditBox::kUserTextChanged], 3) << "Backspace and Delete report";
    testing::KeyDown(*host, VK_RETURN);
    EXPECT_EQ(userEvents[EditBox::kUserEnter], 1);

    // Anchor 1 and caret 3 in "abef" select "be"; Delete removes the selection instead of the
    // character after the caret, leaving "af".
    box.Select(1, 3);
    testing::KeyDown(*host, VK_DELETE);
    EXPECT_EQ(Text(), L"af") << "Delete takes the selection";

    // The mode is switched on the live, focused box.
    box.Mode(EditBox::kReadOnly);
    testing::KeyDown(*host, VK_BACK);
    EXPECT_EQ(Text(), L"af") << "read-only ignores keys";
}

TEST_F(EditBoxTest, DraggingTheMouseSelects) {
    MakeBox({.text = MakeWideText("hello world")});
    // A press 5 pixels into the box lands before the first character: caret 0 and nothing
    // selected.
    testing::LeftDown(*host, kBox.left + 5, kInsideY);
    EXPECT_EQ(box.Caret(), 0);
    EXPECT_EQ(box.SelectionLength(), 0);
    // Moving with the button down to 5 pixels before the right edge extends the selection from
    // anchor 0 to the end, all 11 characters of "hello world".
    testing::MouseMove(*host, kBox.left + kBox.width - 5, kInsideY);
    EXPECT_EQ(box.Caret(), 11);
    EXPECT_EQ(box.SelectionLength(), 11);
    EXPECT_EQ(box.SelectedText(), L"hello world");

    // The selection starts at x 5 in box coordinates, the text margin; the probe 2 pixels inside
    // it at the line's middle reads the box's own drawing surface, not the host.
    const Gdiplus::RectF selection = box.SelectionRect();
    EXPECT_EQ(selection.X, 5.0f) << "from the margin";
    const auto probeX = static_cast<int>(selection.X + 2);
    const auto probeY = static_cast<int>(selection.Y + selection.Height / 2);
    const std::uint32_t selected = box.DrawingSurface().PixelAt(probeX, probeY);
    EXPECT_GT(testing::Blue(selected), 0xC0) << "the selection background";

    // x 2 lies left of the box, which starts at 20; the press captured the mouse, so this move
    // still reaches the box and the caret clamps to 0.
    testing::MouseMove(*host, 2, kInsideY);  // left of the box, still captured
    EXPECT_EQ(box.Caret(), 0) << "selects back to the start";
    EXPECT_EQ(box.Anchor(), 0);
    testing::MouseMove(*host, kBox.left + kBox.width - 5, kInsideY);
    testing::LeftUp(*host, kBox.left + kBox.width - 5, kInsideY);
    EXPECT_EQ(box.SelectionLength(), 11);
    // Once the button is released, moves no longer change the selection.
    testing::MouseMove(*host, kBox.left + 5, kInsideY);
    EXPECT_EQ(box.SelectionLength(), 11) << "moving without the button selects nothing new";
}

TEST_F(EditBoxTest, ClipboardKeysUseTheRealClipboard) {
    MakeBox({.text = MakeWideText("path")});
    // Ctrl+A selects all four characters, Ctrl+C copies them, Ctrl+X cuts them with the clipboard
    // unchanged, and each Ctrl+V inserts "path" at the caret.
    ControlKey(*host, 'A');
    EXPECT_EQ(box.SelectionLength(), 4);
    ControlKey(*host, 'C');
    EXPECT_EQ(ClipboardText(), L"path");
    ControlKey(*host, 'X');
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(ClipboardText(), L"path");
    ControlKey(*host, 'V');
    ControlKey(*host, 'V');
    EXPECT_EQ(Text(), L"pathpath");
    // Select-all and copy raise no text-changed event; the cut and each paste raise one.
    EXPECT_EQ(userEvents[EditBox::kUserTextChanged], 3) << "cut and two pastes";

    // "12\r\nab34" pasted over a full selection into a digits-only box keeps "1234": the letters
    // and the CR LF are dropped.
    MakeWideText("12\r\nab34").ToClipboard();
    box.Mode(EditBox::kDigits);
    box.MaxLength(10);
    ControlKey(*host, 'A');
    ControlKey(*host, 'V');
    EXPECT_EQ(Text(), L"1234") << "pasting obeys the input filter and drops line breaks";
    // Two more pastes at the end would bring eight digits to the four; the maximum of 10 keeps
    // "1234", "1234" and then only "12".
    ControlKey(*host, 'V');
    ControlKey(*host, 'V');
    EXPECT_EQ(Text(), L"1234123412") << "and the maximum length";
}

TEST_F(EditBoxTest, PasswordMaskShowsTwoCharactersForADoubleByteOne) {
    MakeBox({.password = true});
    // One UTF-16 unit that the test name counts as a double-byte character: the mask shows two
    // U+25CF marks while the stored text stays as typed.
    Type(*host, L"\x4E2D");
    EXPECT_EQ(Text(), L"\x4E2D");
    EXPECT_EQ(box.DisplayText(), L"\x25CF\x25CF");
    // CaretX less the 5-pixel margin is the width of the masked text before the caret.
    const float wide = box.CaretX() - 5;
    // An empty WideText clears the box before one narrow character is typed for the comparison.
    box.SetTextW(WideText());
    Type(*host, L"a");
    EXPECT_EQ(box.DisplayText(), L"\x25CF");
    const float narrow = box.CaretX() - 5;
    EXPECT_GT(narrow, 0.0f);
    // GDI+ pads the start of a line, so two characters measure a little less than twice one.
    EXPECT_GT(wide, 1.6f * narrow) << "the caret stands after both mask characters";

    // With a password box Ctrl+A selects nothing and Ctrl+V inserts nothing, even with text on the
    // clipboard, so the text stays "a".
    MakeWideText("secret").ToClipboard();
    ControlKey(*host, 'A');
    EXPECT_EQ(box.SelectionLength(), 0) << "no select-all with a password";
    ControlKey(*host, 'V');
    EXPECT_EQ(Text(), L"a") << "no pasting either";
}

TEST_F(EditBoxTest, CaretBlinksOnlyWhileFocused) {
    MakeBox({.text = MakeWideText("ab")});
    // The focus is reported either by the box itself or by the host window property of that name
    // holding the box's id.
    EXPECT_TRUE(box.HasFocus() || GetWindowProperty(host->GetHandle(), "DEVU_FUCOS") == box.Id());
    EXPECT_TRUE(box.CaretVisible());
    // Each tick of the caret timer key flips the caret's visibility: visible, hidden, then visible
    // again.
    ASSERT_TRUE(testing::Tick(box, EditBox::kCaretTimerKey));
    EXPECT_FALSE(box.CaretVisible());
    ASSERT_TRUE(testing::Tick(box, EditBox::kCaretTimerKey));
    EXPECT_TRUE(box.CaretVisible());
    // At the caret's x, half-way down the box, the drawing surface holds the caret itself, opaque
    // black 0xFF000000.
    const auto caretX = static_cast<int>(box.CaretX());
    const std::uint32_t caret = box.DrawingSurface().PixelAt(caretX, kBox.height / 2);
    EXPECT_EQ(caret, 0xFF000000u) << "an opaque black caret";

    // The selection gives the box something to lose; the click at (30, 90) falls inside the second
    // box, which starts at (20, 80), and moves the focus there.
    box.Select(0, 2);
    EditBox other;
    ASSERT_TRUE(other.Create(*host, {20, 80, 200, 26}, {}));
    testing::LeftClick(*host, 30, 90);
    // Losing the focus stops this box's caret timer, hides its caret and clears its selection,
    // while the newly focused box starts a caret timer of its own.
    EXPECT_FALSE(control_timers::SystemTimerOf(box, EditBox::kCaretTimerKey));
    EXPECT_FALSE(box.CaretVisible());
    EXPECT_EQ(box.SelectionLength(), 0) << "losing the focus clears the selection";
    EXPECT_TRUE(control_timers::SystemTimerOf(other, EditBox::kCaretTimerKey));
}

TEST_F(EditBoxTest, TextStaysOnOneLine) {
    MakeBox({.text = MakeWideText("C:\\a\r\nb")});
    // The CR LF is removed and the text kept on one line, "C:\ab"; an empty text then puts the
    // caret at 0.
    EXPECT_EQ(Text(), L"C:\\ab");
    box.SetText("");
    EXPECT_EQ(box.Caret(), 0);
}

// Pixels of the host inside a box-relative span of the text line, sorted
// into those of the two text colours (or near them).
struct GlyphCount {
    int red = 0;
    int black = 0;
};
// Scans the line's rows less one pixel at top and bottom and the span less two pixels at each
// side, to keep edge pixels out; box coordinates become host coordinates by adding kBox.left and
// kBox.top. A pixel is red when red is at least 200 and green and blue at most 60, and black when
// all three are at most 60.
GlyphCount CountGlyphPixels(const SkinWindow& host, float left, float right, const Gdiplus::RectF& line) {
    GlyphCount count;
    for (int y = static_cast<int>(line.Y) + 1; y < static_cast<int>(line.Y + line.Height) - 1; ++y)
        for (int x = static_cast<int>(left) + 2; x < static_cast<int>(right) - 2; ++x) {
            const std::uint32_t pixel = testing::HostPixel(host, kBox.left + x, kBox.top + y);
            const int r = testing::Red(pixel), g = testing::Green(pixel), b = testing::Blue(pixel);
            count.red += r >= 200 && g <= 60 && b <= 60;
            count.black += r <= 60 && g <= 60 && b <= 60;
        }
    return count;
}

TEST_F(EditBoxTest, SelectedTextIsDrawnInTheSelectionTextColour) {
    constexpr Argb kSelectionText = 0xFFFF0000;
    constexpr Argb kSelectionBackground = 0xFFFFFFFF;
    MakeBox({.text = MakeWideText("MMMMMMMM"),
             .textStyle = FontDescription{.fontFamily = DefaultFontName(), .size = 16, .textColour = 0xFF000000},
             .selectionBackground = kSelectionBackground,
             .selectionTextColour = kSelectionText});
    box.Select(0, 4);
    const Gdiplus::RectF selection = box.SelectionRect();
    ASSERT_GT(selection.Width, 20.0f);
    // Eight identical letters with four selected, so the unselected four are as wide again and end
    // at X plus twice the selection's width.
    const float textRight = selection.X + 2 * selection.Width;  // eight like letters, four selected
    const struct {
        const char* what;
        float left, right;
        bool selected;
    } spans[] = {
        {"the selected letters", selection.X, selection.X + selection.Width, true},
        {"the letters after them", selection.X + selection.Width, textRight, false},
    };
    // The selected letters must show red pixels and no black, the rest black and no red; more than
    // 10 pixels guards against a span where nothing was drawn.
    for (const auto& span : spans) {
        const GlyphCount count = CountGlyphPixels(*host, span.left, span.right, selection);
        EXPECT_GT(span.selected ? count.red : count.black, 10) << span.what;
        EXPECT_EQ(span.selected ? count.black : count.red, 0) << span.what;
    }
}

// A long paste is measured once, in pieces, not the whole line once per
// piece; the pieces join where the line itself would put them.
TEST_F(EditBoxTest, PastingTenThousandCharactersKeepsThemAllAndMeasuresThemEvenly) {
    MakeBox({});
    std::wstring pasted;
    while (pasted.size() < 10000) pasted += L"0123456789";
    // The digits are ASCII, so narrowing each unit to char keeps them unchanged.
    MakeWideText(std::string(pasted.begin(), pasted.end())).ToClipboard();
    ControlKey(*host, 'V');
    ASSERT_EQ(Text(), pasted);
    EXPECT_EQ(box.Caret(), 10000);
    const Gdiplus::RectF area = box.TextArea();
    // With the caret at 10000 the view must have scrolled for the caret to lie inside the text
    // area.
    EXPECT_GE(box.CaretX(), area.X) << "scrolled to show the caret";
    EXPECT_LE(box.CaretX(), area.X + area.Width);
    Type(*host, L"x");
    EXPECT_EQ(Text(), pasted + L"x");

    // Every ten characters measure the same, wherever they stand: at the
    // start and across the joins of the pieces the line is measured in.
    const auto widthOf = [&](std::int32_t first) {
        // Selects ten characters from first, one whole "0123456789" period, and returns the
        // selected width.
        box.Select(first, first + 10);
        return box.SelectionRect().Width;
    };
    // The run from 10 is the reference rather than the run from 0, whose width includes GDI+'s
    // padding before a line.
    const float period = widthOf(10);
    ASSERT_GT(period, 10.0f);
    // Runs near the start, in the middle and near the end, up to 9990, the last full period.
    for (const std::int32_t first : {30, 60, 1000, 4990, 9980, 9990})
        EXPECT_NEAR(widthOf(first), period, 0.5f) << "ten characters from " << first;
}

// A long line is measured only near the view and where a selection's far
// end is asked for: how far it was measured must never show. Every period
// of a periodic line measures the same, whichever way it is selected and
// wherever the view stands, across the joins of the pieces the line is
// measured in; the caret stays in the text area at the selection's end, and
// a click where it stands puts it there.
TEST_F(EditBoxTest, AScrolledLongLineMeasuresAlikeWhereverTheViewStands) {
    const struct {
        const char* what;
        std::wstring period;
        bool password;
    } lines[] = {
        {"digits", L"0123456789", false},
        {"words and Chinese", L"ab \x4E2D\x6587 Mi", false},
        {"surrogate pairs", L"x\U0001F600yz", false},
        {"a masked text", L"a\x4E2D" L"b", true},  // four masks a period
    };
    for (const auto& line : lines) {
        box.Detach();
        MakeBox({.password = line.password});
        std::wstring text;
        while (text.size() < 2000) text += line.period;
        box.SetTextW(MakeWideText(text));
        const auto length = static_cast<std::int32_t>(line.period.size());
        // The text holds whole periods only, so this is exact: 2000 digits make 200 periods, and
        // the three-unit masked period repeated to 2001 units makes 667.
        const auto periods = static_cast<std::int32_t>(text.size()) / length;
        // The second period gives a period's width without the padding before the line.
        box.Select(length, 2 * length);
        const float period = box.SelectionRect().Width;
        ASSERT_GT(period, 10.0f) << line.what;
        box.Select(0, length);
        // The first period measures wider than any other by exactly the padding GDI+ puts before a
        // line.
        const float lineStart = box.SelectionRect().Width - period;  // GDI+'s padding before a line
        const Gdiplus::RectF area = box.TextArea();
        // Selections from one period to another, in period counts; each
        // scrolls the view to its caret.
        const struct {
            // Ends in whole periods, turned into positions by multiplying by length; a caret below
            // the anchor selects leftwards.
            std::int32_t anchor, caret;
        } steps[] = {
            {periods, periods}, {periods - 1, periods}, {0, periods}, {periods, 0},
            {periods / 2, periods / 2}, {periods / 2 - 1, 3}, {3, 4}, {periods / 2 + 7, periods / 2},
            {1, 0}, {periods - 3, 5}, {periods / 2, periods}, {periods, periods - 1},
        };
        for (const auto& step : steps) {
            // Every Select scrolls the view to its caret, so consecutive steps leave the view
            // standing at very different places.
            box.Select(step.anchor * length, step.caret * length);
            const Gdiplus::RectF selection = box.SelectionRect();
            const auto where = ::testing::Message()
                               << line.what << ", periods " << step.anchor << " to " << step.caret;
            // The width is the number of periods between the ends times the period, plus lineStart
            // when the selection begins at 0: anchor 3 and caret 4 expect one period, anchor 1 and
            // caret 0 one period plus lineStart.
            const float expected = static_cast<float>(std::abs(step.caret - step.anchor)) * period +
                                   (std::min(step.anchor, step.caret) == 0 ? lineStart : 0.0f);
            EXPECT_NEAR(selection.Width, expected, 0.5f) << where;
            // The caret stands at the selection's right end when it lies after the anchor,
            // otherwise at its left end.
            const float caretEnd = step.caret > step.anchor ? selection.X + selection.Width : selection.X;
            EXPECT_NEAR(box.CaretX(), caretEnd, 0.01f) << where;
            EXPECT_GE(box.CaretX(), area.X) << where;
            EXPECT_LE(box.CaretX(), area.X + area.Width) << where;
            // A click at the caret's rounded x must hit the same position, so hit testing and
            // drawing agree wherever the view stands.
            testing::LeftClick(*host, kBox.left + static_cast<int>(std::lround(box.CaretX())), kInsideY);
            EXPECT_EQ(box.Caret(), step.caret * length) << where << ": a click where the caret stands";
        }
    }
}

// The text before an edit stays where it stood, even where the edit takes
// away the piece the view is kept by: the caret lands that many digits from
// where the edit began.
TEST_F(EditBoxTest, AnEditInAScrolledLineLeavesTheTextBeforeItInPlace) {
    std::wstring digits;
    while (digits.size() < 2000) digits += L"0123456789";
    const struct {
        const char* what;
        std::int32_t anchor, caret;
        std::function<void(const SkinWindow&)> edit;
        // Typed or pasted characters move it forward, Backspace and a step left move it back by
        // one, and deleting a selection leaves it at 0.
        int digitsMoved;  // from the selection's start
    } cases[] = {
        {"typing over a selection", 1486, 1496, [](const SkinWindow& host) { Type(host, L"5"); }, 1},
        {"typing in the view's own piece", 1506, 1506, [](const SkinWindow& host) { Type(host, L"55"); }, 2},
        {"deleting a selection", 1500, 1488, [](const SkinWindow& host) { testing::KeyDown(host, VK_DELETE); }, 0},
        {"Backspace", 1498, 1498, [](const SkinWindow& host) { testing::KeyDown(host, VK_BACK); }, -1},
        {"pasting", 1490, 1490, [](const SkinWindow& host) { ControlKey(host, 'V'); }, 3},
        {"a step left", 1505, 1505, [](const SkinWindow& host) { testing::KeyDown(host, VK_LEFT); }, -1},
    };
    MakeBox({});
    box.SetTextW(MakeWideText(digits));
    box.Select(10, 20);
    // One digit's width, taken from ten digits away from the line start so the padding before a
    // line stays out of it.
    const float digit = box.SelectionRect().Width / 10;
    for (const auto& c : cases) {
        // Every case starts from the same clipboard and text, since earlier cases edited the text.
        MakeWideText("123").ToClipboard();
        box.SetTextW(MakeWideText(digits));
        // Selecting 1510 first puts the view in the same place for every case before the case's
        // own selection, whose start must then be in view.
        box.Select(1510, 1510);  // the view ends at the caret, its piece starting at 1504
        box.Select(c.anchor, c.caret);
        // The selection's left end in box coordinates before the edit.
        const float start = box.SelectionRect().X;
        ASSERT_GE(start, box.TextArea().X) << c.what << ": in view";
        c.edit(*host);
        // After the edit the caret must stand digitsMoved digit widths from that start, within
        // half a pixel: Backspace at 1498 ends one digit to the left, so the text before the edit
        // has not moved.
        EXPECT_NEAR(box.CaretX(), start + static_cast<float>(c.digitsMoved) * digit, 0.5f)
            << c.what << ": the selection started at " << start << ", a digit is " << digit;
    }
}

// GDI+ lays a text out in a rectangle 100,000 pixels wide: the end of a line
// longer than that still shows.
TEST_F(EditBoxTest, TheEndOfALineLongerThanTheLayoutShows) {
    // Black text at size 16, so the digits are counted as black pixels.
    MakeBox({.textStyle = FontDescription{.fontFamily = DefaultFontName(), .size = 16, .textColour = 0xFF000000}});
    std::wstring pasted;
    while (pasted.size() < 20000) pasted += L"0123456789";
    MakeWideText(std::string(pasted.begin(), pasted.end())).ToClipboard();
    ControlKey(*host, 'V');
    // The caret at the end of 20000 digits puts the view far past the width of one layout
    // rectangle.
    ASSERT_EQ(box.Caret(), 20000);
    const Gdiplus::RectF area = box.TextArea();
    // The last 10 pixels of the area are left out, so a caret standing at the line's end is not
    // counted as digits.
    EXPECT_GT(CountGlyphPixels(*host, area.X, area.X + area.Width - 10, area).black, 100) << "digits in view";
}

}  // namespace
}  // namespace lirvo
