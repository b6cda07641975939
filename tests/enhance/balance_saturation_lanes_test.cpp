// The AVX-512 saturation step's rounding and division against the scalar arithmetic they stand
// in for, over every input the step can meet and the awkward doubles around halves.
#include "enhance/balance/saturation.h"
#include "enhance/balance/saturation_lanes_avx512.h"
#include "enhance/common/round_half_away.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace orvantix::enhance {
namespace {

[[ORVANTIX_TARGET_AVX512_VBMI]] void thirdsOf(const double* d, double* third) {
    _mm512_storeu_pd(third, thirdOfLanes8(_mm512_loadu_pd(d)));
}

[[ORVANTIX_TARGET_AVX512_VBMI]] void roundedHalfAway(const double* x, double* rounded) {
    _mm512_storeu_pd(rounded, roundHalfAwayLanes8(_mm512_loadu_pd(x)));
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BalanceSaturationLanes, ThirdsEqualTheDivisionForEveryIntegerInRange) {
    if (!runsVectorPath(VectorPath::Avx512Vbmi)) GTEST_SKIP() << "no AVX-512 path on this processor";
    double d[8];
    double third[8];
    for (std::int64_t first = -kExactThirdsLimit; first <= kExactThirdsLimit; first += 8) {
        for (int i = 0; i < 8; ++i) d[i] = static_cast<double>(first + i);
        thirdsOf(d, third);
        for (int i = 0; i < 8; ++i)
            if (!sameBits(third[i], d[i] / 3.0)) FAIL() << d[i] << " / 3 gave " << third[i];
    }
}

TEST(BalanceSaturationLanes, RoundingHalfAwayMatchesTheScalarRounding) {
    if (!runsVectorPath(VectorPath::Avx512Vbmi)) GTEST_SKIP() << "no AVX-512 path on this processor";
    // Every integer and half up to 5000 either side with its neighbouring doubles, the doubles
    // next to +-0.5 and zero, large values, and random channel-like sums.
    std::vector<double> values = {
        0.0,        -0.0,          kJustBelowHalf, -kJustBelowHalf,    0x1p-1074,          -0x1p-1074,
        0x1p52 + 1, -(0x1p52 + 1), 0x1p53 - 1,     4503599627370495.5, -4503599627370495.5};
    for (int k = -5000; k <= 5000; ++k)
        for (const double centre : {static_cast<double>(k), k + 0.5}) {
            values.push_back(centre);
            values.push_back(std::nextafter(centre, HUGE_VAL));
            values.push_back(std::nextafter(centre, -HUGE_VAL));
        }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> sum(-100.0, 2000.0);
    for (int i = 0; i < 200000; ++i) values.push_back(sum(random));
    while (values.size() % 8 != 0) values.push_back(0.0);
    double rounded[8];
    for (std::size_t first = 0; first < values.size(); first += 8) {
        roundedHalfAway(values.data() + first, rounded);
        for (std::size_t i = 0; i < 8; ++i) {
            const double x = values[first + i];
            ASSERT_EQ(rounded[i], static_cast<double>(roundHalfAway(x))) << x;
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
