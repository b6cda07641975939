/*
 * Checks ManualNoiseSession, which filters a picture in place. precompute prepares the session.
 * releaseSlider computes at a position from 0 to 100 unless that position was the last one
 * computed. computeAt computes at once, and cancel puts the picture back. runManualNoiseReduction
 * replays a list of slider positions, and the last test requires the session to match the
 * transcription ManualNoiseReduction byte for byte on the comparison pictures.
 */
#include <gtest/gtest.h>

#include "enhance/noise/manual_noise_session.h"
#include "enhance/transcription/manual_noise_reduction.h"
#include "support/noise_test_pictures.h"

namespace orvantix::enhance {
namespace {

using testing::greyPicture;
using testing::randomNoisePicture;
using testing::setPixel;
using testing::sevenBySeven;

// A session that has precomputed and then computed at `positions` in turn.
Image filtered(Image picture, std::initializer_list<int> positions) {
    // The session works on the by-value picture, which is returned with every computation applied.
    ManualNoiseSession session(picture);
    NullProgress progress;
    session.precompute(progress);
    for (int position : positions) session.releaseSlider(position, progress);
    return picture;
}

// Stronger positions pull a centre of 150 further down, to 137, 123, 118 and 116. A centre of 110
// goes to 102 at the weakest setting and to 100 from position 50 upwards.
TEST(ManualNoiseReduction, SevenBySevenCentreBySliderPosition) {
    struct Case {
        int position;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Case cases[] = {{0, 150, 137}, {20, 150, 123}, {50, 150, 118}, {100, 150, 116},
                          {0, 110, 102}, {20, 110, 101}, {50, 110, 100}, {100, 110, 100}};
    for (const Case& row : cases) {
        SCOPED_TRACE("position " + std::to_string(row.position) + ", centre " + std::to_string(row.before));
        // Position 0 is what the session starts at: reaching it needs a move away first.
        const Image result = row.position == 0 ? filtered(sevenBySeven(row.before), {50, 0})
                                               : filtered(sevenBySeven(row.before), {row.position});
        EXPECT_EQ(result, sevenBySeven(row.after));
    }
}

// A session starts with 0 as its last computed position, so releasing at 0 returns false.
// moveSlider never changes the picture, and a repeated release at 30 is skipped with the picture
// kept as it was.
TEST(ManualNoiseReduction, ReleaseAtTheLastComputedPositionComputesNothing) {
    const Image original = randomNoisePicture(20, 15, 11);
    Image picture = original.copy();
    ManualNoiseSession session(picture);
    ProgressCounter progress;
    session.precompute(progress);
    EXPECT_FALSE(session.releaseSlider(0, progress));
    EXPECT_EQ(picture, original);
    session.moveSlider(30);
    EXPECT_EQ(picture, original);
    EXPECT_TRUE(session.releaseSlider(30, progress));
    const Image atThirty = picture.copy();
    EXPECT_NE(atThirty, original);
    EXPECT_FALSE(session.releaseSlider(30, progress));
    EXPECT_EQ(picture, atThirty);
    EXPECT_EQ(session.lastComputedPosition(), 30);
}

// computeAt needs no precompute first and records 0 as computed, so the release at 0 that follows
// is skipped. Position 101 throws std::invalid_argument before the picture changes.
TEST(ManualNoiseReduction, ComputingAtZeroAppliesTheWeakestFilterFromTheStart) {
    for (const auto& [before, after] : {std::pair<std::uint8_t, std::uint8_t>{150, 137}, {110, 102}}) {
        SCOPED_TRACE(before);
        Image picture = sevenBySeven(before);
        ManualNoiseSession session(picture);
        NullProgress progress;
        session.computeAt(0, progress);
        EXPECT_EQ(picture, sevenBySeven(after));
        EXPECT_EQ(session.lastComputedPosition(), 0);
        EXPECT_FALSE(session.releaseSlider(0, progress));
    }
    Image picture = sevenBySeven(150);
    ManualNoiseSession session(picture);
    NullProgress progress;
    EXPECT_THROW(session.computeAt(101, progress), std::invalid_argument);
    EXPECT_EQ(picture, sevenBySeven(150));
}

// Returning to 0 gives the weakest filter's output, not the untouched picture; cancel is what
// restores it.
TEST(ManualNoiseReduction, BackAtZeroIsTheWeakestFilterNotTheOriginal) {
    const Image original = randomNoisePicture(20, 15, 12);
    EXPECT_NE(filtered(original.copy(), {40, 0}), original);
}

// One picture holds each of the 256 levels in red and their inverse in green. After two
// computations, cancel must restore both pictures exactly.
TEST(ManualNoiseReduction, CancelGivesThePictureBackExactly) {
    Image allLevels = Image::allocate(16, 16);
    for (int i = 0; i < 256; ++i) setPixel(allLevels, i % 16, i / 16, std::uint8_t(i), std::uint8_t(255 - i), 7);
    const Image originals[] = {std::move(allLevels), randomNoisePicture(31, 17, 13)};
    for (const Image& original : originals) {
        Image picture = original.copy();
        ManualNoiseSession session(picture);
        NullProgress progress;
        session.precompute(progress);
        session.releaseSlider(70, progress);
        session.releaseSlider(10, progress);
        session.cancel();
        EXPECT_EQ(picture, original);
    }
}

// This 9 x 6 picture is only stretched, between its lowest and highest level over all channels, 50
// and 150: 50 goes to 0, 150 to 255, and 100 to 127.5, which becomes 128.
TEST(ManualNoiseReduction, PicturesWithoutInteriorAreOnlyStretched) {
    Image picture = greyPicture(9, 6, 100);
    setPixel(picture, 0, 0, 50, 100, 150);
    const Image result = filtered(picture.copy(), {25});
    EXPECT_EQ(result.pixel(0, 0)[0], 0);
    EXPECT_EQ(result.pixel(0, 0)[2], 255);
    EXPECT_EQ(result.pixel(5, 5)[1], 128);  // (100 - 50) / 100 x 255 = 127.5
}

// Grey 125 stretched from 100..150 is 127.5, stored as 128 after the first computation. After a
// second computation the centre is back at 125.
TEST(ManualNoiseReduction, FrameKeepsTheFirstStretchWhileTheInteriorIsFilteredAfresh) {
    // Levels 100..150 only: the first computation stretches everything; the second starts the
    // frame from the stretched values, so the frame stays stretched and the interior does not.
    Image picture = greyPicture(11, 11, 125);
    setPixel(picture, 0, 0, 100, 100, 100);
    setPixel(picture, 10, 10, 150, 150, 150);
    const Image once = filtered(picture.copy(), {60});
    EXPECT_EQ(once.pixel(0, 0)[0], 0);
    EXPECT_EQ(once.pixel(10, 10)[0], 255);
    EXPECT_EQ(once.pixel(5, 5)[0], 128);
    const Image twice = filtered(picture.copy(), {60, 80});
    EXPECT_EQ(twice.pixel(0, 0)[0], 0);
    EXPECT_EQ(twice.pixel(10, 10)[0], 255);
    EXPECT_EQ(twice.pixel(5, 5)[0], 125);
}

// A single-level picture must come out unchanged after two computations, including at both ends of
// the range.
TEST(ManualNoiseReduction, SingleColourStaysAsItIs) {
    for (int level : {0, 1, 77, 128, 254, 255}) {
        SCOPED_TRACE(level);
        const Image original = greyPicture(10, 9, std::uint8_t(level));
        EXPECT_EQ(filtered(original.copy(), {30, 90}), original);
    }
}

// The counts are cumulative: precompute on this 12 x 40 picture gives 34 advances and one release
// adds 3. Each run ends at 100 with the sink closed.
TEST(ManualNoiseReduction, ProgressEndsAtOneHundred) {
    Image picture = randomNoisePicture(12, 40, 14);
    ManualNoiseSession session(picture);
    ProgressCounter progress;
    session.precompute(progress);
    EXPECT_EQ(progress.advances(), 34);
    EXPECT_EQ(progress.position(), 100);
    EXPECT_FALSE(progress.isOpen());
    session.releaseSlider(55, progress);
    EXPECT_EQ(progress.advances(), 37);
    EXPECT_EQ(progress.position(), 100);
    EXPECT_FALSE(progress.isOpen());
}

// Positions are replayed as releases after precompute, so the leading 0 and the repeated 40
// compute nothing. A list with any position outside 0 to 100 throws and leaves the picture
// untouched, even when a valid position comes first.
TEST(ManualNoiseReduction, ScriptedRunIsTheDialogWithOk) {
    const Image original = randomNoisePicture(30, 20, 15);
    Image scripted = original.copy();
    NullProgress progress;
    runManualNoiseReduction(scripted, {0, 40, 40, 90}, progress);
    EXPECT_EQ(scripted, filtered(original.copy(), {40, 90}));

    Image refused = original.copy();
    EXPECT_THROW(runManualNoiseReduction(refused, {40, 101}, progress), std::invalid_argument);
    EXPECT_THROW(runManualNoiseReduction(refused, {-1}, progress), std::invalid_argument);
    EXPECT_EQ(refused, original);
}

// The reference is built on row.picture itself and computes into it, so after each position the
// session's copy must equal it. The order 35, 100, 0, 5 moves the slider both up and down.
TEST(ManualNoiseReduction, SessionMatchesThePlainDefinitionByteForByte) {
    for (testing::NamedPicture& row : testing::comparisonPictures()) {
        SCOPED_TRACE(row.name);
        Image fast = row.picture.copy();
        ManualNoiseSession session(fast);
        transcription::ManualNoiseReduction reference(row.picture);
        NullProgress progress;
        session.precompute(progress);
        reference.precompute();
        for (int position : {35, 100, 0, 5}) {
            SCOPED_TRACE(position);
            session.releaseSlider(position, progress);
            reference.compute(position);
            EXPECT_EQ(fast, row.picture);
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
