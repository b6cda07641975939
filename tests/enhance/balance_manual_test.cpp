/*
 * Checks the manual balance step: how the four slider positions become BalanceParameters, what
 * rebalance and stretchDistribution do to each channel, the gain tables behind the dark-area and
 * contrast curves, and the progress each call reports. Most tests loop over kImplementations, so
 * the enhance functions and the transcription ones must give identical bytes and progress in every
 * case. rebalance reads a const base and writes into a working picture. stretch, adjustHistogram
 * and applyManualBalance change their picture in place.
 */
#include "support/balance_pictures.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/transcription/manual_balance.h"

#include <gtest/gtest.h>

#include <string>

namespace orvantix::enhance {
namespace {

using testing::Rgb;

// Pairs a label with one version's rebalance and stretch entry points; the label goes into
// SCOPED_TRACE so a failure names the version that broke.
struct Implementation {
    const char* name;
    void (*rebalance)(const Image&, Image&, const BalanceSliders&, ProgressSink&);
    void (*stretch)(Image&, Distribution, CutLevels, ProgressSink&);
};

// The enhance functions are listed as "fast" and the transcription ones as "reference"; both have
// the same signatures, so every loop below treats them alike.
const Implementation kImplementations[] = {
    {"fast", &enhance::rebalance, &enhance::stretchDistribution},
    {"reference", &transcription::rebalance, &transcription::stretchDistribution},
};

TEST(ManualBalance, SlidersBecomeParametersRoundedHalfAwayFromZero) {
    struct Case {
        BalanceSliders sliders;
        BalanceParameters expected;
    };
    const Case cases[] = {
        {{10, 0, 25, 1}, {30, 64, 1.0f, 1}},    {{-50, -50, -25, 100}, {-150, -64, 0.0f, 50}},
        {{50, 50, 50, 3}, {150, 127, 2.0f, 2}}, {{-1, 25, -1, 99}, {-3, -3, 1.5f, 50}},
        {{0, -49, 1, 0}, {0, 3, 0.02f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sliders.contrast);
        const BalanceParameters p = BalanceParameters::of(c.sliders);
        EXPECT_EQ(p.brightnessOffset, c.expected.brightnessOffset);
        EXPECT_EQ(p.contrastAmount, c.expected.contrastAmount);
        EXPECT_EQ(p.saturationFactor, c.expected.saturationFactor);
        EXPECT_EQ(p.darkAreaAmount, c.expected.darkAreaAmount);
    }
    // Default sliders are neutral, but even saturation 1, a factor of 1.02, is not.
    EXPECT_TRUE(BalanceParameters::of({}).neutral());
    EXPECT_FALSE(BalanceParameters::of({0, 1, 0, 0}).neutral());
}

// Each case moves one slider from zero on a one-pixel picture. Saturation scales each channel's
// distance from the channel mean and the result is truncated: (200, 100, 50) has mean 116.67, and
// factor 1.5 gives 241.67, 91.67 and 16.67, stored as 241, 91 and 16.
TEST(ManualBalance, OneSliderFromZeroGivesTheWorkedResults) {
    struct Case {
        Rgb pixel;
        BalanceSliders sliders;
        Rgb result;
    };
    const Case cases[] = {
        {{100, 150, 200}, {10, 0, 0, 0}, {130, 180, 230}},
        {{100, 150, 200}, {0, 0, 25, 0}, {73, 173, 255}},
        {{100, 150, 200}, {0, 0, -25, 0}, {113, 138, 163}},
        {{100, 150, 200}, {0, 50, 0, 0}, {50, 150, 250}},
        {{100, 150, 200}, {0, -50, 0, 0}, {150, 150, 150}},
        {{200, 100, 50}, {0, 25, 0, 0}, {241, 91, 16}},
        {{20, 30, 40}, {0, 0, 0, 100}, {53, 80, 86}},
        {{60, 60, 60}, {0, 0, 0, 60}, {85, 85, 85}},
        // Brightness clamps at both ends; saturation keeps a grey pixel grey.
        {{10, 128, 250}, {-50, 0, 0, 0}, {0, 0, 100}},
        {{10, 128, 250}, {50, 0, 0, 0}, {160, 255, 255}},
        {{77, 77, 77}, {0, 50, 0, 0}, {77, 77, 77}},
        // Saturation pushing a channel below 0 and above 255, then clamped.
        {{250, 5, 5}, {0, 50, 0, 0}, {255, 0, 0}},
    };
    for (const Implementation& implementation : kImplementations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(implementation.name);
            // The pointer difference gives the case's index for the trace.
            SCOPED_TRACE("case " + std::to_string(&c - cases));
            const Image base = testing::rowOf({c.pixel});
            // Left empty, so rebalance has to size the working picture from the base itself.
            Image working;
            NullProgress progress;
            implementation.rebalance(base, working, c.sliders, progress);
            EXPECT_EQ(testing::pixelAt(working, 0), c.result);
            // The base must come out unchanged, because a later rebalance starts from it again.
            EXPECT_EQ(base, testing::rowOf({c.pixel}));
        }
    }
}

// A 256 x 1 grey ramp in which pixel v has every channel equal to v, so one call covers every
// input level.
Image everyValue() {
    Image picture = Image::allocate(256, 1);
    for (int v = 0; v < 256; ++v) testing::put(picture, v, 0, {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
    return picture;
}

TEST(ManualBalance, FullContrastSplitsTheRangeInTwo) {
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        Image working;
        NullProgress progress;
        implementation.rebalance(everyValue(), working, {0, 0, 50, 0}, progress);
        // Contrast slider 50 gives amount 127, which sends levels 0 through 127 to 0 and levels
        // 128 through 255 to 255.
        for (int v = 0; v < 256; ++v) EXPECT_EQ(testing::pixelAt(working, v)[0], v <= 127 ? 0 : 255) << v;
    }
}

// Every gain checked here is an output level divided by v + 1. With dark amount 50, dark[31] is
// (81 + 174 / 224) / 32. With contrast amount 64, contrast[65] and contrast[191] both follow (v -
// 63) x 255 / 127 over v + 1. Amount 0 gives a gain of exactly 1 at every level.
TEST(ManualBalance, GainTablesAreNeutralAtZeroAndFollowTheirCurves) {
    for (std::size_t v = 0; v < 256; ++v) {
        EXPECT_EQ(darkAreaGains(0)[v], 1.0f) << v;
        EXPECT_EQ(contrastGains(0)[v], 1.0f) << v;
    }
    const GainTable dark = darkAreaGains(50);
    EXPECT_EQ(dark[0], static_cast<float>(80.0 / 30));
    EXPECT_EQ(dark[30], static_cast<float>(80.0 / 30));
    EXPECT_EQ(dark[31], static_cast<float>((81 + 174.0 / 224) / 32));
    // Just below 1 at the top: white comes out 254 with any dark-area amount.
    EXPECT_EQ(dark[255], static_cast<float>((81 + 174.0 * 225 / 224) / 256));
    const GainTable contrast = contrastGains(64);
    // With amount 64, level 64 is sent to 0, so its gain is 0.
    EXPECT_EQ(contrast[64], 0.0f);
    EXPECT_EQ(contrast[65], static_cast<float>((2.0 / 127 * 255) / 66));
    EXPECT_EQ(contrast[191], static_cast<float>((128.0 / 127 * 255) / 192));
    EXPECT_EQ(contrast[192], 2.0f);
    // Negative contrast lifts level 0: with amount -127 its gain is 127 + 1 / 255, the divisor
    // being 0 + 1.
    EXPECT_EQ(contrastGains(-127)[0], static_cast<float>((127 + 1.0 / 255) / 1));
}

// The combined table is the product of the two gains, taken in double and rounded once to float.
// When one amount is 0 the other table comes back bit for bit, and with both at 0 the result is
// the all-ones table.
TEST(ManualBalance, CombinedGainsMultiplyOnlyWhenBothCurvesAreOn) {
    const GainTable dark = darkAreaGains(25);
    const GainTable contrast = contrastGains(-40);
    const GainTable both = combinedGains(BalanceParameters{0, -40, 1.0f, 25});
    for (std::size_t v = 0; v < 256; ++v)
        EXPECT_EQ(both[v], static_cast<float>(double(dark[v]) * double(contrast[v]))) << v;
    EXPECT_EQ(combinedGains(BalanceParameters{0, 0, 1.0f, 25}), dark);
    EXPECT_EQ(combinedGains(BalanceParameters{0, -40, 1.0f, 0}), contrast);
    EXPECT_EQ(combinedGains(BalanceParameters{}), darkAreaGains(0));
}

// The working picture starts at a different colour, so an exact match proves it was overwritten.
// Neutral sliders report a single advance of 100.
TEST(ManualBalance, NeutralSlidersCopyTheBaseExactly) {
    const Image base = testing::randomBalancePicture(31, 17, 5);
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        Image working = testing::filled(31, 17, {1, 2, 3});
        testing::RecordingProgress progress;
        implementation.rebalance(base, working, {}, progress);
        EXPECT_EQ(working, base);
        EXPECT_EQ(progress.step(), 100.0f);
        EXPECT_EQ(progress.advances(), 1);
        EXPECT_EQ(progress.position(), 100);
    }
}

// There is one advance for copying the base plus one per row, so height 8 gives 9 advances of 100
// / 9. The sink must be opened and closed once, and called only from the test's own thread.
TEST(ManualBalance, RebalanceAdvancesForTheCopyAndEachRow) {
    for (const Implementation& implementation : kImplementations) {
        for (const std::int32_t height : {1, 8, 300}) {
            SCOPED_TRACE(implementation.name);
            SCOPED_TRACE(height);
            const Image base = testing::randomBalancePicture(20, height, 11);
            Image working;
            testing::RecordingProgress progress;
            implementation.rebalance(base, working, {3, -7, 12, 40}, progress);
            EXPECT_EQ(progress.step(), static_cast<float>(100.0 / (height + 1)));
            EXPECT_EQ(progress.advances(), height + 1);
            EXPECT_EQ(progress.position(), 100);
            EXPECT_EQ(progress.opened, 1);
            EXPECT_EQ(progress.closed, 1);
            ASSERT_EQ(progress.threads.size(), 1u);
            EXPECT_EQ(progress.threads[0], std::this_thread::get_id());
        }
    }
}

TEST(ManualBalance, ChannelStretchTouchesOnlyThatChannelAndSkipsZero) {
    // Red between cut levels 20 and 200: f = 255 / 180 rounded to single is 1.41666663, so
    // red 110 gives 127.4999964 and rounds down, not up to 128.
    const Image before = testing::rowOf({{0, 50, 60}, {20, 50, 60}, {110, 7, 9}, {200, 1, 2}, {210, 0, 0}, {10, 3, 3}});
    // Red at or below the dark cut 20 goes to 0, and red at or above the bright cut 200 goes to
    // 255. Green and blue keep their bytes.
    const std::vector<Rgb> after = {{0, 50, 60}, {0, 50, 60}, {127, 7, 9}, {255, 1, 2}, {255, 0, 0}, {0, 3, 3}};
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        Image picture = before.copy();
        testing::RecordingProgress progress;
        implementation.stretch(picture, Distribution::Red, {20, 200}, progress);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(testing::pixelAt(picture, static_cast<std::int32_t>(i)), after[i]) << i;
        // A one-row picture reports a single advance of 100.
        EXPECT_EQ(progress.step(), 100.0f);
        EXPECT_EQ(progress.advances(), 1);

        // The same stretch on green and blue moves only bytes 1 and 2.
        Image green = before.copy();
        // The progress sink is reused here; only the pixel checks below matter for these two
        // calls.
        implementation.stretch(green, Distribution::Green, {2, 40}, progress);
        Image blue = before.copy();
        implementation.stretch(blue, Distribution::Blue, {2, 40}, progress);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const auto x = static_cast<std::int32_t>(i);
            EXPECT_EQ(testing::pixelAt(green, x)[0], testing::pixelAt(before, x)[0]);
            EXPECT_EQ(testing::pixelAt(green, x)[2], testing::pixelAt(before, x)[2]);
            EXPECT_EQ(testing::pixelAt(blue, x)[1], testing::pixelAt(before, x)[1]);
        }
        EXPECT_EQ(testing::pixelAt(green, 0)[1], 255);  // 50 past the bright cut
        EXPECT_EQ(testing::pixelAt(blue, 2)[2], 47);    // (9 - 2) x 255 / 38 = 46.97
    }
}

