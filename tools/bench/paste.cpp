// paste: 10,000 characters pasted into an edit box, up to the box drawn
// with its caret after the last one, against the least work that shows the
// same: the line's tail measured from its end, character by character in
// GDI+'s ranges of 32 (the most it takes in one call), only until the box's
// width is filled, that tail drawn right-aligned and the caret drawn after
// it, with bare GDI+. The pasted text and the floor's tail are checked.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/controls/edit_box.h"
#include "skin/core/gdiplus_api.h"
#include "skin/core/toolkit.h"
#include "skin/window/skin_window.h"
#include "skin/window/surface.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {

// Times pasting a 10,000-digit line into an edit box with a Ctrl+V keydown, up to the host
// window's repaint, against a floor that measures and draws only the visible tail with bare GDI+.
// One host window is made per process and kept, and the box is clicked so that keystrokes reach
// it. Alternate runs the program, the floor and the check in pairs. The program empties the box,
// pastes, then checks the text and the caret. The floor records in tailLength how many characters
// it drew, and the check needs that to be a true tail. The GDI+ graphics, format, pen and regions
// are made once and shared by every floor run.
void BenchPaste() {
    constexpr int kLength = 10000;
    constexpr Rect kBox{20, 30, 400, 28};
    std::wstring line;
    while (line.size() < kLength) line += L"0123456789";
    // Narrowing each wchar_t keeps the text intact only because every character is an ASCII digit.
    if (!MakeWideText(std::string(line.begin(), line.end())).ToClipboard()) Fail("the clipboard took no text");
    static SkinWindow* const host = [] {
        auto* window = new SkinWindow;  // lives on: the last window's end ends the process
        window->Create({.bounds = Rect{60, 60, 460, 90}, .style = 0, .frameStyle = 0xF0F0F0});
        window->Show(true);
        return window;
    }();
    EditBox box;
    if (!box.Create(*host, kBox, {})) Fail("no edit box for the paste");
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        ::SendMessageW(host->GetHandle(), message, wParam, lParam);
    };
    // A press and release 10 pixels inside the box's top-left corner give the box the focus, so
    // the later key messages reach it.
    const LPARAM inside = MAKELPARAM(kBox.left + 10, kBox.top + 10);
    send(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    send(WM_LBUTTONUP, 0, inside);
    // SendMessage delivers WM_KEYDOWN without changing the keyboard state, so Ctrl is set in that
    // state around the 'V' for the box to read the key as a paste.
    const auto holdControl = [](bool held) {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[VK_CONTROL] = held ? 0x80 : 0;
        ::SetKeyboardState(state);
    };

    // The floor's tools, made once as the box makes its own once.
    const FontRecord font{FontDescription{}};
    Surface surface(kBox.width, kBox.height);
    Gdiplus::GpGraphics* graphics = nullptr;
    gdip::GdipCreateFromHDC(surface.Dc(), &graphics);
    const GdipGraphics ownGraphics(graphics);
    Gdiplus::GpStringFormat* format = nullptr;
    gdip::GdipCloneStringFormat(font.Format(), &format);
    const auto deleteFormat = [](Gdiplus::GpStringFormat* owned) { gdip::GdipDeleteStringFormat(owned); };
    const std::unique_ptr<Gdiplus::GpStringFormat, decltype(deleteFormat)> ownFormat(format, deleteFormat);
    Gdiplus::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(0xFF000000, 1, Gdiplus::UnitPixel, &pen);
    if (!graphics || !format || !font || !pen) Fail("the paste floor has no GDI+ tools");
    std::vector<Gdiplus::CharacterRange> ranges;
    // One range per character, 32 in all, so each measuring call yields one region per character.
    for (int i = 0; i < 32; ++i) ranges.push_back({i, 1});
    gdip::GdipSetStringFormatMeasurableCharacterRanges(format, 32, ranges.data());
    std::vector<Gdiplus::GpRegion*> regions(32, nullptr);
    for (auto& region : regions) gdip::GdipCreateRegion(&region);
    // A layout 1e6 pixels wide keeps a chunk on one line, so each character's bounds are its
    // advance on that line.
    const Gdiplus::RectF layout{0, 0, 1e6f, static_cast<float>(kBox.height)};
    int tailLength = 0;

    Pairs pairs;
    const auto program = [&](int) {
        // Emptying the box first makes each run paste into empty text, so the check below expects
        // exactly the line.
        box.SetTextW(WideText{});
        const double time = TimeOnce([&] {
            holdControl(true);
            send(WM_KEYDOWN, 'V', 0);
            holdControl(false);
            ::UpdateWindow(host->GetHandle());
        });
        if (box.GetTextW().ToWString() != line || box.Caret() != kLength)
            Fail("the paste left " + std::to_string(box.GetTextW().ToWString().size()) + " characters, not " +
                 std::to_string(kLength));
        return time;
    };
    const auto floor = [&](int) {
        tailLength = 0;
        return TimeOnce([&] {
            float width = 0;
            int first = kLength;
            // Walks back from the end 32 characters at a time, first 9968, then 9936 and so on,
            // and stops once the summed width reaches the box's 400 pixels.
            while (first > 0 && width < kBox.width) {
                first = std::max(0, first - 32);
                const int count = std::min(32, kLength - first);
                gdip::GdipMeasureCharacterRanges(graphics, line.c_str() + first, count, font.Font(), layout, format,
                                                 count, regions.data());
                for (int i = 0; i < count; ++i) {
                    Gdiplus::RectF bounds{};
                    gdip::GdipGetRegionBounds(regions[static_cast<std::size_t>(i)], graphics, &bounds);
                    width += bounds.Width;
                }
            }
            gdip::GdipGraphicsClear(graphics, 0xFFFFFFFF);
            // The caret sits 2 pixels inside the box's right edge, and the tail's rectangle ends
            // there, so the text lies just left of the caret.
            const float caretX = static_cast<float>(kBox.width) - 2;
            const Gdiplus::RectF shown{caretX - width, 0, width, static_cast<float>(kBox.height)};
            gdip::GdipDrawString(graphics, line.c_str() + first, kLength - first, font.Font(), &shown, format,
                                 font.TextBrush());
            gdip::GdipDrawLine(graphics, pen, caretX, 4, caretX, static_cast<float>(kBox.height) - 4);
            // A synchronous flush keeps the drawing's cost inside the timed section.
            gdip::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
            tailLength = kLength - first;
        });
    };
    const auto check = [&](int) {
        // A tail of zero means nothing was measured. A tail of all kLength means the whole line
        // fit without filling the box.
        if (tailLength <= 0 || tailLength >= kLength) Fail("the paste floor measured no tail that fills the box");
    };
    Alternate(pairs, kPairs, program, floor, check);
    for (Gdiplus::GpRegion* region : regions) gdip::GdipDeleteRegion(region);
    gdip::GdipDeletePen(pen);
    Report({"paste", "ms",
            "the line's tail measured from its end until the box is full, drawn with its caret, bare GDI+", 2.0,
            &pairs});
    std::printf("  paste: the floor measured and drew the last %d of %d characters\n", tailLength, kLength);
    box.Detach();
}

}  // namespace lirvo::bench
