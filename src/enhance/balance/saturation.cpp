/*
 * Runs the Manual Balance saturation step over rows of three-byte pixels. saturationCurves
 * precomputes, for each value, the gained channel (v x gain), the gain's four float bytes and the
 * flag that the AVX-512 form checks for its bound. saturateRowOn picks a path, lets a vector form
 * handle all or a prefix of the row, and finishes the rest with saturatePixel. That function
 * scales the gained channels, then shifts all three equally until their rounded sum is as close as
 * it gets to the truncated sum before scaling, and finally adds the offset and stores each
 * channel.
 */
#include "enhance/balance/saturation.h"

#include "enhance/balance/saturation_vector.h"
#include "enhance/balance/stored_channel.h"
#include "enhance/common/round_half_away.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvantix::enhance {
namespace {

inline void saturatePixel(const std::uint8_t* in, std::uint8_t* out, const SaturationCurves& curves, int offset) {
    const double g0 = curves.gained[in[0]], g1 = curves.gained[in[1]], g2 = curves.gained[in[2]];
    // The target sum is the gained channels' sum, truncated toward zero.
    const auto sum0 = static_cast<std::int64_t>(g0 + g1 + g2);
    const double factor = curves.factor;
    auto c0 = static_cast<float>(g0 * factor), c1 = static_cast<float>(g1 * factor),
         c2 = static_cast<float>(g2 * factor);
    // d is how far the scaled channels' rounded sum misses the target.
    std::int64_t d = sum0 - roundHalfAway(static_cast<double>(c0) + c1 + c2);
    // With d = 0 the candidates equal the channels and cannot improve, so the search ends.
    while (d != 0) {
        // Spreads d evenly over the channels. With target 300 and a scaled sum of 294, d = 6 adds
        // about 2 to each channel, bringing d to 0.
        const double third = d / 3.0;
        const auto n0 = static_cast<float>(c0 + third);
        const auto n1 = static_cast<float>(c1 + third);
        const auto n2 = static_cast<float>(c2 + third);
        const std::int64_t next = sum0 - roundHalfAway(static_cast<double>(n0) + n1 + n2);
        // The search stops as soon as a step no longer shrinks |d|, so it always ends.
        if (std::llabs(next) >= std::llabs(d)) break;
        c0 = n0;
        c1 = n1;
        c2 = n2;
        d = next;
    }
    // The offset is added only after the search, so it plays no part in the kept sum.
    out[0] = storeChannel(static_cast<double>(c0) + offset);
    out[1] = storeChannel(static_cast<double>(c1) + offset);
    out[2] = storeChannel(static_cast<double>(c2) + offset);
}

void saturateRowGeneric(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                        int brightnessOffset) {
    for (std::size_t p = 0; p < pixels; ++p) saturatePixel(in + 3 * p, out + 3 * p, curves, brightnessOffset);
}

}  // namespace

SaturationCurves saturationCurves(const std::array<float, 256>& gain, float factor) {
    SaturationCurves curves;
    double largest = 0.0;
    curves.factor = factor;
    for (std::size_t v = 0; v < 256; ++v) {
        curves.gained[v] = static_cast<double>(v) * static_cast<double>(gain[v]);
        // Stays true only if every gain is exactly 1.
        curves.unitGain = curves.unitGain && gain[v] == 1.0f;
        std::uint32_t pattern = 0;
        std::memcpy(&pattern, &gain[v], sizeof pattern);
        // gainBytes[k][v] is byte k of the gain's float bit pattern, counting from the least
        // significant.
        for (std::size_t k = 0; k < 4; ++k) curves.gainBytes[k][v] = static_cast<std::uint8_t>(pattern >> (8 * k));
        largest = std::max(largest, std::fabs(curves.gained[v]));
    }
    // True when 6 x the largest |gained| x max(1, |factor|) + 1 stays below 1% of 2^23 (about
    // 83886). Largest 255 with factor 2 gives 3061.
    curves.boundedRounding = 6.0 * largest * std::max(1.0f, std::fabs(factor)) + 1.0 < 0.01 * 0x1p23;
    return curves;
}

void saturateRowOn(VectorPath path, const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                   const SaturationCurves& curves, int brightnessOffset, DistributionTally* tally) {
    // done counts the pixels a vector form has already written. It stays 0 on the Generic path.
    std::size_t done = 0;
    switch (path) {
    case VectorPath::Avx512Vbmi:
        if (curves.boundedRounding) {
            // The AVX-512 form writes the whole row and tallies it itself, so it returns early.
            saturateRowAvx512(in, out, pixels, curves, brightnessOffset, tally);
            return;
        }
        // Beyond the bound of its quick search the AVX2 path takes the rows.
        done = saturateRowAvx2(in, out, pixels, curves, brightnessOffset);
        break;
    case VectorPath::Avx512:
    case VectorPath::Avx2: done = saturateRowAvx2(in, out, pixels, curves, brightnessOffset); break;
    case VectorPath::Generic: break;
    }
    // Finishes the pixels the vector form left, which is all of them on Generic.
    saturateRowGeneric(in + 3 * done, out + 3 * done, pixels - done, curves, brightnessOffset);
    // The tally runs after the whole row is written, whichever paths wrote it.
    if (tally != nullptr) tally->addPixels(out, pixels);
}

void saturateRow(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const SaturationCurves& curves,
                 int brightnessOffset, DistributionTally* tally) {
    saturateRowOn(fastestPathOf(kSaturationPaths), in, out, pixels, curves, brightnessOffset, tally);
}

}  // namespace orvantix::enhance
