/*
 * Checks correctRedEye, which recolours a red pupil grown from a clicked pixel. It runs on small
 * hand-built pictures and is compared against the reference in the transcription namespace.
 * Helpers build flat pictures and read or write pixels by 1-based column and row, as the clicks
 * are given. The hand-built cases pin the seed test, the recolouring factor, how far a click may
 * be from the region, the growth rules on flat and peaked pupils, clamping of outside clicks, and
 * a picture with no surroundings. The last test compares both versions byte for byte over 540
 * clicks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "enhance/red_eye/red_eye_correction.h"
#include "enhance/transcription/red_eye_correction.h"
#include "support/noise_test_pictures.h"

namespace orvantix::enhance {
namespace {

using testing::elephants256x144;
using testing::setPixel;

// int fields keep sums and differences in the tests from wrapping; the defaulted == lets EXPECT_EQ
// compare colours.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Image filled(std::int32_t width, std::int32_t height, Rgb colour) {
    Image picture = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            setPixel(picture, x, y, std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b));
    return picture;
}

// Column and row count from 1, like the clicks passed to correctRedEye; at and put turn them into
// the 0-based pixel position.
Rgb at(const Image& picture, std::int32_t column, std::int32_t row) {
    const std::uint8_t* p = picture.pixel(column - 1, row - 1);
    return {p[0], p[1], p[2]};
}

void put(Image& picture, std::int32_t column, std::int32_t row, Rgb colour) {
    setPixel(picture, column - 1, row - 1, std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b));
}

// Skin-like surroundings whose red share is exactly 0.45.
constexpr Rgb kSkin{90, 60, 50};

TEST(RedEyeCorrection, SeedTestDecidesWhetherAnythingChanges) {
    struct Case {
        Rgb seed;
        bool corrected;
    };
    // Two seeds are corrected and two are not. A rejected seed leaves progress at 20, a corrected
    // one at 100, and the counter is closed either way.
    const Case cases[] = {{{200, 50, 40}, true}, {{70, 10, 10}, true}, {{120, 80, 60}, false}, {{59, 0, 0}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.seed.r) + "," + std::to_string(row.seed.g) + "," + std::to_string(row.seed.b));
        Image picture = filled(15, 15, kSkin);
        put(picture, 8, 8, row.seed);
        const Image before = picture.copy();
        ProgressCounter progress;
        correctRedEye(picture, 8, 8, progress);
        EXPECT_EQ(picture != before, row.corrected);
        EXPECT_EQ(progress.position(), row.corrected ? 100 : 20);
        EXPECT_FALSE(progress.isOpen());
    }
}

TEST(RedEyeCorrection, PupilTakesTheRedShareOfItsSurroundings) {
    // One red pixel; the widening adds the diamond of radius 2 around it, all recoloured with
    // the factor 0.45 / (1/3) = 1.35.
    Image picture = filled(15, 15, kSkin);
    put(picture, 8, 8, {200, 50, 40});
    ProgressCounter progress;
    // 45 and 55 in the sums below are the mean of green and blue of each pixel, then scaled by
    // 1.35 and rounded.
    correctRedEye(picture, 8, 8, progress);
    EXPECT_EQ(at(picture, 8, 8), (Rgb{61, 50, 40}));  // 45 x 1.35 = 60.75
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, -2}, std::pair{-1, 1}})
        EXPECT_EQ(at(picture, 8 + dx, 8 + dy), (Rgb{74, 60, 50}));  // 55 x 1.35 = 74.25
    // (10, 10) is four steps from the seed and (5, 8) is three, both outside the diamond of radius
    // 2.
    EXPECT_EQ(at(picture, 10, 10), kSkin);
    EXPECT_EQ(at(picture, 5, 8), kSkin);
}

TEST(RedEyeCorrection, PixelWithoutGreenAndBlueKeepsItsColour) {
    NullProgress silent;
    Image picture = filled(15, 15, kSkin);
    put(picture, 8, 8, {200, 0, 0});
    correctRedEye(picture, 8, 8, silent);
    // Green and blue are both 0, yet the red must stay 200 while the neighbour still changes.
    EXPECT_EQ(at(picture, 8, 8), (Rgb{200, 0, 0}));
    EXPECT_NE(at(picture, 9, 8), kSkin);
}

TEST(RedEyeCorrection, ClickMustBeWithinSixPixelsOfTheGrownRegion) {
    // A ramp of excess 60..90 along row 5: the uphill growth climbs to its reddest end, the
    // downhill growth keeps only excess above 0.8 x 90 = 72, i.e. columns 16..33.
    const auto ramp = [] {
        Image picture = filled(40, 9, {100, 100, 100});
        // Steps 0..30 fill columns 3..33 with red 80..110 over green and blue 20, giving the
        // excess 60..90.
        for (int step = 0; step <= 30; ++step) put(picture, 3 + step, 5, {80 + step, 20, 20});
        return picture;
    };
    struct Case {
        std::int32_t column;
        bool corrected;
    };
    NullProgress silent;
    // Column 10 lies six columns before 16, the left end of the grown region, and is corrected.
    // Column 9, seven away, and column 3 are not.
    for (const Case& row : {Case{3, false}, Case{9, false}, Case{10, true}, Case{12, true}}) {
        SCOPED_TRACE(row.column);
        Image picture = ramp();
        // It says whether it changed the picture.
        EXPECT_EQ(correctRedEye(picture, row.column, 5, silent), row.corrected);
        EXPECT_EQ(picture != ramp(), row.corrected);
    }
}

TEST(RedEyeCorrection, FlatPupilIsTakenWholeByBothGrowths) {
    // Equal excess everywhere: admitted uphill (equal to the smallest neighbour) and, with a
    // peak of 90, downhill (equal to the largest neighbour).
    NullProgress silent;
    Image picture = filled(21, 21, kSkin);
    for (int y = 8; y <= 14; ++y)
        for (int x = 8; x <= 14; ++x) put(picture, x, y, {130, 40, 40});
    // The click at (9, 9) is off centre, yet the whole 7x7 square must change.
    correctRedEye(picture, 9, 9, silent);
    for (int y = 8; y <= 14; ++y)
        for (int x = 8; x <= 14; ++x) EXPECT_LT(at(picture, x, y).r, 130) << x << "," << y;
}

TEST(RedEyeCorrection, StrongPeakAdmitsExcessAboveSingleSevenTenthsOfIt) {
    // Peak excess 100; a band of excess exactly 70 around it. 0.7 in single precision is just
    // below 0.7, so 70 > 0.7 x 100 holds and the whole band joins the downhill growth (with 0.7
    // in double it would not, and the widening would stop short of the band's outer edge).
    NullProgress silent;
    Image picture = filled(25, 25, kSkin);
    for (int y = 9; y <= 17; ++y)
        for (int x = 9; x <= 17; ++x)
            put(picture, x, y, std::max(std::abs(x - 13), std::abs(y - 13)) <= 1 ? Rgb{140, 40, 40} : Rgb{110, 40, 40});
    correctRedEye(picture, 13, 13, silent);
    // (17, 13) and (9, 9) lie on the band's outer edge, which the widening must reach.
    EXPECT_NE(at(picture, 17, 13), (Rgb{110, 40, 40}));
    EXPECT_NE(at(picture, 9, 9), (Rgb{110, 40, 40}));
}

TEST(RedEyeCorrection, ClickOutsideThePictureCountsAsTheNearestEdgePixel) {
    NullProgress silent;
    Image reference = filled(12, 10, kSkin);
    put(reference, 12, 10, {200, 50, 40});
    Image outside = reference.copy();
    correctRedEye(reference, 12, 10, silent);
    // (400, 300) lies far outside a 12x10 picture and must act like a click on (12, 10), where the
    // red seed is.
    correctRedEye(outside, 400, 300, silent);
    EXPECT_EQ(outside, reference);
    EXPECT_EQ(at(reference, 12, 10), (Rgb{61, 50, 40}));
}

TEST(RedEyeCorrection, RedAllOverHasNoSurroundingsAndStaysAsItIs) {
    Image picture = filled(60, 40, {200, 30, 30});
    const Image before = picture.copy();
    ProgressCounter progress;
    correctRedEye(picture, 30, 20, progress);
    EXPECT_EQ(picture, before);
    // Unlike a rejected seed, which stops at 20, this run reaches 100 without changing a byte.
    EXPECT_EQ(progress.position(), 100);
}

// Red discs of varied size, colour and gradient on a noisy background, some touching the edges.
Image pupils(std::int32_t width, std::int32_t height, unsigned seed, Image background = {}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-25, 25);
    const bool synthetic = background.empty();
    // A given background is moved in and gets no added noise. Otherwise noisy skin is made at the
    // requested size. In both cases width and height are then read from the picture.
    Image picture = synthetic ? filled(width, height, kSkin) : std::move(background);
    width = picture.width();
    height = picture.height();
    if (synthetic)
        for (std::size_t i = 0; i < picture.byteCount(); ++i)
            picture.data()[i] = std::uint8_t(std::clamp(picture.data()[i] + noise(random), 0, 255));
    // Centres may lie up to 3 pixels outside the picture, so discs can be cut by an edge.
    std::uniform_int_distribution<int> column(-3, width + 3), row(-3, height + 3), radius(1, 14), red(90, 255),
        other(0, 60);
    for (int disc = 0; disc < 12; ++disc) {
        const int cx = column(random), cy = row(random), rad = radius(random);
        const int r = red(random), g = other(random), b = other(random);
        const int fall = std::uniform_int_distribution<int>(0, 12)(random);
        for (int y = std::max(0, cy - rad); y <= std::min(height - 1, cy + rad); ++y)
            for (int x = std::max(0, cx - rad); x <= std::min(width - 1, cx + rad); ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 > rad * rad) continue;
                // Red falls by fall x d2 / rad from the centre, plus noise of at most 5; green
                // gets noise of the same size, blue none.
                const int rr = std::clamp(r - fall * d2 / std::max(1, rad) + noise(random) / 5, 0, 255);
                setPixel(picture, x, y, std::uint8_t(rr), std::uint8_t(std::clamp(g + noise(random) / 5, 0, 255)),
                         std::uint8_t(b));
            }
    }
    return picture;
}

TEST(RedEyeCorrection, FloodMatchesTheWindowScanByteForByte) {
    struct Case {
        std::string name;
        Image picture;
    };
    std::vector<Case> cases;
    // Nine pictures with 60 clicks each: six synthetic ones, one photograph with discs drawn on it
    // and two of red noise.
    for (unsigned seed = 1; seed <= 6; ++seed)
        cases.push_back({"random " + std::to_string(seed), pupils(90, 70, seed)});
    cases.push_back({"photograph with pupils", pupils(0, 0, 99, elephants256x144())});
    // Red noise everywhere: every growth decision hangs on the excess of the neighbours.
    for (unsigned seed = 1; seed <= 2; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> red(40, 255), other(0, 90);
        Image noise = Image::allocate(60, 50);
        for (std::size_t i = 0; i < noise.byteCount(); i += 3) {
            noise.data()[i] = std::uint8_t(red(random));
            noise.data()[i + 1] = std::uint8_t(other(random));
            noise.data()[i + 2] = std::uint8_t(other(random));
        }
        cases.push_back({"red noise " + std::to_string(seed), std::move(noise)});
    }
    for (Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::mt19937 random(7);
        int changed = 0;
        for (int click = 0; click < 60; ++click) {
            // Clicks range from 0 to width + 1 and height + 1, one beyond each edge, so clamped
            // clicks are compared too.
            const std::int32_t x = std::uniform_int_distribution<int>(0, row.picture.width() + 1)(random);
            const std::int32_t y = std::uniform_int_distribution<int>(0, row.picture.height() + 1)(random);
            // Clicks that land on red matter most: search a little for one.
            std::int32_t cx = x, cy = y;
            for (int tries = 0; tries < 200; ++tries) {
                const auto [r, g, b] =
                    at(row.picture, std::clamp(cx, 1, row.picture.width()), std::clamp(cy, 1, row.picture.height()));
                // A pixel counts as red here when r > 60 and r exceeds both green and blue by at
                // least 40.
                if (r > 60 && r - std::max(g, b) >= 40) break;
                cx = std::uniform_int_distribution<int>(1, row.picture.width())(random);
                cy = std::uniform_int_distribution<int>(1, row.picture.height())(random);
            }
            // Every fourth click keeps its first random position, so clicks off the red and off
            // the picture are compared as well.
            if (click % 4 == 0) cx = x, cy = y;
            SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
            Image fast = row.picture.copy();
            Image reference = row.picture.copy();
            ProgressCounter fastProgress, referenceProgress;
            correctRedEye(fast, cx, cy, fastProgress);
            transcription::correctRedEye(reference, cx, cy, referenceProgress);
            ASSERT_EQ(fast, reference);
            EXPECT_EQ(fastProgress.advances(), referenceProgress.advances());
            changed += fast != row.picture;
        }
        // More than 10 changed pictures out of 60 show that the comparison covered real
        // corrections, not only clicks that change nothing.
        EXPECT_GT(changed, 10);
    }
}

}  // namespace
}  // namespace orvantix::enhance
