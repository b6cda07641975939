#pragma once

#include <cstdint>

namespace orvantix::geometry {

/// A picture size in pixels.
struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

/// How the Resize dialog and the batch resize give the new size.
enum class SizeMode { ExactSize = 0, FitToRectangle = 1, Percent = 2 };

/// The stored size choice: mode, rectangle choice (1 = 1200 x 900, 2 = 800 x 600,
/// 3 = 400 x 300, 4 = the custom rectangle), custom rectangle and percent.
struct SizeChoice {
    int sizeMode = 1;
    int rectangleChoice = 3;
    std::int32_t customWidth = 600;
    std::int32_t customHeight = 400;
    int percent = 100;
};

/// Fits `current` into `rectangle`, keeping its aspect: when rectangle.width x height >
/// rectangle.height x width the height becomes the rectangle's and the width the nearest
/// integer to width x rectangle.height / height (halves away from zero, in double); otherwise
/// the other way round. A smaller picture is enlarged. Current sizes must be positive.
PictureSize fitToRectangle(PictureSize current, PictureSize rectangle);

/// The nearest integers to width x percent / 100 and height x percent / 100.
PictureSize scaleByPercent(PictureSize current, int percent);

/// The preset rectangle of a rectangle choice 1 to 3, or the custom rectangle for 4.
/// Nothing (0 x 0) for any other choice.
PictureSize rectangleOfChoice(const SizeChoice& choice);

/// The target of a fit-to-rectangle or percent choice. Any other mode, or a rectangle choice
/// outside 1 to 4, leaves the size as it is (the exact size comes from the dialog itself).
PictureSize resizeTarget(PictureSize current, const SizeChoice& choice);

/// The library's resize method code: 18 for method 1 (Fast), 17 for any other value.
int resizeMethodCode(int method);

}  // namespace orvantix::geometry
