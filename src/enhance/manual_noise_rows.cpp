/*
 * Row kernels for the slider pass of manual noise reduction. One kernel gathers ring sums of byte
 * levels into six planes. Another filters each interior channel from those planes and its
 * unfiltered centre. The rest stretch values to bytes, either by division or by the exact tables
 * of StretchLevels. Each kernel has a plain vector form that works on four lanes and then a scalar
 * tail, and an AVX2 form. The choice between them is made per call through hasAvx2Rows, or once at
 * load time by target_clones. The filter and scaleToFilter widen a ValueRange, and the stretches
 * take a low and a span.
 */
#include "enhance/manual_noise_rows.h"

#include <cstring>

#include "enhance/manual_noise_rows_avx2.h"
#include "enhance/nearest_level.h"
#include "enhance/noise_constants.h"
#include "enhance/range_filter_kernel.h"

namespace orvantix::enhance::manual_noise {

namespace {

using kernel::Double4;
using kernel::Float4;

// The memcpy reads four floats at any alignment. Each float widens exactly to double, so the sums
// that use it run in double precision, as filterOneValue does.
[[gnu::always_inline]] inline Double4 load4(const float* values) {
    Float4 packed;
    std::memcpy(&packed, values, sizeof packed);
    return __builtin_convertvector(packed, Double4);
}

[[gnu::always_inline]] inline Double4 splat(double value) { return Double4{value, value, value, value}; }

// The product is taken in double and rounded to float only once.
float toFilterScale(float value) { return static_cast<float>(static_cast<double>(value) * kManualRangeScale); }

}  // namespace

// target_clones builds an AVX2 copy and a default copy of this body. Column x starts 3x bytes into
// the row. Its three channels land at 3(x - firstColumn) in each plane, so plane values begin at
// the first interior column.
__attribute__((target_clones("avx2", "default"))) void ringSumsOfRow(const std::uint8_t* row, std::ptrdiff_t rowBytes,
                                                                     const kernel::LevelPairTable& table,
                                                                     std::int32_t firstColumn, std::int32_t endColumn,
                                                                     float* planes, std::size_t planeValues) {
    for (std::int32_t x = firstColumn; x < endColumn; ++x) {
        const kernel::RingSums sums =
            kernel::ringSumsOfLevels(row + 3 * static_cast<std::ptrdiff_t>(x), rowBytes, table);
        float* out = planes + 3 * static_cast<std::size_t>(x - firstColumn);
        for (int ring = 1; ring < 4; ++ring) {
            // Ring r writes its weights to plane 2r-2 and its values to plane 2r-1. For example,
            // ring 1 fills W1 at plane 0 and V1 at plane 1, and ring 3 fills W3 at plane 4 and V3
            // at plane 5. This is the order filterFromRingSums reads. Ring 0 is never stored.
            kernel::storePixel(out + (2 * ring - 2) * planeValues, sums.weights[ring]);
            kernel::storePixel(out + (2 * ring - 1) * planeValues, sums.values[ring]);
        }
    }
}

// level / 255.0 is rounded to float before scaling, and the scaled float is then kept as a double.
// Each entry therefore equals what the scalar path gets from a float unit value.
CentreValues centreValues() {
    CentreValues centres;
    for (int level = 0; level < 256; ++level)
        centres.byLevel[level] = toFilterScale(static_cast<float>(level / 255.0));
    return centres;
}

// Each of the four Double4 lanes adds in the same order as filterOneValue, so a value comes out
// the same in the vector body as in the scalar tail. The lane bounds start from the incoming range
// and are folded into it only after the vector loop.
void filterFromRingSumsBaseline(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                                const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                                ValueRange& range) {
    const float* w1 = planes;
    const float* v1 = planes + planeValues;
    const float* w2 = planes + 2 * planeValues;
    const float* v2 = planes + 3 * planeValues;
    const float* w3 = planes + 4 * planeValues;
    const float* v3 = planes + 5 * planeValues;
    // ringWeights[0] is never read. The centre counts with weight 1, through the unweighted V0 and
    // the denominator's starting 1.
    const Double4 g1 = splat(ringWeights[1]), g2 = splat(ringWeights[2]), g3 = splat(ringWeights[3]);
    const double* v0 = centres.byLevel;
    Float4 smallest = {range.smallest, range.smallest, range.smallest, range.smallest};
    Float4 largest = {range.largest, range.largest, range.largest, range.largest};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // V0 is looked up by the original byte level, not taken from a plane.
        Double4 numerator = {v0[levels[i]], v0[levels[i + 1]], v0[levels[i + 2]], v0[levels[i + 3]]};
        Double4 denominator = splat(1.0);
        numerator += g1 * load4(v1 + i);
        denominator += g1 * load4(w1 + i);
        numerator += g2 * load4(v2 + i);
        denominator += g2 * load4(w2 + i);
        numerator += g3 * load4(v3 + i);
        denominator += g3 * load4(w3 + i);
        const Float4 value = __builtin_convertvector(numerator / denominator, Float4);
        std::memcpy(out + i, &value, sizeof value);
        // A NaN compares false both ways and leaves the running bounds as they are, the same as
        // widen.
        smallest = value < smallest ? value : smallest;
        largest = largest < value ? value : largest;
    }
    for (int lane = 0; lane < 4; ++lane) {
        widen(range, smallest[lane]);
        widen(range, largest[lane]);
    }
    for (; i < count; ++i) {
        out[i] = filterOneValue(v0[levels[i]], ringWeights, v1[i], w1[i], v2[i], w2[i], v3[i], w3[i]);
        widen(range, out[i]);
    }
}

