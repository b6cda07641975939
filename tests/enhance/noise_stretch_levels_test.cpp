/*
 * Checks StretchLevels, a table of per-level thresholds used to map floats to bytes, against the
 * division-based stretch of the Generic path. For five ranges it checks that each threshold is the
 * smallest float reaching its level. It then checks that the scalar, chosen and AVX2 table paths
 * give the division's bytes on values crowded around every threshold, plus special values and
 * random ones. One slider range is checked on every float it holds. Tables reported as not exact
 * must still yield the division's bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "enhance/noise/stretch_levels.h"
#include "enhance/noise/stretch_to_bytes.h"

namespace orvantix::enhance::noise {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// low is the value that maps to level 0; low + span is the top of the range. Both are doubles, as
// the stretch takes them.
struct Stretch {
    const char* name;
    double low;
    double span;
};

// Ranges like the slider's (values on the filter's scale, 0..22.36), a range reaching below
// zero, a very narrow and a very wide one.
constexpr Stretch kStretches[] = {
    {"full scale", 0.0, 22.360679626464844},
    {"photograph", 0.31456780433654785, 21.70311164855957},
    {"narrow", 8.123456954956055, 0.0123456},
    {"below zero", -3.5, 7.25},
    {"wide", 1.0e-3, 4.0e6},
};

// The values to try around a stretch: every float within 48 steps of each threshold, the limits,
// both zeros, the infinities, NaN and values drawn from a little beyond the whole range.
std::vector<float> valuesAround(const StretchLevels& levels, const Stretch& stretch) {
    std::vector<float> values;
    // Level 0 has no threshold below it, so the loop starts at 1. With 48 steps on each side,
    // every threshold adds 97 values, 24 735 in all, before the 9 special and 20 000 random ones.
    for (int level = 1; level < 256; ++level) {
        float below = levels.threshold(level);
        float above = below;
        values.push_back(below);
        for (int step = 0; step < 48; ++step) {
            below = std::nextafter(below, -kInfinity);
            above = std::nextafter(above, kInfinity);
            values.push_back(below);
            values.push_back(above);
        }
    }
    for (const float special : {0.0f, -0.0f, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                static_cast<float>(stretch.low), static_cast<float>(stretch.low + stretch.span)})
        values.push_back(special);
    std::mt19937 random(31);
    // Drawing 10% beyond each end makes both limits clip.
    std::uniform_real_distribution<double> anywhere(stretch.low - 0.1 * stretch.span, stretch.low + 1.1 * stretch.span);
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<float>(anywhere(random)));
    return values;
}

// The reference bytes come from the Generic path without tables, so by division.
std::vector<std::uint8_t> byDivision(const std::vector<float>& values, double low, double span) {
    std::vector<std::uint8_t> bytes(values.size());
    stretchOnlyToBytesOn(VectorPath::Generic, values.data(), bytes.data(), values.size(), low, span);
    return bytes;
}

TEST(StretchLevels, ThresholdsAreWhereTheLevelChanges) {
    for (const Stretch& stretch : kStretches) {
        SCOPED_TRACE(stretch.name);
        const StretchLevels levels(stretch.low, stretch.span);
        // With the default bucket count, all five ranges are expected to give exact tables.
        EXPECT_TRUE(levels.isExact());
        for (int level = 1; level < 256; ++level) {
            SCOPED_TRACE(level);
            const float threshold = levels.threshold(level);
            // The threshold reaches its level and the float just below does not, so it is the
            // smallest float at that level.
            EXPECT_GE(stretchedLevel(threshold, stretch.low, stretch.span), level);
            EXPECT_LT(stretchedLevel(std::nextafter(threshold, -kInfinity), stretch.low, stretch.span), level);
        }
    }
}

TEST(StretchLevels, TablesGiveTheDivisionsBytesAroundEveryThreshold) {
    for (const Stretch& stretch : kStretches) {
        SCOPED_TRACE(stretch.name);
        const StretchLevels levels(stretch.low, stretch.span);
        const std::vector<float> values = valuesAround(levels, stretch);
        const std::vector<std::uint8_t> expected = byDivision(values, stretch.low, stretch.span);
        // scalar forces the Generic path with the tables; chosen leaves the choice of path to
        // stretchOnlyToBytes.
        std::vector<std::uint8_t> scalar(values.size()), chosen(values.size());
        stretchOnlyToBytesOn(VectorPath::Generic, values.data(), scalar.data(), values.size(), stretch.low,
                             stretch.span, levels);
        stretchOnlyToBytes(values.data(), chosen.data(), values.size(), stretch.low, stretch.span, levels);
        EXPECT_EQ(scalar, expected);
        EXPECT_EQ(chosen, expected);
    }
}

TEST(StretchLevels, Avx2TablesGiveTheDivisionsBytesFromEveryStartAndTail) {
    if (!runsVectorPath(VectorPath::Avx2))
        GTEST_SKIP() << "no AVX2 on this processor: the AVX2 table rows are not checked";
    for (const Stretch& stretch : kStretches) {
        SCOPED_TRACE(stretch.name);
        const StretchLevels levels(stretch.low, stretch.span);
        const std::vector<float> values = valuesAround(levels, stretch);
        const std::vector<std::uint8_t> expected = byDivision(values, stretch.low, stretch.span);
        // Every start within a vector and tail length.
        for (std::size_t start = 0; start < 17; ++start) {
            SCOPED_TRACE(start);
            std::vector<std::uint8_t> avx2(values.size() - start, 7);
            stretchOnlyToBytesOn(VectorPath::Avx2, values.data() + start, avx2.data(), avx2.size(), stretch.low,
                                 stretch.span, levels);
            // From start s the output begins at values[s], so it is compared with the reference
            // from the same place.
            EXPECT_EQ(avx2,
                      std::vector<std::uint8_t>(expected.begin() + static_cast<std::ptrdiff_t>(start), expected.end()));
        }
    }
}

TEST(StretchLevels, EveryFloatOfASliderRangeGetsTheDivisionsByte) {
    const Stretch stretch = kStretches[1];
    const StretchLevels levels(stretch.low, stretch.span);
    ASSERT_TRUE(levels.isExact());
    // These bounds sit one float beyond each end of the range, so clipping on both sides is
    // covered; in between lie some fifty million floats.
    const float first = std::nextafter(static_cast<float>(stretch.low), -kInfinity);
    const float last = std::nextafter(static_cast<float>(stretch.low + stretch.span), kInfinity);
    std::vector<float> values;
    // Values go in batches of 2^20 so memory stays bounded; a batch is checked when it is full or
    // holds the last value.
    values.reserve(1 << 20);
    std::size_t mismatches = 0;
    for (float value = first;; value = std::nextafter(value, kInfinity)) {
        values.push_back(value);
        if (values.size() == values.capacity() || value == last) {
            std::vector<std::uint8_t> fast(values.size());
            stretchOnlyToBytes(values.data(), fast.data(), values.size(), stretch.low, stretch.span, levels);
            const std::vector<std::uint8_t> expected = byDivision(values, stretch.low, stretch.span);
            for (std::size_t i = 0; i < values.size(); ++i) mismatches += fast[i] != expected[i];
            values.clear();
        }
        // The break comes after the check, so the last value is compared too.
        if (value == last) break;
    }
    EXPECT_EQ(mismatches, 0u);
}

// Too few buckets (or a range only a few floats wide, where a level jumps by more than one)
// leave two thresholds in one bucket: the tables are not used and the division gives the bytes.
TEST(StretchLevels, TablesThatAreNotExactFallBackToTheDivision) {
    const Stretch cases[] = {{"64 buckets", 0.5, 20.0}, {"a few floats wide", 1.0, 1.0e-6}};
    // The bucket counts pair with the cases by index: 64 buckets for the first case, the default
    // for the second.
    const int buckets[] = {64, StretchLevels::kDefaultBuckets};
    for (int i = 0; i < 2; ++i) {
        const Stretch& stretch = cases[i];
        SCOPED_TRACE(stretch.name);
        const StretchLevels levels(stretch.low, stretch.span, buckets[i]);
        EXPECT_FALSE(levels.isExact());
        const std::vector<float> values = valuesAround(levels, stretch);
        std::vector<std::uint8_t> chosen(values.size());
        stretchOnlyToBytes(values.data(), chosen.data(), values.size(), stretch.low, stretch.span, levels);
        EXPECT_EQ(chosen, byDivision(values, stretch.low, stretch.span));
    }
}

}  // namespace
}  // namespace orvantix::enhance::noise
