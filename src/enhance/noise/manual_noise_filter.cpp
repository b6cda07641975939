/*
 * Picks the vector path for the manual filter's two row kernels and supplies their generic forms.
 * ringSumsOfRowOn sends both AVX-512 paths to the packed-pair kernel, and AVX2 and Generic to the
 * table-based portable loop. filterFromRingSums uses the fastest of kFilterPaths. Its generic form
 * handles four values per GCC vector and finishes with filterOneValue, so every output matches the
 * scalar definition. centreValues and scaleToFilter share toFilterScale, so centre values and
 * frame values come out on the same scale.
 */
#include "enhance/noise/manual_noise_filter.h"

#include <cstring>

#include "enhance/noise/manual_noise_filter_vector.h"
#include "enhance/noise/noise_constants.h"

namespace orvantix::enhance::manual_noise {

namespace {

using kernel::Double4;
using kernel::Float4;
using kernel::splat;

// The product is formed in double and rounded to float once, so every caller rounds a scaled value
// the same way.
float toFilterScale(float value) { return static_cast<float>(static_cast<double>(value) * kManualRangeScale); }

void ringSumsOfRowGeneric(const std::uint8_t* row, std::ptrdiff_t rowBytes, const kernel::LevelPairTable& table,
                          std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues) {
    ringSumsOfRowPortable(row, rowBytes, table, firstColumn, endColumn, planes, planeValues);
}

void filterFromRingSumsGeneric(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                               const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                               ValueRange& range) {
    const RingSumPlanes p(planes, planeValues);
    // ringWeights[0] is never read: the centre's weight of 1 is built in, with the numerator
    // starting at V0 and the denominator at 1.0.
    const Double4 g1 = splat(ringWeights[1]), g2 = splat(ringWeights[2]), g3 = splat(ringWeights[3]);
    const double* v0 = centres.byLevel;
    // Seeding every lane with the incoming range means folding the lanes back in later cannot lose
    // the earlier extremes. When count < 4 the lanes stay at those values, and widening by them
    // changes nothing.
    Float4 smallest = {range.smallest, range.smallest, range.smallest, range.smallest};
    Float4 largest = {range.largest, range.largest, range.largest, range.largest};
    std::size_t i = 0;
    // Writing i + 4 <= count avoids the unsigned wrap of count - 4 when count < 4. For example,
    // count = 10 runs this loop for 0..7 and the scalar tail for 8 and 9.
    for (; i + 4 <= count; i += 4) {
        Double4 numerator = {v0[levels[i]], v0[levels[i + 1]], v0[levels[i + 2]], v0[levels[i + 3]]};
        Double4 denominator = splat(1.0);
        numerator += g1 * kernel::loadPixel(p.v1 + i);
        denominator += g1 * kernel::loadPixel(p.w1 + i);
        numerator += g2 * kernel::loadPixel(p.v2 + i);
        denominator += g2 * kernel::loadPixel(p.w2 + i);
        numerator += g3 * kernel::loadPixel(p.v3 + i);
        denominator += g3 * kernel::loadPixel(p.w3 + i);
        // The quotient is rounded to float only after the double division, as filterOneValue's
        // final cast does.
        const Float4 value = __builtin_convertvector(numerator / denominator, Float4);
        std::memcpy(out + i, &value, sizeof value);
        // On equal or unordered comparisons the select keeps the previous extreme.
        smallest = value < smallest ? value : smallest;
        largest = largest < value ? value : largest;
    }
    // Each lane holds its own extremes, so all four lanes' minima and maxima are folded into
    // range.
    for (int lane = 0; lane < 4; ++lane) {
        widen(range, smallest[lane]);
        widen(range, largest[lane]);
    }
    // The leftover values take the scalar form, with the same double steps in the same order, so
    // they match the vector lanes.
    for (; i < count; ++i) {
        out[i] = filterOneValue(v0[levels[i]], ringWeights, p.v1[i], p.w1[i], p.v2[i], p.w2[i], p.v3[i], p.w3[i]);
        widen(range, out[i]);
    }
}

}  // namespace

void ringSumsOfRowOn(VectorPath path, const std::uint8_t* row, std::ptrdiff_t rowBytes,
                     const kernel::LevelPairTable& table, const kernel::PackedLevelPairs& pairs,
                     std::int32_t firstColumn, std::int32_t endColumn, float* planes, std::size_t planeValues) {
    switch (path) {
    // Both AVX-512 paths run the same kernel, which reads only `pairs` and ignores `table`.
    case VectorPath::Avx512Vbmi:
    case VectorPath::Avx512:
        ringSumsOfRowAvx512(row, rowBytes, pairs, firstColumn, endColumn, planes, planeValues);
        break;
    case VectorPath::Avx2: ringSumsOfRowAvx2(row, rowBytes, table, firstColumn, endColumn, planes, planeValues); break;
    case VectorPath::Generic:
        ringSumsOfRowGeneric(row, rowBytes, table, firstColumn, endColumn, planes, planeValues);
        break;
    }
}

CentreValues centreValues() {
    CentreValues centres;
    // Each level is divided by 255.0 in double, rounded to float, then scaled. For example, level
    // 255 becomes 1.0f, then float(kManualRangeScale).
    for (int level = 0; level < 256; ++level) centres.byLevel[level] = toFilterScale(static_cast<float>(level / 255.0));
    return centres;
}

void filterFromRingSumsOn(VectorPath path, const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                          const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                          ValueRange& range) {
    // Only AVX2 has its own filter form. Every other path, the AVX-512 ones included, runs the
    // generic loop.
    if (path == VectorPath::Avx2)
        filterFromRingSumsAvx2(planes, planeValues, levels, centres, count, ringWeights, out, range);
    else
        filterFromRingSumsGeneric(planes, planeValues, levels, centres, count, ringWeights, out, range);
}

void filterFromRingSums(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                        const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                        ValueRange& range) {
    filterFromRingSumsOn(fastestPathOf(kFilterPaths), planes, planeValues, levels, centres, count, ringWeights, out,
                         range);
}

void scaleToFilter(float* values, std::size_t count, ValueRange& range) {
    // The scaled value is stored first, and then range is widened by that stored float.
    for (std::size_t i = 0; i < count; ++i) widen(range, values[i] = toFilterScale(values[i]));
}

}  // namespace orvantix::enhance::manual_noise
