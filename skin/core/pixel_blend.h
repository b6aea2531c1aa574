#pragma once
// Constant-opacity blending of 32-bit pixels, as the system's AlphaBlend
// does it when the source's own alpha is not used: every channel, alpha
// included, becomes (source x a + destination x (255 - a) + 127) / 255.
// The window's background layers are blended this way on every step of a
// cross-fade; done here, in one pass over the pixels, it no longer costs
// the step most of the timer's period.

#include <cstddef>
#include <cstdint>

namespace lirvo::pixel_blend {

// One pixel blended over another at opacity `alpha`.
constexpr std::uint32_t Over(std::uint32_t destination, std::uint32_t source, std::uint8_t alpha) {
    const std::uint32_t keep = 255u - alpha;
    // Two channels at a time, each in a 16-bit lane that never overflows
    // (255 x 255 + 127 + 255 < 65536); x / 255 is (x + 1 + (x >> 8)) >> 8
    // for every x that can occur.
    const auto divide = [](std::uint32_t lanes) {
        return ((lanes + 0x00010001u + (lanes >> 8 & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    const std::uint32_t redBlue = (source & 0x00FF00FFu) * alpha + (destination & 0x00FF00FFu) * keep + 0x007F007Fu;
    const std::uint32_t alphaGreen =
        (source >> 8 & 0x00FF00FFu) * alpha + (destination >> 8 & 0x00FF00FFu) * keep + 0x007F007Fu;
    return divide(redBlue) | divide(alphaGreen) << 8;
}

// `count` pixels with one colour blended over them.
void ColourOver(std::uint32_t* pixels, std::size_t count, std::uint32_t colour, std::uint8_t alpha);
// `count` pixels of a source row blended over as many pixels.
void RowOver(std::uint32_t* pixels, const std::uint32_t* source, std::size_t count, std::uint8_t alpha);

}  // namespace lirvo::pixel_blend
