#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvantix::enhance::red_eye {

/// How much redder than the mean of green and blue a pixel is.
inline double excess(float red, float green, float blue) {
    return (static_cast<double>(red) - (static_cast<double>(green) + static_cast<double>(blue)) * 0.5) * 1.0;
}

/// Whether a clicked pixel is red enough to start from: bright red, well above green and blue,
/// and a large share of the pixel's sum.
inline bool passesSeedTest(float red, float green, float blue) {
    const double r = red;
    const double g = green;
    const double b = blue;
    return r >= 60.0 && r - (g + b) * 0.5 >= 58.0 && r - std::max(g, b) >= 40.0 &&
           r / (r + g + b) >= static_cast<double>(0.39f);
}

/// A pixel may join the uphill growth only when it is clearly red.
inline bool isUphillCandidate(float red, float green, float blue) {
    return red >= 60.0f && std::max(green, blue) < red;
}

/// The downhill growth admits a pixel of excess `e` next to region pixels whose largest positive
/// excess is `largest` (0 when there is none), given the peak excess.
inline bool admitsDownhill(double e, double largest, float peak) {
    if (largest == 0.0) return false;
    if (peak <= 95.0f) return e <= largest && e > static_cast<double>(0.8f) * peak;
    return e <= largest + 2.0 && e > static_cast<double>(0.7f) * peak;
}

/// One-pixel widening steps for the grown region: 2 for a faint peak, otherwise by the search
/// window's larger extent.
inline int wideningSteps(float peak, std::int32_t extent) {
    if (peak <= 95.0f || extent < 10) return 2;
    if (extent <= 15) return 3;
    if (extent <= 25) return 4;
    if (extent <= 35) return 5;
    return 6;
}

/// A click farther than this from the grown region corrects nothing.
inline constexpr double kFarthestClick = 6.0;

/// Red share of a pixel.
inline double redShare(float red, float green, float blue) {
    return static_cast<double>(red) /
           (static_cast<double>(green) + static_cast<double>(blue) + static_cast<double>(red));
}

inline float clampLevel(double value) { return static_cast<float>(std::clamp(value, 0.0, 255.0)); }

}  // namespace orvantix::enhance::red_eye