void scaleToFilter(float* values, std::size_t count, ValueRange& range) {
    // Each value is replaced by its scaled form before widening, so the range is on the filter's
    // scale.
    for (std::size_t i = 0; i < count; ++i) widen(range, values[i] = toFilterScale(values[i]));
}

namespace {

// kKeepValues decides whether the clamped values are also written out. When it is false,
// stretchedValues is never touched, so stretchOnlyToBytesBaseline can pass null.
template <bool kKeepValues>
[[gnu::always_inline]] inline void stretch(const float* values, float* stretchedValues, std::uint8_t* bytes,
                                           std::size_t count, double low, double span) {
    const Float4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const Float4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const Double4 half = splat(0.5);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // The subtraction and division run in double and round to float once; the clamp to 0..1
        // then works on the float.
        Float4 stretched = __builtin_convertvector((load4(values + i) - splat(low)) / splat(span), Float4);
        stretched = stretched < zero ? zero : stretched;
        stretched = stretched > one ? one : stretched;
        if constexpr (kKeepValues) std::memcpy(stretchedValues + i, &stretched, sizeof stretched);
        // nearest(v x 255) for v in 0..1: the truncation, plus one where the rest is a half or more.
        const Double4 level = __builtin_convertvector(stretched, Double4) * splat(255.0);
        // stretched is at least 0, so truncation is the floor. For example, 0.5 gives 127.5, whole
        // 127 and rest 0.5, so byte 128. 1.0 gives 255 with rest 0.
        const Double4 whole = __builtin_convertvector(__builtin_convertvector(level, kernel::Int4), Double4);
        const Double4 rounded = whole + (level - whole >= half ? splat(1.0) : splat(0.0));
        for (int lane = 0; lane < 4; ++lane) bytes[i + lane] = static_cast<std::uint8_t>(rounded[lane]);
    }
    for (; i < count; ++i) {
        float stretched = static_cast<float>((static_cast<double>(values[i]) - low) / span);
        if (stretched < 0.0f) stretched = 0.0f;
        if (stretched > 1.0f) stretched = 1.0f;
        if constexpr (kKeepValues) stretchedValues[i] = stretched;
        bytes[i] = nearestLevel(static_cast<double>(stretched) * 255.0);
    }
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void stretchToBytes(float* values, std::uint8_t* bytes,
                                                                      std::size_t count, double low, double span) {
    // values is both source and destination here. Each group of four is loaded before its clamped
    // copy is stored over it.
    stretch<true>(values, values, bytes, count, low, span);
}

void stretchOnlyToBytesBaseline(const float* values, std::uint8_t* bytes, std::size_t count, double low,
                                double span) {
    stretch<false>(values, nullptr, bytes, count, low, span);
}

void filterFromRingSums(const float* planes, std::size_t planeValues, const std::uint8_t* levels,
                        const CentreValues& centres, std::size_t count, const double ringWeights[4], float* out,
                        ValueRange& range) {
    // The processor is checked on every call. Both forms give the same values and range.
    if (hasAvx2Rows())
        filterFromRingSumsAvx2(planes, planeValues, levels, centres, count, ringWeights, out, range);
    else
        filterFromRingSumsBaseline(planes, planeValues, levels, centres, count, ringWeights, out, range);
}

void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span) {
    if (hasAvx2Rows())
        stretchOnlyToBytesAvx2(values, bytes, count, low, span);
    else
        stretchOnlyToBytesBaseline(values, bytes, count, low, span);
}

void stretchOnlyToBytesByTableBaseline(const float* values, std::uint8_t* bytes, std::size_t count,
                                       const StretchLevels& levels) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = levels.levelOf(values[i]);
}

void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span,
                        const StretchLevels& levels) {
    // Tables that are not exact fall back to the division, so the bytes follow low and span either
    // way.
    if (!levels.isExact())
        stretchOnlyToBytes(values, bytes, count, low, span);
    else if (hasAvx2Rows())
        stretchOnlyToBytesByTableAvx2(values, bytes, count, levels);
    else
        stretchOnlyToBytesByTableBaseline(values, bytes, count, levels);
}

}  // namespace orvantix::enhance::manual_noise
