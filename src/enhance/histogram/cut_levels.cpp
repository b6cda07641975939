#include "enhance/histogram/cut_levels.h"

#include <vector>

namespace orvantix::enhance {

float pixelFraction(std::int64_t pixelCount) { return static_cast<float>(1.0 / static_cast<double>(pixelCount)); }

CutLevels cutLevelsOfFractions(const std::array<float, 256>& fractions) {
    const double threshold = kOutlierFraction;
    CutLevels cuts{255, 0};
    double sum = 0.0;
    for (int v = 0; v < 256; ++v) {
        sum += fractions[static_cast<std::size_t>(v)];
        if (sum > threshold) {
            cuts.dark = v;
            break;
        }
    }
    sum = 0.0;
    for (int v = 255; v >= 0; --v) {
        sum += fractions[static_cast<std::size_t>(v)];
        if (sum > threshold) {
            cuts.bright = v;
            break;
        }
    }
    return cuts;
}

CutLevels cutLevelsOfCounts(const ValueCounts& counts, std::int64_t pixelCount) {
    // accumulated[n] is the bin after n single-precision additions; the table stops at the
    // first n whose bin alone is above the threshold. Bins are non-decreasing in n, so any
    // larger count also stops the search, and capping it there changes no cut.
    const float increment = pixelFraction(pixelCount);
    const double threshold = kOutlierFraction;
    std::vector<float> accumulated{0.0f};
    float bin = 0.0f;
    while (static_cast<double>(bin) <= threshold && static_cast<std::int64_t>(accumulated.size()) <= pixelCount) {
        bin = bin + increment;
        accumulated.push_back(bin);
    }
    const std::uint64_t cap = accumulated.size() - 1;
    std::array<float, 256> fractions{};
    for (std::size_t v = 0; v < 256; ++v) fractions[v] = accumulated[counts[v] < cap ? counts[v] : cap];
    return cutLevelsOfFractions(fractions);
}

}  // namespace orvantix::enhance
