/*
 * Recolours every pixel to grey or sepia from the sum of its three channels. Progress advances one
 * row at a time with a step of 100 / height, and an empty image opens no progress at all.
 */
#include "enhance/transcription/grey_sepia.h"

#include <cmath>

namespace orvantix::enhance::transcription {
namespace {

std::uint8_t truncated(double t) {
    if (t < 0) return 0;
    if (t > 255) return 255;
    return static_cast<std::uint8_t>(std::trunc(t));
}

template <typename Recolour>
void eachPixel(Image& image, ProgressSink& progress, Recolour recolour) {
    if (image.empty()) return;
    progress.open(static_cast<float>(100.0 / image.height()));
    for (std::int32_t y = 0; y < image.height(); ++y) {
        for (std::int32_t x = 0; x < image.width(); ++x) recolour(image.pixel(x, y));
        progress.advance();
    }
    progress.close();
}

}  // namespace

void convertToGrey(Image& image, ProgressSink& progress) {
    eachPixel(image, progress, [](std::uint8_t* pixel) {
        const int s = pixel[0] + pixel[1] + pixel[2];
        // s / 3.0 has a fractional part of 0, 1/3 or 2/3, so rounding never meets a tie: s = 4
        // gives 1 and s = 5 gives 2.
        const auto v = static_cast<std::uint8_t>(std::lround(s / 3.0));
        pixel[0] = pixel[1] = pixel[2] = v;
    });
}

void convertToSepia(Image& image, ProgressSink& progress) {
    eachPixel(image, progress, [](std::uint8_t* pixel) {
        const int s = pixel[0] + pixel[1] + pixel[2];
        const double m = s / 3.0;
        pixel[0] = truncated(m + 36);
        pixel[1] = truncated(m + 2);
        pixel[2] = truncated(m - 38);
    });
}

}  // namespace orvantix::enhance::transcription
