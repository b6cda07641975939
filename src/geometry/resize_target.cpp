/*
 * Computes a picture's new size for the fit-to-rectangle and percent size choices, and maps the
 * stored method to the library's resize code. resizeTarget switches on the mode: fit looks up the
 * rectangle with rectangleOfChoice and passes it to fitToRectangle, percent scales both sides
 * through scaleByPercent, and any other mode returns the current size unchanged.
 */
#include "geometry/resize_target.h"

#include <cmath>

namespace orvantix::geometry {
namespace {

constexpr int kFastMethod = 1;
constexpr int kFastCode = 18;
constexpr int kBetterQualityCode = 17;

std::int32_t nearest(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

PictureSize fitToRectangle(PictureSize current, PictureSize rectangle) {
    const auto w = static_cast<double>(current.width);
    const auto h = static_cast<double>(current.height);
    // The aspects are compared by cross-multiplying in 64 bits, so there is no division and no int
    // overflow; for example, picture 1000 x 500 into 400 x 300 compares 200000 with 300000, so the
    // width becomes 400 and the height nearest(500 x 400 / 1000) = 200.
    if (static_cast<std::int64_t>(rectangle.width) * current.height >
        static_cast<std::int64_t>(rectangle.height) * current.width)
        return {nearest(w * rectangle.height / h), rectangle.height};
    return {rectangle.width, nearest(h * rectangle.width / w)};
}

PictureSize scaleByPercent(PictureSize current, int percent) {
    // The percent is not clamped; 333 at 50 percent gives 166.5, which rounds to 167.
    return {nearest(static_cast<double>(current.width) * percent / 100.0),
            nearest(static_cast<double>(current.height) * percent / 100.0)};
}

PictureSize rectangleOfChoice(const SizeChoice& choice) {
    switch (choice.rectangleChoice) {
    case 1:
        return {1200, 900};
    case 2:
        return {800, 600};
    case 3:
        return {400, 300};
    case 4:
        return {choice.customWidth, choice.customHeight};
    default:
        return {};
    }
}

PictureSize resizeTarget(PictureSize current, const SizeChoice& choice) {
    switch (static_cast<SizeMode>(choice.sizeMode)) {
    case SizeMode::FitToRectangle: {
        const PictureSize rectangle = rectangleOfChoice(choice);
        if (rectangle == PictureSize{}) return current;
        return fitToRectangle(current, rectangle);
    }
    case SizeMode::Percent:
        return scaleByPercent(current, choice.percent);
    default:
        return current;
    }
}

int resizeMethodCode(int method) { return method == kFastMethod ? kFastCode : kBetterQualityCode; }

}  // namespace orvantix::geometry
