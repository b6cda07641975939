/*
 * Checks the conversions between bytes and unit-scale floats. It covers nearestLevel's rounding
 * and clamping, the round trip of every level, and normaliseRange, which stretches over all three
 * channels at once and returns false when there is a single value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "enhance/common/float_image.h"
#include "enhance/common/nearest_level.h"
#include "support/noise_test_pictures.h"

namespace orvantix::enhance {
namespace {

TEST(NearestLevel, AgreesWithRoundingHalvesAwayFromZero) {
    const double cases[] = {
        0.0,   0.49999999999999994, 0.5,  1.4999999999999998, 1.5, 2.5, 127.5, 127.49999999999999, 254.49999999999997,
        254.5, 254.99999999999997,  255.0};
    for (const double value : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(nearestLevel(value), std::lround(value));
    }
    // Steps of 1/64 from 0 to 255 are exact doubles and include every half. Each one, and the
    // double just below it, must round as lround does.
    for (int step = 0; step <= 255 * 64; ++step) {
        const double value = step / 64.0;
        ASSERT_EQ(nearestLevel(value), std::lround(value)) << value;
        ASSERT_EQ(nearestLevel(std::nextafter(value, 0.0)), std::min(255L, std::lround(std::nextafter(value, 0.0))));
    }
    EXPECT_EQ(nearestLevel(-0.3), 0);
    EXPECT_EQ(nearestLevel(255.7), 255);
}

TEST(FloatImage, EveryLevelSurvivesTheUnitScaleRoundTrip) {
    Image levels = Image::allocate(256, 1);
    for (int level = 0; level < 256; ++level) testing::setPixel(levels, level, 0, std::uint8_t(level), 0, 255);
    // The target starts as grey 9, so any byte the writer skipped would show as a mismatch.
    Image written = testing::greyPicture(256, 1, 9);
    writeUnitFloatImage(unitFloatImage(levels), written);
    EXPECT_EQ(written, levels);
}

TEST(FloatImage, StretchTakesTheRangeOverAllChannelsTogether) {
    Image picture = testing::greyPicture(3, 2, 100);
    testing::setPixel(picture, 0, 0, 50, 100, 100);   // darkest value, red
    testing::setPixel(picture, 2, 1, 100, 100, 150);  // brightest value, blue
    FloatImage image = unitFloatImage(picture);
    // The range here is 50..150 across all channels together, not one range per channel.
    ASSERT_TRUE(normaliseRange(image));
    writeUnitFloatImage(image, picture);
    EXPECT_EQ(picture.pixel(0, 0)[0], 0);
    EXPECT_EQ(picture.pixel(2, 1)[2], 255);
    // (100 - 50) / (150 - 50) on the v / 255 values lands just below one half: 127, not 128.
    EXPECT_EQ(picture.pixel(1, 1)[1], 127);
}

TEST(FloatImage, SingleValueHasNothingToStretch) {
    FloatImage image = unitFloatImage(testing::greyPicture(4, 3, 200));
    const FloatImage before = image.copy();
    EXPECT_FALSE(normaliseRange(image));
    // The floats are compared as raw bytes, so any change at all fails.
    EXPECT_EQ(std::memcmp(image.data(), before.data(), image.valueCount() * sizeof(float)), 0);
}

}  // namespace
}  // namespace orvantix::enhance
