/*
 * Tests the image button on a host window: with the outline highlight on and one picture, the hot
 * and pressed states show that picture with a light or a dark outline, while with separate
 * pictures each state shows its own. Every look is read from host pixels after the fade timer has
 * been ticked to its end, so each probe sees a finished state and not a blend. The tests also
 * count picture decodes and check that the tooltip window belongs to the host and goes away on
 * Detach.
 */
#include "skin/controls/image_button.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "skin/core/image_from_bytes.h"
#include "tests/skin/controls/control_fixture.h"
#include "tests/support/images.h"

namespace lirvo {
namespace {

using testing::ControlTest;

constexpr Argb kGreen = 0xFF00A000;

// Probes of the button's left edge (on the outline) and its middle (not).
struct Look {
    std::uint32_t edge;
    std::uint32_t middle;
};

// Ticks the fade to its end first; the edge probe is the button's left column at its vertical
// middle, the other its centre, both in host coordinates.
Look LookOf(const SkinWindow& host, const ImageButton& button) {
    testing::TickUntilStopped(button, kFadeTimerKey);
    const Rect r = button.TopLevelRect();
    return {testing::HostPixel(host, r.left, r.top + r.height / 2),
            testing::HostPixel(host, r.left + r.width / 2, r.top + r.height / 2)};
}

TEST_F(ControlTest, ImageButtonWithOneImageShowsItInEveryStateWithTheOutlines) {
    auto host = MakeHost();
    ImageButton button;
    // The third argument turns the outline highlight on; the one picture is 60 by 30, the button's
    // own size.
    ASSERT_TRUE(button.Create(*host, {40, 40, 60, 30}, true, testing::SolidPng(60, 30, kGreen)));
    // A second Create on a button that is already attached fails.
    EXPECT_FALSE(button.Create(*host, {0, 0, 60, 30}, true, testing::SolidPng(60, 30, kGreen)));

    Look look = LookOf(*host, button);
    EXPECT_EQ(look.edge, kGreen) << "normal: the picture, no outline";
    EXPECT_EQ(look.middle, kGreen);

    // (70, 55) is the centre of the button placed at (40, 40) with size 60 by 30.
    testing::MouseMove(*host, 70, 55);
    EXPECT_EQ(button.VisualState(), ImageButton::kHot);
    look = LookOf(*host, button);
    EXPECT_EQ(look.middle, kGreen) << "hot: the same picture";
    // The outline over the green edge raises red above 80 and keeps green above 0xA0.
    EXPECT_GT(testing::Red(look.edge), 80) << "with a white outline";
    EXPECT_GT(testing::Green(look.edge), 0xA0);

    testing::LeftDown(*host, 70, 55);
    look = LookOf(*host, button);
    EXPECT_EQ(look.middle, kGreen) << "pressed: the same picture";
    // The pressed outline takes red to 0 and green below the picture's 0xA0.
    EXPECT_EQ(testing::Red(look.edge), 0) << "with a black outline";
    EXPECT_LT(testing::Green(look.edge), 0xA0);
    const Look pressed = look;

    testing::LeftUp(*host, 70, 55);
    // After the release the state stays pressed until the mouse leaves the button.
    EXPECT_EQ(button.VisualState(), ImageButton::kPressed) << "a release does not change the look";
    look = LookOf(*host, button);
    EXPECT_EQ(look.edge, pressed.edge);

    // (200, 150) lies outside the button, so the state returns to normal.
    testing::MouseMove(*host, 200, 150);
    EXPECT_EQ(button.VisualState(), ImageButton::kNormal) << "leaving ends the pressed look";
    look = LookOf(*host, button);
    EXPECT_EQ(look.edge, kGreen);
}

TEST_F(ControlTest, ImageButtonShowsEachStatesOwnPictureAndClicks) {
    auto host = MakeHost();
    const Argb normal = 0xFF102030, hot = 0xFF405060, pressed = 0xFF708090;
    ImageButton button;
    // Highlight off: hot and pressed show their own pictures with no outline on the edge.
    ASSERT_TRUE(button.Create(*host, {40, 40, 60, 30}, false, testing::SolidPng(60, 30, normal),
                              testing::SolidPng(60, 30, hot), testing::SolidPng(60, 30, pressed)));
    int clicks = 0;
    button.SetEventHandler([&](HWND, ObjectHandle sender, std::int32_t event, EventParam, EventParam, EventParam,
                               EventParam, EventParam) {
        // Counts only clicks this button sent, so a click anywhere else in the host does not
        // count.
        if (event == kUserClick && sender == button.Id()) ++clicks;
        return 0;
    });
    EXPECT_EQ(LookOf(*host, button).edge, normal);
    testing::MouseMove(*host, 70, 55);
    EXPECT_EQ(LookOf(*host, button).edge, hot) << "no outline without highlight";
    testing::LeftClick(*host, 70, 55);
    EXPECT_EQ(LookOf(*host, button).edge, pressed);
    EXPECT_EQ(clicks, 1);

    // SetImage replaces the picture, checked at the button's centre.
    button.SetImage(testing::SolidPng(60, 30, 0xFFAA0000));
    EXPECT_EQ(LookOf(*host, button).middle, 0xFFAA0000u);
}

// Each picture the button is given is decoded once; the looks given none
// show the normal one's rather than a copy decoded again.
TEST_F(ControlTest, ImageButtonDecodesEachPictureItIsGivenOnce) {
    auto host = MakeHost();
    const ByteArray normal = testing::SolidPng(60, 30, kGreen);
    const ByteArray hot = testing::SolidPng(60, 30, 0xFF405060), pressed = testing::SolidPng(60, 30, 0xFF708090);
    const struct {
        const char* what;
        std::optional<ByteArray> hot, pressed;
        std::size_t decodes;
    } cases[] = {
        {"one picture for every look", std::nullopt, std::nullopt, 1},
        {"a hot picture of its own", hot, std::nullopt, 2},
        {"a picture for each look", hot, pressed, 3},
    };
    for (const auto& c : cases) {
        ImageButton button;
        // DecodedPictureCount is a running total, so each check takes the difference from before
        // the call.
        std::size_t before = DecodedPictureCount();
        ASSERT_TRUE(button.Create(*host, {40, 40, 60, 30}, true, normal, c.hot, c.pressed)) << c.what;
        EXPECT_EQ(DecodedPictureCount() - before, c.decodes) << c.what;
        before = DecodedPictureCount();
        button.SetImage(normal);
        // SetImage decodes its one picture once, whatever pictures Create was given.
        EXPECT_EQ(DecodedPictureCount() - before, 1u) << c.what << ": one picture set for all three looks";
    }
}

TEST_F(ControlTest, ToolTipCoversTheControlOnItsHostUntilDetached) {
    auto host = MakeHost();
    ImageButton button;
    ASSERT_TRUE(button.Create(*host, {40, 40, 60, 30}, true, testing::SolidPng(60, 30, kGreen)));
    // The tooltip text is returned unchanged by SetToolTip.
    EXPECT_EQ(button.SetToolTip(MakeWideText("更换安装目录")).ToAnsi(), "更换安装目录");
    HWND tip = button.ToolTipWindow();
    ASSERT_TRUE(tip);
    EXPECT_EQ(::GetParent(tip), host->GetHandle()) << "owned by the host window";
    // The tooltip registers exactly one tool, the button.
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    button.Detach();
    EXPECT_FALSE(::IsWindow(tip)) << "the tooltip goes with the control";
}

}  // namespace
}  // namespace lirvo
