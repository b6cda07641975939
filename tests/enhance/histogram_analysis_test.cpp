/*
 * Checks analyseHistogram in both versions, along with the plotHeights and rebalanceAndAnalyse
 * helpers. For each of brightness, red, green and blue, the analysis holds plot heights for the
 * 256 levels and a pair of cut levels. The fullest level plots at 127, and every other level at
 * count x 127 / fullest count, rounded half away from zero.
 */
#include "support/balance_pictures.h"
#include "enhance/balance/manual_balance_release.h"
#include "enhance/histogram/histogram.h"
#include "enhance/transcription/histogram.h"

#include <gtest/gtest.h>

namespace orvantix::enhance {
namespace {

using testing::Rgb;

// Pairs a label with one version of the analysis.
struct Implementation {
    const char* name;
    HistogramAnalysis (*analyse)(const Image&);
};

const Implementation kImplementations[] = {
    {"fast", &enhance::analyseHistogram},
    {"reference", &transcription::analyseHistogram},
};

// Listed in enum order, because the tests use each distribution's integer value as an index into
// arrays laid out the same way.
constexpr Distribution kAll[] = {Distribution::Brightness, Distribution::Red, Distribution::Green, Distribution::Blue};

TEST(HistogramAnalysis, SingleColourPictureHasOneFullValueAndEqualCuts) {
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        const HistogramAnalysis analysis = implementation.analyse(testing::filled(9, 4, {30, 200, 101}));
        const int value[] = {110, 30, 200, 101};  // brightness 331 / 3 = 110.33
        for (Distribution d : kAll) {
            SCOPED_TRACE(static_cast<int>(d));
            const int v = value[static_cast<int>(d)];
            for (int i = 0; i < 256; ++i)
                EXPECT_EQ(analysis.heightsOf(d)[static_cast<std::size_t>(i)], i == v ? 127 : 0);
            EXPECT_EQ(analysis.cutLevelsOf(d), (CutLevels{v, v}));
        }
    }
}

// 127 x 127 / 254 = 63.5 rounds up to 64 for red 2, while 126 x 127 / 254 = 63 stays as it is for
// red 3. Blue is 0 in 254 pixels and 9 in the rest, so its bright cut is 9.
TEST(HistogramAnalysis, HeightsScaleToTheFullestValueAndRoundHalvesUp) {
    // 508 pixels: red 0 x 254, red 1 x 1, red 2 x 127, red 3 x 126.
    Image picture = testing::filled(508, 1, {0, 0, 0});
    for (std::int32_t x = 254; x < 255; ++x) testing::put(picture, x, 0, {1, 0, 9});
    for (std::int32_t x = 255; x < 382; ++x) testing::put(picture, x, 0, {2, 0, 9});
    for (std::int32_t x = 382; x < 508; ++x) testing::put(picture, x, 0, {3, 0, 9});
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        const HistogramAnalysis analysis = implementation.analyse(picture);
        const auto& red = analysis.heightsOf(Distribution::Red);
        EXPECT_EQ(red[0], 127);
        EXPECT_EQ(red[1], 1);   // 1 x 127 / 254 = 0.5, half away from zero
        EXPECT_EQ(red[2], 64);  // 63.5
        EXPECT_EQ(red[3], 63);
        // Red 0 in half the pixels: the dark cut stays at 0.
        EXPECT_EQ(analysis.cutLevelsOf(Distribution::Red), (CutLevels{0, 3}));
        // Green is 0 everywhere, so both of its cuts are 0.
        EXPECT_EQ(analysis.cutLevelsOf(Distribution::Green), (CutLevels{0, 0}));
        EXPECT_EQ(analysis.cutLevelsOf(Distribution::Blue).bright, 9);
    }
}

// Green 10 and green 20 each keep 499 pixels after the two overwrites, so both plot at 127. The
// plotHeights check at the end feeds a count table in directly instead of a picture.
TEST(HistogramAnalysis, TiedFullestValuesAndTinyCountsPlotAsExpected) {
    // Green 10 and green 20 share the largest count; green 30 holds just over 1/254 of it.
    Image picture = testing::filled(1000, 1, {0, 10, 0});
    for (std::int32_t x = 500; x < 1000; ++x) testing::put(picture, x, 0, {0, 20, 0});
    testing::put(picture, 0, 0, {0, 30, 0});
    testing::put(picture, 999, 0, {0, 30, 0});
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        const HistogramAnalysis analysis = implementation.analyse(picture);
        const auto& green = analysis.heightsOf(Distribution::Green);
        EXPECT_EQ(green[10], 127);
        EXPECT_EQ(green[20], 127);
        EXPECT_EQ(green[30], 1);  // 2 x 127 / 499 = 0.509
    }
    ValueCounts counts{};
    counts[40] = 1000;
    counts[41] = 3;  // 0.381: less than 1/254 of the fullest
    EXPECT_EQ(plotHeights(counts)[41], 0);
}

TEST(HistogramAnalysis, HeightsStayExactBeyondSinglePrecisionCounts) {
    // Single-precision counting stops growing at 2^24 and would plot value 1 at 76.
    ValueCounts counts{};
    // 10 million out of 20 million is 63.5 of 127, which rounds up to 64.
    counts[0] = 20'000'000;
    counts[1] = 10'000'000;
    const auto heights = plotHeights(counts);
    EXPECT_EQ(heights[0], 127);
    EXPECT_EQ(heights[1], 64);  // 63.5
}

// With no pixels, the dark cut is 255 and the bright cut 0, the reverse of a usable range, and
// every height is 0. The released analysis is computed from empty channel counts.
TEST(HistogramAnalysis, EmptyPictureHasNoHeightsAndNoCuts) {
    // Directly, and as a slider release on an empty base, which empties the working picture.
    Image working = testing::filled(3, 2, {1, 2, 3});
    NullProgress progress;
    const HistogramAnalysis released =
        rebalanceAndAnalyse(Image{}, DistributionCounts{}, working, {0, 30, 0, 0}, progress);
    EXPECT_TRUE(working.empty());
    for (const HistogramAnalysis& analysis : {analyseHistogram(Image{}), released}) {
        for (Distribution d : kAll) {
            EXPECT_EQ(analysis.cutLevelsOf(d), (CutLevels{255, 0}));
            EXPECT_EQ(analysis.heightsOf(d)[0], 0);
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
