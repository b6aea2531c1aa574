// pop-frame, flip-9-frame, flip-10-frame: one frame of each transition that
// draws the whole window anew, drawn and pushed at the setup window's size,
// against the least a frame of that size and place takes with bare calls:
// the snapshot stretched once into the frame's rectangle and pushed with
// its alpha. Each frame has to be done within the period of the timer that
// asks for the next one (16 ms), or the transition runs slow: that is
// printed beside it, for a person (a time moves with the machine's load).

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "skin/window/surface.h"
#include "skin/window/transition_animator.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {

void BenchTransitionFrames() {
    constexpr int kWidth = 600, kHeight = 392;
    constexpr double kPeriod = 16;  // ms: the transition timer's default period
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> window(
        ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 60, 60, kWidth, kHeight, nullptr,
                          nullptr, nullptr, nullptr),
        &::DestroyWindow);
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> floorWindow(
        ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 60, 60, kWidth, kHeight, nullptr,
                          nullptr, nullptr, nullptr),
        &::DestroyWindow);
    if (!window || !floorWindow) Fail("no window for the transition frames");
    ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    ::ShowWindow(floorWindow.get(), SW_SHOWNOACTIVATE);
    // A window-like picture: opaque shades with a see-through corner.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rows[static_cast<std::size_t>(y) * kWidth + x] =
                x + y < 8 ? 0 : 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 |
                                    static_cast<std::uint32_t>(y * 255 / kHeight) << 8 | 0x80;
    // A pop grows a little past the window, and a flip's near edge much more.
    Surface picture(kWidth, kHeight), work(2 * kWidth, 2 * kHeight);
    picture.StoreRows(reinterpret_cast<const std::uint8_t*>(rows.data()), kWidth * 4);
    TransitionAnimator animator;
    animator.Begin(window.get(), picture.Dc(), 255, true);

    // The floor's frame: the program's last frame's rectangle and alpha, the
    // picture stretched into it once and pushed.
    const auto floorFrame = [&](const TransitionAnimator::PushedFrame& frame) {
        const int width = std::max(1, frame.rect.width), height = std::max(1, frame.rect.height);
        return TimeOnce([&] {
            ::SetStretchBltMode(work.Dc(), COLORONCOLOR);
            ::StretchBlt(work.Dc(), 0, 0, width, height, picture.Dc(), 0, 0, kWidth, kHeight, SRCCOPY);
            POINT position{frame.rect.left, frame.rect.top}, origin{0, 0};
            SIZE size{width, height};
            BLENDFUNCTION blend{AC_SRC_OVER, 0, frame.alpha, AC_SRC_ALPHA};
            if (!::UpdateLayeredWindow(floorWindow.get(), nullptr, &position, &size, work.Dc(), &origin, 0, &blend,
                                       ULW_ALPHA))
                Fail("the transition floor could not push a frame of " + std::to_string(width) + " x " +
                     std::to_string(height) + " at " + std::to_string(frame.rect.left) + ", " +
                     std::to_string(frame.rect.top) + ", system error " + std::to_string(::GetLastError()));
        });
    };

    struct Course {
        const char* name;
        std::int32_t effect;
        Pairs pairs;
        std::vector<double> frames;
    } courses[] = {
        {"pop-frame", kEffectPop, {}, {}},
        {"flip-9-frame", kEffectFlipVertical, {}, {}},
        {"flip-10-frame", kEffectFlipHorizontal, {}, {}},
    };
    // Whole transitions in and out, the effects taking turns course by
    // course so that they see the same load; every frame is a pair, the
    // program's frame first on even frames. The first round warms up.
    for (int round = 0; round < 3; ++round)
        for (Course& course : courses)
            for (const bool in : {true, false}) {
                std::int32_t progress = 0, counter = 0;
                bool done = false;
                for (int frame = 0; frame < 200 && !done; ++frame) {
                    double program = 0, floor = 0;
                    if (frame % 2 == 0) {
                        program = TimeOnce([&] { done = animator.Frame(course.effect, in, progress, counter); });
                        floor = floorFrame(animator.LastFrame());
                    } else {
                        // The floor needs the frame's rectangle: taken from
                        // the program's previous one, of about the size.
                        floor = floorFrame(animator.LastFrame());
                        program = TimeOnce([&] { done = animator.Frame(course.effect, in, progress, counter); });
                    }
                    if (round == 0) continue;
                    course.pairs.Add(program, floor);
                    course.frames.push_back(program);
                }
                PumpFor(5);
            }
    for (Course& course : courses) {
        if (course.pairs.Count() < static_cast<std::size_t>(kPairs))
            Fail(std::string(course.name) + ": too few frames to judge");
        Report({course.name, "ms", "the picture stretched into the frame's rectangle and pushed with its alpha", 1.5,
                &course.pairs});
        const double slowest = *std::max_element(course.frames.begin(), course.frames.end());
        const Interval frame = MedianInterval(course.frames);
        // For a person: the period is a time, which this machine's load
        // moves; the figure judged is the ratio to the floor above.
        std::printf("  %s: median frame %.2f ms [%.2f, %.2f], slowest of %zu %.2f ms, against the timer's period of "
                    "%.0f ms\n",
                    course.name, frame.median, frame.low, frame.high, course.frames.size(), slowest, kPeriod);
    }
    animator.Release();
}

}  // namespace lirvo::bench
