/*
 * Writes one brightness byte per RGB pixel. When the path is Avx512Vbmi, the vector form takes
 * whole 32-pixel steps, and brightnessOfSum's table finishes the rest; on Generic the table does
 * every pixel.
 */
#include "enhance/histogram/brightness.h"

#include "enhance/histogram/brightness_vector.h"
#include "enhance/histogram/histogram.h"

namespace orvantix::enhance {
namespace {

void brightnessByTable(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness) {
    for (std::size_t i = 0; i < count; ++i, pixels += 3)
        brightness[i] = brightnessOfSum(pixels[0] + pixels[1] + pixels[2]);
}

}  // namespace

void brightnessOfPixelsOn(VectorPath path, const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness) {
    std::size_t done = 0;
    if (path == VectorPath::Avx512Vbmi) done = brightnessOfPixelsAvx512(pixels, count, brightness);
    // Both pointers skip the pixels already done: 3 input bytes per pixel, 1 output byte per
    // pixel.
    brightnessByTable(pixels + 3 * done, count - done, brightness + done);
}

void brightnessOfPixels(const std::uint8_t* pixels, std::size_t count, std::uint8_t* brightness) {
    brightnessOfPixelsOn(fastestPathOf(kBrightnessPaths), pixels, count, brightness);
}

}  // namespace orvantix::enhance
