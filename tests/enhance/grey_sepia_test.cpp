/*
 * Checks convertToGrey and convertToSepia in both the enhance and the transcription version, the
 * ToneToggle that alternates between them, and the progress they report. Grey sets every channel
 * to the channel mean, rounded to the nearest level. Sepia works from the unrounded mean m and, as
 * the cases bear out, stores m + 36, m + 2 and m - 38, each truncated and clamped to 0 through
 * 255.
 */
#include "enhance/grey_sepia/grey_sepia.h"
#include "support/balance_pictures.h"
#include "enhance/transcription/grey_sepia.h"

#include <gtest/gtest.h>

namespace orvantix::enhance {
namespace {

using testing::Rgb;

// Pairs a label with one version's grey and sepia conversions so that every test runs both
// versions.
struct Implementation {
    const char* name;
    void (*grey)(Image&, ProgressSink&);
    void (*sepia)(Image&, ProgressSink&);
};

const Implementation kImplementations[] = {
    {"fast", &enhance::convertToGrey, &enhance::convertToSepia},
    {"reference", &transcription::convertToGrey, &transcription::convertToSepia},
};

struct ToneCase {
    Rgb before;
    Rgb grey;
    Rgb sepia;
};

// All cases sit in one row, so each conversion runs once over the whole set. For (200, 100, 50)
// the mean is 116.67: grey is 117, and sepia 152.67, 118.67 and 78.67 truncate to (152, 118, 78).
TEST(GreySepia, ExamplesRoundGreyAndTruncateSepia) {
    const ToneCase cases[] = {
        {{200, 100, 50}, {117, 117, 117}, {152, 118, 78}},
        {{10, 10, 10}, {10, 10, 10}, {46, 12, 0}},
        {{255, 255, 255}, {255, 255, 255}, {255, 255, 217}},
        {{0, 0, 0}, {0, 0, 0}, {36, 2, 0}},
        {{2, 0, 0}, {1, 1, 1}, {36, 2, 0}},                   // s = 2: 0.67 rounds up, m + 2 = 2.67 truncates
        {{1, 0, 0}, {0, 0, 0}, {36, 2, 0}},                   // s = 1: 0.33 rounds down
        {{0, 0, 116}, {39, 39, 39}, {74, 40, 0}},             // m = 38.67: blue still 0
        {{0, 0, 117}, {39, 39, 39}, {75, 41, 1}},             // m = 39: first blue above 0
        {{255, 255, 146}, {219, 219, 219}, {254, 220, 180}},  // m = 218.67
        {{255, 255, 147}, {219, 219, 219}, {255, 221, 181}},  // m = 219: red saturates
        {{100, 100, 101}, {100, 100, 100}, {136, 102, 62}},
        {{100, 101, 101}, {101, 101, 101}, {136, 102, 62}},  // 100.67 rounds up; sepia truncates
    };
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        std::vector<Rgb> pixels;
        for (const ToneCase& c : cases) pixels.push_back(c.before);
        Image grey = testing::rowOf(pixels);
        Image sepia = testing::rowOf(pixels);
        NullProgress progress;
        implementation.grey(grey, progress);
        implementation.sepia(sepia, progress);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(testing::pixelAt(grey, static_cast<std::int32_t>(i)), cases[i].grey);
            EXPECT_EQ(testing::pixelAt(sepia, static_cast<std::int32_t>(i)), cases[i].sepia);
        }
    }
}

// Pictures whose pixels have equal channel sums, 350, 255 and 93, must give identical sepia, so
// sepia depends on the sum alone.
TEST(GreySepia, SepiaSeesOnlyTheChannelSum) {
    for (const Implementation& implementation : kImplementations) {
        SCOPED_TRACE(implementation.name);
        Image colour = testing::rowOf({{200, 100, 50}, {0, 255, 0}, {90, 0, 3}});
        Image grey = testing::rowOf({{117, 117, 116}, {85, 85, 85}, {31, 31, 31}});
        NullProgress progress;
        implementation.sepia(colour, progress);
        implementation.sepia(grey, progress);
        EXPECT_EQ(colour, grey);
    }
}

// blackAndWhite asks the toggle for the next tone: grey first, then sepia computed from the pixels
// that are now grey, then grey again. reset puts the toggle back so that grey comes next.
TEST(GreySepia, ToggleAlternatesFromGreyAndSecondUseReadsTheGreyPicture) {
    ToneToggle toggle;
    EXPECT_EQ(toggle.last(), ToneToggle::Tone::None);
    Image picture = testing::rowOf({{200, 100, 50}});
    NullProgress progress;
    blackAndWhite(picture, toggle, progress);
    EXPECT_EQ(testing::pixelAt(picture, 0), (Rgb{117, 117, 117}));
    EXPECT_EQ(toggle.last(), ToneToggle::Tone::Grey);
    blackAndWhite(picture, toggle, progress);
    // Sepia of the grey 117 (m = 117), not of the colour's m = 116.67, which gives (152, 118, 78).
    EXPECT_EQ(testing::pixelAt(picture, 0), (Rgb{153, 119, 79}));
    EXPECT_EQ(toggle.last(), ToneToggle::Tone::Sepia);
    blackAndWhite(picture, toggle, progress);
    EXPECT_EQ(toggle.last(), ToneToggle::Tone::Grey);
    toggle.reset();
    EXPECT_EQ(toggle.advance(), ToneToggle::Tone::Grey);
}

// Each conversion advances once per row with a step of 100 / height, opens and closes the sink
// once, and calls it only from the test thread.
TEST(GreySepia, AdvancesOncePerRowFromTheCallingThread) {
    for (const Implementation& implementation : kImplementations) {
        for (auto convert : {implementation.grey, implementation.sepia}) {
            for (const std::int32_t height : {1, 9, 257}) {
                SCOPED_TRACE(implementation.name);
                SCOPED_TRACE(height);
                Image picture = testing::randomBalancePicture(33, height, 3);
                testing::RecordingProgress progress;
                convert(picture, progress);
                EXPECT_EQ(progress.step(), static_cast<float>(100.0 / height));
                EXPECT_EQ(progress.advances(), height);
                EXPECT_EQ(progress.position(), 100);
                EXPECT_EQ(progress.opened, 1);
                EXPECT_EQ(progress.closed, 1);
                ASSERT_EQ(progress.threads.size(), 1u);
                EXPECT_EQ(progress.threads[0], std::this_thread::get_id());
            }
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
