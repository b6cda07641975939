#include <gtest/gtest.h>

#include <vector>

#include "enhance/auto_noise_reduction.h"
#include "enhance/auto_noise_reference.h"
#include "enhance/auto_noise_span.h"
#include "noise_test_pictures.h"

namespace orvantix::enhance {
namespace {

using testing::elephants;
using testing::flipped;
using testing::greyPicture;
using testing::randomPicture;
using testing::sevenBySeven;

TEST(AutoNoiseReduction, SevenBySevenCentreFollowsItsNeighbours) {
    struct Case {
        std::uint8_t before;
        std::uint8_t after;
    };
    for (const Case& row : {Case{150, 136}, Case{110, 101}, Case{104, 100}}) {
        SCOPED_TRACE(int(row.before));
        Image picture = sevenBySeven(row.before);
        ProgressCounter progress;
        autoNoiseReduction(picture, progress);
        Image expected = sevenBySeven(row.after);
        EXPECT_EQ(picture, expected);
        EXPECT_EQ(progress.advances(), 6);
        EXPECT_EQ(progress.position(), 100);
        EXPECT_FALSE(progress.isOpen());
    }
}

TEST(AutoNoiseReduction, SmallPicturesAreOnlyStretched) {
    for (const auto& size : {std::pair{6, 10}, std::pair{10, 6}, std::pair{1, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Image picture = greyPicture(size.first, size.second, 120);
        picture.data()[0] = 60;
        picture.data()[picture.byteCount() - 1] = 180;
        ProgressCounter progress;
        autoNoiseReduction(picture, progress);
        EXPECT_EQ(picture.data()[0], 0);
        EXPECT_EQ(picture.data()[picture.byteCount() - 1], 255);
        if (picture.byteCount() > 2) {
            EXPECT_EQ(picture.data()[1], 128);  // (120 - 60) / 120 x 255 = 127.5
        }
    }
}

TEST(AutoNoiseReduction, SingleColourStaysAsItIs) {
    Image picture = greyPicture(12, 9, 77);
    ProgressCounter progress;
    autoNoiseReduction(picture, progress);
    EXPECT_EQ(picture, greyPicture(12, 9, 77));
    EXPECT_EQ(progress.position(), 100);
}

TEST(AutoNoiseReduction, FilteredPixelsFeedLaterOnesSoUpsideDownDiffers) {
    Image picture = randomPicture(24, 24, 7);
    Image upsideDown = flipped(picture);
    NullProgress progress;
    autoNoiseReduction(picture, progress);
    autoNoiseReduction(upsideDown, progress);
    EXPECT_NE(flipped(upsideDown), picture);
}

TEST(AutoNoiseReduction, FastPathMatchesThePlainDefinitionByteForByte) {
    struct Case {
        const char* name;
        Image picture;
    };
    Case cases[] = {
        {"random 7x7", randomPicture(7, 7, 1)},
        {"random 8x13", randomPicture(8, 13, 2)},
        {"random 97x61", randomPicture(97, 61, 3)},
        {"random narrow range 150x40", randomPicture(150, 40, 4, 90, 160)},
        {"random 301x9", randomPicture(301, 9, 5)},
        {"photograph 256x144", elephants()},
    };
    struct Loop {
        const char* name;
        auto_noise::FilterSpan span;
    };
    std::vector<Loop> loops = {{"baseline", auto_noise::filterSpanBaseline}};
    if (auto_noise::hasAvx2Span()) loops.push_back({"avx2", auto_noise::filterSpanAvx2});
    for (Case& row : cases) {
        SCOPED_TRACE(row.name);
        Image fast = row.picture.copy();
        ProgressCounter fastProgress;
        ProgressCounter referenceProgress;
        autoNoiseReduction(fast, fastProgress);
        const Image original = row.picture.copy();
        autoNoiseReductionReference(row.picture, referenceProgress);
        EXPECT_EQ(fast, row.picture);
        EXPECT_EQ(fastProgress.advances(), referenceProgress.advances());
        EXPECT_EQ(fastProgress.advances(), row.picture.height() - 1);
        for (const Loop& loop : loops) {
            SCOPED_TRACE(loop.name);
            Image withLoop = original.copy();
            NullProgress progress;
            auto_noise::autoNoiseReductionWith(withLoop, progress, loop.span);
            EXPECT_EQ(withLoop, row.picture);
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
