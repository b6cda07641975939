/*
 * Tests automatic brightness balance by running each case through two implementations, the fast
 * one and the reference transcription, which kImplementations lists as function pointers with
 * identical signatures. stretchBrightness rescales each pixel between a dark and a bright cut
 * level. autoBalance first finds those levels from the brightness histogram, skipping outlier
 * fractions at both ends, and then stretches. Further tests pin the progress reports, the rule
 * that the cut search stops only when it is strictly past the outlier fraction, and the
 * requirement that cuts found from integer counts equal those from repeated single-precision sums.
 */
#include "support/balance_pictures.h"
#include "enhance/balance/auto_balance.h"
#include "enhance/histogram/cut_levels.h"
#include "enhance/transcription/auto_balance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvantix::enhance {
namespace {

using testing::Rgb;

// Pairs a trace name with the two entry points so a single loop can drive both implementations
// through the same cases.
struct Implementation {
    const char* name;
    void (*autoBalance)(Image&, ProgressSink&);
    void (*stretchBrightness)(Image&, CutLevels, ProgressSink&);
};

const Implementation kImplementations[] = {
    {"fast", &enhance::autoBalance, &enhance::stretchBrightness},
    {"reference", &transcription::autoBalance, &transcription::stretchBrightness},
};

struct PixelCase {
    Rgb before;
    Rgb after;
};

TEST(AutoBalance, StretchMatchesTheWorkedExampleAndItsEdges) {
    // Cut levels 10 and 200 give the stretch factor 1.34210527.
    const PixelCase cases[] = {
        {{100, 50, 30}, {112, 56, 34}},
        {{250, 240, 10}, {255, 255, 13}},  // clamped channel by channel
        {{12, 10, 8}, {0, 0, 0}},          // brightness at the dark cut
        {{5, 3, 1}, {0, 0, 0}},            // below it: a negative factor
        {{255, 255, 255}, {255, 255, 255}},
        {{0, 0, 0}, {0, 0, 0}},   // black is never divided by
        {{0, 0, 31}, {0, 0, 1}},  // s = 31: k = (1 - 30/31) x f
        {{0, 0, 30}, {0, 0, 0}},
    };
    // 255 / (200 − 10) = 255/190. For {100,50,30}, with s = 180, k = 150/180 × 1.3421 ≈ 1.118,
    // giving 111.8, 55.9 and 33.6, which round to 112, 56 and 34.
    EXPECT_FLOAT_EQ(stretchFactor({10, 200}), 1.34210527f);
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        std::vector<Rgb> pixels;
        for (const PixelCase& c : cases) pixels.push_back(c.before);
        // One row, so case i is the pixel at x = i.
        Image picture = testing::rowOf(pixels);
        NullProgress progress;
        implementation.stretchBrightness(picture, {10, 200}, progress);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(testing::pixelAt(picture, static_cast<std::int32_t>(i)), cases[i].after);
        }
    }
}

// 1000 pixels: half at brightness 10, half at 200, and single outliers at 0 and 255 that each
// hold 0.1 %, below the outlier fraction, so the cut levels are exactly 10 and 200.
Image twoLevelPicture() {
    // Rows 0–4 are at brightness 10 and rows 5–9 at 200. The four puts below displace three dark
    // pixels and one bright one, which leaves 497 pixels at 10 and 499 at 200.
    Image picture = testing::filled(100, 10, {10, 10, 10});
    for (std::int32_t y = 5; y < 10; ++y)
        for (std::int32_t x = 0; x < 100; ++x) testing::put(picture, x, y, {200, 200, 200});
    testing::put(picture, 0, 0, {0, 0, 0});
    // These pixels repeat the first two worked cases, so once the cuts resolve to 10 and 200 the
    // outputs must match those cases.
    testing::put(picture, 1, 0, {100, 50, 30});
    testing::put(picture, 2, 0, {250, 240, 10});
    testing::put(picture, 3, 9, {255, 255, 255});
    return picture;
}

