/*
 * Checks the automatic noise reduction on small hand-built pictures and on random ones, and checks
 * that its fast paths give the same bytes as the plain definition in the transcription namespace.
 * The hand-built cases pin exact output bytes and progress: a 7x7 picture is filtered, pictures
 * with a shorter side are only stretched, and a single colour is left alone. The comparison tests
 * filter fresh copies, because every filter works in place. They check the chosen path, the
 * Generic loop and, where the processor allows, the AVX2 and AVX-512 paths. The last test feeds
 * the AVX-512 reciprocal helper divisors chosen near rounding halfway points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "enhance/noise/auto_noise_pair.h"
#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/transcription/auto_noise_reduction.h"
#include "support/noise_test_pictures.h"

namespace orvantix::enhance {
namespace {

using testing::flipped;
using testing::greyPicture;
using testing::randomNoisePicture;
using testing::sevenBySeven;

// Black but for one bright pixel near the top: the filter carries ever smaller values down the
// picture, far below the smallest normal float.
Image brightDotOnBlack(std::int32_t width, std::int32_t height) {
    Image picture = greyPicture(width, height, 0);
    // The index treats the bytes as rows of exactly 3 x width with no gaps, and picks the green
    // byte of the pixel in row 4, column width / 2. For width 40 that is (4 x 40 + 20) x 3 + 1 =
    // 541.
    picture.data()[(4 * static_cast<std::size_t>(width) + width / 2) * 3 + 1] = 200;
    return picture;
}

TEST(AutoNoiseReduction, SevenBySevenCentreFollowsItsNeighbours) {
    struct Case {
        std::uint8_t before;
        std::uint8_t after;
    };
    // Each case gives the value sevenBySeven takes before filtering and the value it must take
    // after. The higher the start, the more it drops: 150 loses 14, 110 loses 9 and 104 loses 4.
    for (const Case& row : {Case{150, 136}, Case{110, 101}, Case{104, 100}}) {
        SCOPED_TRACE(int(row.before));
        Image picture = sevenBySeven(row.before);
        ProgressCounter progress;
        autoNoiseReduction(picture, progress);
        Image expected = sevenBySeven(row.after);
        EXPECT_EQ(picture, expected);
        // Six advances is height - 1 for the 7-row picture, the same count the fast-path test
        // below expects of every picture.
        EXPECT_EQ(progress.advances(), 6);
        EXPECT_EQ(progress.position(), 100);
        EXPECT_FALSE(progress.isOpen());
    }
}

TEST(AutoNoiseReduction, SmallPicturesAreOnlyStretched) {
    for (const auto& size : {std::pair{6, 10}, std::pair{10, 6}, std::pair{1, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Image picture = greyPicture(size.first, size.second, 120);
        // Every size here has a side shorter than seven. Darkening the first byte and brightening
        // the last gives a range of 60..180, which the stretch must spread over 0..255.
        picture.data()[0] = 60;
        picture.data()[picture.byteCount() - 1] = 180;
        ProgressCounter progress;
        autoNoiseReduction(picture, progress);
        EXPECT_EQ(picture.data()[0], 0);
        EXPECT_EQ(picture.data()[picture.byteCount() - 1], 255);
        // A 1x1 picture has three bytes, so byte 1 is still its untouched green.
        if (picture.byteCount() > 2) {
            EXPECT_EQ(picture.data()[1], 128);  // (120 - 60) / 120 x 255 = 127.5
        }
    }
}

TEST(AutoNoiseReduction, SingleColourStaysAsItIs) {
    Image picture = greyPicture(12, 9, 77);
    ProgressCounter progress;
    autoNoiseReduction(picture, progress);
    // One grey value gives a range of zero, so there is nothing to stretch, and the bytes must
    // come back unchanged while progress still ends at 100.
    EXPECT_EQ(picture, greyPicture(12, 9, 77));
    EXPECT_EQ(progress.position(), 100);
}

TEST(AutoNoiseReduction, FilteredPixelsFeedLaterOnesSoUpsideDownDiffers) {
    Image picture = randomNoisePicture(24, 24, 7);
    Image upsideDown = flipped(picture);
    NullProgress progress;
    // Because filtered pixels feed the ones after them, filtering the flipped picture in effect
    // runs bottom to top. Flipping that result back must therefore not give the same bytes.
    autoNoiseReduction(picture, progress);
    autoNoiseReduction(upsideDown, progress);
    EXPECT_NE(flipped(upsideDown), picture);
}

// The shared comparison pictures and the shapes where the row-pair and span loops split
// their work unevenly.
std::vector<testing::NamedPicture> fastPathPictures() {
    std::vector<testing::NamedPicture> cases = testing::comparisonPictures();
    cases.push_back({"random 301x9: a last row without a partner", randomNoisePicture(301, 9, 5)});
    cases.push_back({"narrow 9x20: rows too short to pair", randomNoisePicture(9, 20, 6)});
    cases.push_back({"12x8: one pair of rows", randomNoisePicture(12, 8, 7)});
    cases.push_back({"dark 40x200: values fade towards zero", brightDotOnBlack(40, 200)});
    return cases;
}

// `filter` gives, on every picture of fastPathPictures(), the bytes of the plain definition.
void expectTheDefinitionsBytes(const std::function<void(Image&, ProgressSink&)>& filter) {
    for (const testing::NamedPicture& row : fastPathPictures()) {
        SCOPED_TRACE(row.name);
        // Reference and candidate start from separate copies because each filter overwrites the
        // picture it is given.
        Image reference = row.picture.copy();
        Image filtered = row.picture.copy();
        NullProgress progress;
        transcription::autoNoiseReduction(reference, progress);
        filter(filtered, progress);
        EXPECT_EQ(filtered, reference);
    }
}

TEST(AutoNoiseReduction, FastPathMatchesThePlainDefinitionByteForByte) {
    for (testing::NamedPicture& row : fastPathPictures()) {
        SCOPED_TRACE(row.name);
        Image fast = row.picture.copy();
        ProgressCounter fastProgress;
        ProgressCounter referenceProgress;
        autoNoiseReduction(fast, fastProgress);
        // The original is copied before the reference run, which filters row.picture in place;
        // from then on row.picture holds the expected bytes.
        const Image original = row.picture.copy();
        transcription::autoNoiseReduction(row.picture, referenceProgress);
        EXPECT_EQ(fast, row.picture);
        EXPECT_EQ(fastProgress.advances(), referenceProgress.advances());
        EXPECT_EQ(fastProgress.advances(), row.picture.height() - 1);
        Image withGenericLoop = original.copy();
        NullProgress progress;
        // The Generic loop must give the reference bytes too, whichever path autoNoiseReduction
        // picked above.
        autoNoiseReductionOn(VectorPath::Generic, withGenericLoop, progress);
        EXPECT_EQ(withGenericLoop, row.picture);
    }
}

TEST(AutoNoiseReduction, Avx2SpanLoopMatchesThePlainDefinitionByteForByte) {
    if (!runsVectorPath(VectorPath::Avx2))
        GTEST_SKIP() << "no AVX2 on this processor: the AVX2 span loop is not checked";
    expectTheDefinitionsBytes(
        [](Image& picture, ProgressSink& progress) { autoNoiseReductionOn(VectorPath::Avx2, picture, progress); });
}

TEST(AutoNoiseReduction, Avx512RowPairsMatchThePlainDefinitionByteForByte) {
    if (!runsVectorPath(VectorPath::Avx512))
        GTEST_SKIP() << "no AVX-512 on this processor: the row pairs are not checked";
    expectTheDefinitionsBytes(
        [](Image& picture, ProgressSink& progress) { autoNoiseReductionOn(VectorPath::Avx512, picture, progress); });
}

// The pair kernel's range weights skip the division unless the estimate lies too close to a
// point halfway between two floats. Divisors whose reciprocals sit right at such points force
// the division; random ones take the estimate.
TEST(AutoNoiseReduction, RangeWeightsWithoutDivisionRoundLikeTheDivision) {
    if (!runsVectorPath(VectorPath::Avx512)) GTEST_SKIP() << "no AVX-512";
    std::vector<double> divisors;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(1.0, 1504.0);
    for (int i = 0; i < 100000; ++i) divisors.push_back(anywhere(random));
    // Each mantissa m lies in [2^23, 2^24), so 2m + 1 is an odd 25-bit number. Scaled by 2^-25 it
    // falls in (1/2, 1), one bit finer than a float, which puts it exactly halfway between two
    // floats. The further shift by up to 10 places moves it into [2^-11, 1).
    std::uniform_int_distribution<std::uint32_t> mantissa(1u << 23, (1u << 24) - 1);
    for (int i = 0; i < 2000; ++i) {
        // Halfway between two neighbouring floats in [2^-11, 1), and its reciprocal.
        const double halfway = std::ldexp(2.0 * mantissa(random) + 1.0, -25 - static_cast<int>(random() % 11));
        divisors.push_back(1.0 / halfway);
        // Both 1 / halfway and the next double above it are added, so divisors on either side of
        // that reciprocal are tried.
        divisors.push_back(std::nextafter(1.0 / halfway, 2.0));
    }
    for (double exact : {1.0, 2.0, 1024.0, 1.5, 3.0}) divisors.push_back(exact);
    // 1 + 1500 x (5/255)^2 is about 1.5767.
    divisors.push_back(1.0 + 1500.0 * (5.0 / 255.0) * (5.0 / 255.0));
    std::vector<float> results(divisors.size());
    // The last three divisors go through a call of their own, so a count of only three is checked
    // as well as the long run.
    auto_noise::singleReciprocalsAvx512(divisors.data(), results.data(), divisors.size() - 3);
    auto_noise::singleReciprocalsAvx512(divisors.data() + divisors.size() - 3, results.data() + divisors.size() - 3, 3);
    for (std::size_t i = 0; i < divisors.size(); ++i) {
        // The expected value is the double division rounded once to float.
        const float expected = static_cast<float>(1.0 / divisors[i]);
        if (results[i] != expected) ADD_FAILURE() << "1 / " << divisors[i] << ": " << results[i] << " != " << expected;
    }
}

}  // namespace
}  // namespace orvantix::enhance