// Equal dark and bright cuts leave every distribution tried untouched, yet each of the 5 rows
// still reports its advance.
TEST(ManualBalance, CoincidingCutLevelsLeaveThePictureAsItWas) {
    const Image before = testing::randomBalancePicture(12, 5, 2);
    for (const Implementation& implementation : kImplementations) {
        for (Distribution d : {Distribution::Brightness, Distribution::Red, Distribution::Blue}) {
            SCOPED_TRACE(implementation.name);
            SCOPED_TRACE(static_cast<int>(d));
            Image picture = before.copy();
            testing::RecordingProgress progress;
            implementation.stretch(picture, d, {90, 90}, progress);
            EXPECT_EQ(picture, before);
            EXPECT_EQ(progress.advances(), 5);
        }
    }
}

// No cut levels are passed: adjustHistogram takes them from the picture, here 50 and 150 for red,
// and leaves green and blue as they are.
TEST(ManualBalance, AdjustHistogramStretchesBetweenThePicturesOwnCutLevels) {
    // Red 50 and 150 in equal halves: the stretch sends them to 0 and 255.
    Image picture = testing::filled(10, 10, {50, 80, 90});
    for (std::int32_t y = 5; y < 10; ++y)
        for (std::int32_t x = 0; x < 10; ++x) testing::put(picture, x, y, {150, 80, 90});
    NullProgress progress;
    adjustHistogram(picture, Distribution::Red, progress);
    EXPECT_EQ(testing::pixelAt(picture, 0, 0), (Rgb{0, 80, 90}));
    EXPECT_EQ(testing::pixelAt(picture, 0, 9), (Rgb{255, 80, 90}));
}

// applyManualBalance on a picture must equal rebalance from that picture into a separate one, both
// for a brightness-only setting and for all four sliders at once.
TEST(ManualBalance, InPlaceAdjustmentEqualsAdjustingACopy) {
    const Image base = testing::randomBalancePicture(64, 130, 9, 30, 220);
    for (const BalanceSliders sliders : {BalanceSliders{5, 0, 0, 0}, BalanceSliders{-5, 20, -30, 70}}) {
        Image working;
        NullProgress progress;
        rebalance(base, working, sliders, progress);
        Image inPlace = base.copy();
        applyManualBalance(inPlace, sliders, progress);
        EXPECT_EQ(inPlace, working);
    }
}

}  // namespace
}  // namespace orvantix::enhance