TEST(AutoBalance, FindsCutLevelsPastTheOutliersAndStretches) {
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        Image picture = twoLevelPicture();
        NullProgress progress;
        implementation.autoBalance(picture, progress);
        EXPECT_EQ(testing::pixelAt(picture, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(testing::pixelAt(picture, 1), (Rgb{112, 56, 34}));
        EXPECT_EQ(testing::pixelAt(picture, 2), (Rgb{255, 255, 13}));
        EXPECT_EQ(testing::pixelAt(picture, 3, 9), (Rgb{255, 255, 255}));
        // A brightness-10 pixel lies at the dark cut and goes to 0. At 200, k = 570/600 × 1.3421 =
        // 1.275, and 200 × 1.275 gives exactly 255.
        EXPECT_EQ(testing::pixelAt(picture, 50, 2), (Rgb{0, 0, 0}));
        EXPECT_EQ(testing::pixelAt(picture, 50, 7), (Rgb{255, 255, 255}));
    }
}

TEST(AutoBalance, LeavesSingleColourPicturesAsTheyWere) {
    // Both cut levels fall on the one brightness: the stretch would divide by zero.
    for (const Implementation& implementation : kImplementations) {
        // Black, a mid colour and white cover both ends of the range and a point between them.
        for (const Rgb colour : {Rgb{0, 0, 0}, Rgb{90, 120, 30}, Rgb{255, 255, 255}}) {
            SCOPED_TRACE(implementation.name);
            SCOPED_TRACE(int(colour[1]));
            Image picture = testing::filled(7, 5, colour);
            testing::RecordingProgress progress;
            implementation.autoBalance(picture, progress);
            EXPECT_EQ(picture, testing::filled(7, 5, colour));
            // No pixel changes, yet the run still reports height + 2 = 7 advances.
            EXPECT_EQ(progress.advances(), 7);
        }
    }
}

TEST(AutoBalance, ManyBlackPixelsKeepTheDarkCutAtZero) {
    // 2 of 1000 pixels black (0.2 %, above the outlier fraction): only the bright end moves.
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        // The 60-grey pixels must reach 255: the dark cut stays 0 and the bright cut is 60, so f =
        // 255/60 = 4.25 and 60 × 4.25 = 255.
        Image picture = testing::filled(100, 10, {60, 60, 60});
        testing::put(picture, 0, 0, {0, 0, 0});
        testing::put(picture, 1, 0, {0, 0, 0});
        NullProgress progress;
        implementation.autoBalance(picture, progress);
        EXPECT_EQ(testing::pixelAt(picture, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(testing::pixelAt(picture, 5, 5), (Rgb{255, 255, 255}));
    }
}

// Progress must sum to 100 in equal float steps of 100/(height + 2), with one open and one close.
// For height 1 that is 3 steps of 33.33. Every advance must come from the caller's thread even
// when the 300-row picture is split.
TEST(AutoBalance, ReportsHeightPlusTwoAdvancesFromTheCallingThread) {
    // Tall enough to be split over threads.
    for (const Implementation& implementation : kImplementations) {
        for (const std::int32_t height : {1, 3, 300}) {
            SCOPED_TRACE(implementation.name);
            SCOPED_TRACE(height);
            Image picture = testing::randomBalancePicture(40, height, 7, 40, 200);
            testing::RecordingProgress progress;
            implementation.autoBalance(picture, progress);
            EXPECT_EQ(progress.step(), static_cast<float>(100.0 / (height + 2)));
            EXPECT_EQ(progress.advances(), height + 2);
            EXPECT_EQ(progress.position(), 100);
            EXPECT_EQ(progress.opened, 1);
            EXPECT_EQ(progress.closed, 1);
            ASSERT_EQ(progress.threads.size(), 1u);
            EXPECT_EQ(progress.threads[0], std::this_thread::get_id());
        }
    }
}

TEST(CutLevels, SearchStopsOnlyWhenTheSumIsStrictlyAboveTheOutlierFraction) {
    // Dark side: bin 0 alone only equals the threshold, so the search goes on to bin 3. Bright
    // side: the 1e-9 in bin 254 pushes the sum past it, so the cut is 254.
    std::array<float, 256> fractions{};
    fractions[0] = kOutlierFraction;  // exactly at the threshold: not past it
    fractions[3] = 0.5f;
    fractions[255] = kOutlierFraction;
    fractions[254] = 1e-9f;
    EXPECT_EQ(cutLevelsOfFractions(fractions), (CutLevels{3, 254}));

    std::array<float, 256> nothing{};
    // With no mass, both searches run to the far end, so dark comes back as 255 and bright as 0.
    EXPECT_EQ(cutLevelsOfFractions(nothing), (CutLevels{255, 0}));
}

// Bins built the long way: counts[v] single-precision additions of the pixel fraction.
std::array<float, 256> accumulatedFractions(const ValueCounts& counts, std::int64_t pixels) {
    // One pixel's fraction is added counts[v] times in single precision, which reproduces the
    // rounding of a pixel-by-pixel accumulation.
    const float increment = pixelFraction(pixels);
    std::array<float, 256> fractions{};
    for (std::size_t v = 0; v < 256; ++v)
        for (std::uint64_t n = 0; n < counts[v]; ++n) fractions[v] = fractions[v] + increment;
    return fractions;
}

TEST(CutLevels, CountsGiveTheCutsOfRepeatedSinglePrecisionAdditions) {
    // Around the threshold count 0.001171875 x pixels, where rounding of the sums decides.
    struct Case {
        const char* name;
        std::int64_t pixels;
        std::vector<std::pair<int, std::uint64_t>> bins;  // value, count; the rest goes to 128
    };
    // Counts sit just below, at and just above the threshold count, so rounding of the float sums
    // decides which bin the search stops on.
    const Case cases[] = {
        {"one pixel", 1, {}},
        {"threshold count 1171 of a million", 1'000'000, {{0, 1171}, {1, 1}, {255, 1172}}},
        {"threshold count 1172 of a million", 1'000'000, {{0, 1172}, {255, 1171}, {254, 2}}},
        {"2560 pixels, three exactly at 0.1171875 %", 2560, {{0, 3}, {5, 1}, {255, 3}, {250, 1}}},
        {"5 megapixels spread", 5'000'000, {{0, 2000}, {1, 3000}, {2, 900}, {253, 5858}, {254, 1}}},
        {"all at the ends", 3'000'000, {{0, 1'500'000}, {255, 1'500'000}}},
        {"many small bins", 4'000'000, {{10, 400}, {11, 400}, {12, 400}, {13, 400}, {200, 1500}, {201, 3000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueCounts counts{};
        std::uint64_t placed = 0;
        for (const auto& [value, count] : c.bins) {
            counts[static_cast<std::size_t>(value)] = count;
            placed += count;
        }
        // The remaining pixels go into bin 128, so the counts sum to c.pixels and the middle bin
        // never affects either cut.
        counts[128] += static_cast<std::uint64_t>(c.pixels) - placed;
        // The count-based search must land on exactly the bins that the repeated float additions
        // would give.
        EXPECT_EQ(cutLevelsOfCounts(counts, c.pixels), cutLevelsOfFractions(accumulatedFractions(counts, c.pixels)));
    }
}

}  // namespace
}  // namespace orvantix::enhance
