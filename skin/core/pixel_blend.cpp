/*
 * Applies the header's Over to runs of pixels in place; an alpha of zero returns at once, since
 * Over would leave every pixel unchanged.
 */
#include "skin/core/pixel_blend.h"

namespace lirvo::pixel_blend {

void ColourOver(std::uint32_t* pixels, std::size_t count, std::uint32_t colour, std::uint8_t alpha) {
    if (alpha == 0) return;
    for (std::size_t i = 0; i < count; ++i) pixels[i] = Over(pixels[i], colour, alpha);
}

void RowOver(std::uint32_t* pixels, const std::uint32_t* source, std::size_t count, std::uint8_t alpha) {
    if (alpha == 0) return;
    for (std::size_t i = 0; i < count; ++i) pixels[i] = Over(pixels[i], source[i], alpha);
}

}  // namespace lirvo::pixel_blend
