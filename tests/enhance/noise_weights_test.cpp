/*
 * Checks the range weights in the level-pair tables for the automatic and manual scales, and the
 * manual ring weights at four slider positions. The expected values are written to five and seven
 * decimals.
 */
#include <gtest/gtest.h>

#include "enhance/noise/manual_noise_parameters.h"
#include "enhance/noise/noise_constants.h"
#include "enhance/noise/range_filter_kernel.h"

namespace orvantix::enhance {
namespace {

TEST(NoiseWeights, RangeWeightsFallWithTheDifferenceInLevels) {
    struct Case {
        int levels;
        double automatic;
        double manual;
    };
    const Case cases[] = {{1, 0.97745, 0.99237},
                          {5, 0.63424, 0.83876},
                          {10, 0.30241, 0.56531},
                          {20, 0.09778, 0.24535},
                          {50, 0.01704, 0.04945}};
    const kernel::LevelPairTable automatic = kernel::levelPairTable(kAutoRangeScale);
    const kernel::LevelPairTable manual = kernel::levelPairTable(kManualRangeScale);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.levels);
        for (const int centre : {0, 100, 200}) {
            // The table holds one weight per ordered pair of levels, at first x 256 + second;
            // centre 200 with a difference of 50 gives 200 x 256 + 250 = 51 450. Three centres
            // check that, for these cases, only the difference matters.
            const std::size_t pair =
                static_cast<std::size_t>(centre) * 256 + static_cast<std::size_t>(centre + row.levels);
            // A tolerance of 6e-6 allows for the rounding of the five written decimals.
            EXPECT_NEAR(automatic.weights[pair], row.automatic, 0.000006);
            EXPECT_NEAR(manual.weights[pair], row.manual, 0.000006);
        }
    }
}

TEST(NoiseWeights, ManualRingWeightsFollowTheSlider) {
    struct Case {
        int position;
        double g1, g2, g3;
    };
    const Case cases[] = {{0, 0.6065307, 0.1353353, 0.0111090},
                          {20, 0.8824969, 0.6065307, 0.3246525},
                          {50, 0.9600055, 0.8493658, 0.6925693},
                          {100, 0.9862071, 0.9459594, 0.8824969}};
    // The weights rise with the position: ring 3 goes from 0.011 at position 0 to 0.882 at
    // position 100.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.position);
        const std::array<double, 4> weights = manualNoiseRingWeights(row.position);
        // Ring 0 must weigh exactly 1 at every position.
        EXPECT_EQ(weights[0], 1.0);
        EXPECT_NEAR(weights[1], row.g1, 6e-8);
        EXPECT_NEAR(weights[2], row.g2, 6e-8);
        EXPECT_NEAR(weights[3], row.g3, 6e-8);
    }
    // Position 20 gives the auto filter's weights to seven decimals. To the last bit the auto
    // filter keeps the written decimals and the manual one the result of exp, which differ in
    // rings 2 and 3.
    const std::array<double, 4> atTwenty = manualNoiseRingWeights(20);
    EXPECT_EQ(atTwenty[1], kAutoRingWeights[1]);
    for (int ring = 2; ring < 4; ++ring) {
        EXPECT_NE(atTwenty[static_cast<std::size_t>(ring)], kAutoRingWeights[ring]);
        EXPECT_NEAR(atTwenty[static_cast<std::size_t>(ring)], kAutoRingWeights[ring], 1e-7);
    }
}

}  // namespace
}  // namespace orvantix::enhance
