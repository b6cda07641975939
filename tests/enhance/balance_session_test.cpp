/*
 * Drives ManualBalanceSession as a dialog would, on the working picture it is built with. track
 * only moves a slider's shown value. release rebalances the working picture from the adjustment
 * base with every applied slider value and refreshes the histogram analysis; it returns false when
 * nothing changed. adjustHistogram stretches the chosen distribution between the analysis cut
 * levels, makes the result the new base and resets the sliders. pressPlot, dragTo and releasePlot
 * move a cut line on the plot, within limits the last tests pin down.
 */
#include "support/balance_pictures.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/balance/manual_balance_session.h"

#include <gtest/gtest.h>

namespace orvantix::enhance {
namespace {

using testing::Rgb;

// The fixture keeps the opened picture untouched for comparison; the session writes only into
// working, which is its copy.
class ManualBalanceSessionTest : public ::testing::Test {
protected:
    Image opened = testing::randomBalancePicture(40, 30, 21, 40, 210);
    Image working = opened.copy();
    testing::RecordingProgress progress;
};

// Releasing at the value already applied returns false and never opens progress, so no rebalance
// runs.
TEST_F(ManualBalanceSessionTest, ReleasingAtTheAppliedValueComputesNothing) {
    ManualBalanceSession session(working);
    session.track(BalanceSlider::Brightness, 20);
    session.track(BalanceSlider::Brightness, 0);
    EXPECT_EQ(working, opened);  // moving the thumb changes only the label value
    EXPECT_FALSE(session.release(BalanceSlider::Brightness, 0, progress));
    EXPECT_EQ(progress.opened, 0);
    EXPECT_EQ(working, opened);
}

// Two releases give the same bytes as a single rebalance of the opened picture with both values
// set, so each release starts from the base rather than from the previous result. Setting both
// sliders back to 0 restores the opened picture exactly.
TEST_F(ManualBalanceSessionTest, EachReleaseStartsAgainFromTheBase) {
    ManualBalanceSession session(working);
    EXPECT_TRUE(session.release(BalanceSlider::Saturation, 30, progress));
    EXPECT_TRUE(session.release(BalanceSlider::Contrast, -20, progress));
    Image expected;
    NullProgress quiet;
    rebalance(opened, expected, {0, 30, -20, 0}, quiet);
    EXPECT_EQ(working, expected);
    EXPECT_EQ(session.analysis().heights, analyseHistogram(working).heights);
    EXPECT_EQ(session.appliedValue(BalanceSlider::Contrast), -20);

    EXPECT_TRUE(session.release(BalanceSlider::Saturation, 0, progress));
    EXPECT_TRUE(session.release(BalanceSlider::Contrast, 0, progress));
    EXPECT_EQ(working, opened);
    EXPECT_EQ(session.adjustmentBase(), opened);
}

// Positions outside a slider's range are clamped: -4 on dark area becomes 0, and 70 on brightness
// becomes 50.
TEST_F(ManualBalanceSessionTest, SliderPositionsAreKeptInTheirRanges) {
    ManualBalanceSession session(working);
    session.track(BalanceSlider::DarkArea, -4);
    EXPECT_EQ(session.value(BalanceSlider::DarkArea), 0);
    session.track(BalanceSlider::Brightness, 70);
    EXPECT_EQ(session.value(BalanceSlider::Brightness), 50);
    EXPECT_EQ(ManualBalanceSession::maximum(BalanceSlider::DarkArea), 100);
    EXPECT_EQ(ManualBalanceSession::minimum(BalanceSlider::Contrast), -50);
}

// adjustHistogram applies the current sliders and then the stretch, which is why its progress
// opens twice. The green cut levels it stretches between are those of the analysis taken after the
// brightness release.
TEST_F(ManualBalanceSessionTest, AdjustHistogramMakesANewBaseAndResetsTheSliders) {
    ManualBalanceSession session(working, Distribution::Green);
    session.release(BalanceSlider::Brightness, -10, progress);
    // Captured before the adjustment, since adjustHistogram replaces the analysis.
    const CutLevels greenCuts = session.analysis().cutLevelsOf(Distribution::Green);
    testing::RecordingProgress adjustProgress;
    session.adjustHistogram(adjustProgress);

    Image expected;
    NullProgress quiet;
    rebalance(opened, expected, {-10, 0, 0, 0}, quiet);
    stretchDistribution(expected, Distribution::Green, greenCuts, quiet);
    EXPECT_EQ(working, expected);
    EXPECT_EQ(session.adjustmentBase(), expected);
    EXPECT_EQ(session.value(BalanceSlider::Brightness), 0);
    EXPECT_EQ(session.appliedValue(BalanceSlider::Brightness), 0);
    EXPECT_EQ(adjustProgress.opened, 2);  // the rebalance, then the stretch
    EXPECT_EQ(adjustProgress.position(), 100);

    // After the adjustment, the analysis is recomputed from the new working picture.
    EXPECT_EQ(session.analysis().heights, analyseHistogram(working).heights);
    EXPECT_EQ(session.analysis().cutLevels, analyseHistogram(working).cutLevels);

    // The sliders now work on the adjusted picture, and its analysis follows: a brightness
    // change is counted from the new base's channel counts, a neutral release reuses them.
    session.release(BalanceSlider::Brightness, 10, progress);
    EXPECT_EQ(session.analysis().heights, analyseHistogram(working).heights);
    EXPECT_EQ(session.analysis().cutLevels, analyseHistogram(working).cutLevels);
    // Releasing back to 0 returns to the new base, not to the opened picture.
    session.release(BalanceSlider::Brightness, 0, progress);
    EXPECT_EQ(working, expected);
    EXPECT_EQ(session.analysis().heights, analyseHistogram(working).heights);
    EXPECT_EQ(session.analysis().cutLevels, analyseHistogram(working).cutLevels);
}

// Pressing on the bright line, dragging to 5 below it and releasing 6 below moves the bright cut
// to the release position. adjustHistogram then stretches with the dragged levels. With every
// slider at 0, the expected result is simply the opened picture stretched.
TEST_F(ManualBalanceSessionTest, DraggedCutLevelsAreUsedByAdjustHistogram) {
    ManualBalanceSession session(working, Distribution::Red);
    const CutLevels cuts = session.analysis().cutLevelsOf(Distribution::Red);
    ASSERT_TRUE(session.pressPlot(cuts.bright));
    EXPECT_TRUE(session.dragTo(cuts.bright - 5));
    EXPECT_TRUE(session.releasePlot(cuts.bright - 6));
    const CutLevels dragged{cuts.dark, cuts.bright - 6};
    EXPECT_EQ(session.analysis().cutLevelsOf(Distribution::Red), dragged);

    session.adjustHistogram(progress);
    Image expected = opened.copy();
    NullProgress quiet;
    stretchDistribution(expected, Distribution::Red, dragged, quiet);
    EXPECT_EQ(working, expected);
}

// The cases show these rules. A line is grabbed within 3 offsets of its cut. The dark cut has to
// stay more than 10 below the bright one, and the bright cut more than 10 above the dark one.
// Offsets 1 and 256 are accepted, 0 and 257 are not. A refused move returns false and leaves the
// levels as they were.
TEST_F(ManualBalanceSessionTest, CutDragKeepsItsDistanceAndItsRange) {
    // Red only 20 and 100 in equal halves: cut levels (20, 100).
    Image twoReds = testing::filled(10, 2, {20, 0, 0});
    for (std::int32_t x = 0; x < 10; ++x) testing::put(twoReds, x, 1, {100, 0, 0});
    ManualBalanceSession session(twoReds, Distribution::Red);
    ASSERT_EQ(session.analysis().cutLevelsOf(Distribution::Red), (CutLevels{20, 100}));

    // The dark line at 20 reaches from 17 to 23, so 24 grabs nothing and the dragTo that follows
    // has no line to move.
    EXPECT_FALSE(session.pressPlot(24));  // beyond the line's reach
    EXPECT_FALSE(session.dragTo(30));
    // Each line takes the pointer on it and three pixels either side.
    for (const int offset : {17, 20, 23, 97, 103}) EXPECT_TRUE(session.isOnCutLine(offset)) << offset;
    for (const int offset : {16, 24, 96, 104}) EXPECT_FALSE(session.isOnCutLine(offset)) << offset;

    struct Step {
        int offset;
        bool moved;
        CutLevels after;
    };
    const Step darkDrag[] = {
        {89, true, {89, 100}}, {90, false, {89, 100}},  // 90 + 10 is not below 100
        {0, false, {89, 100}},                          // outside the plot
        {1, true, {1, 100}},   {5, true, {5, 100}},
    };
    // Pressed beside the dark line, the dark line is the one dragged.
    ASSERT_TRUE(session.pressPlot(22));
    for (const Step& step : darkDrag) {
        SCOPED_TRACE(step.offset);
        EXPECT_EQ(session.dragTo(step.offset), step.moved);
        EXPECT_EQ(session.analysis().cutLevelsOf(Distribution::Red), step.after);
    }
    EXPECT_TRUE(session.releasePlot(7));
    EXPECT_FALSE(session.isDragging());
    EXPECT_EQ(session.analysis().cutLevelsOf(Distribution::Red), (CutLevels{7, 100}));

    const Step brightDrag[] = {
        {17, false, {7, 100}},  // 17 - 10 is not above 7
        {18, true, {7, 18}},
        {257, false, {7, 18}},
        {256, true, {7, 256}},
    };
    // 100 is on the bright line, so this drag moves the bright cut.
    ASSERT_TRUE(session.pressPlot(100));
    for (const Step& step : brightDrag) {
        SCOPED_TRACE(step.offset);
        EXPECT_EQ(session.dragTo(step.offset), step.moved);
        EXPECT_EQ(session.analysis().cutLevelsOf(Distribution::Red), step.after);
    }
}

// releasePlot counts as a last drag and then ends the drag; a second release finds no drag and
// returns false.
TEST_F(ManualBalanceSessionTest, ReleaseAppliesALastMoveAndEndsTheDrag) {
    Image twoReds = testing::filled(10, 2, {20, 0, 0});
    for (std::int32_t x = 0; x < 10; ++x) testing::put(twoReds, x, 1, {100, 0, 0});
    ManualBalanceSession session(twoReds, Distribution::Red);
    // The dark line is grabbed at 20; releasing at 40 moves the dark cut there.
    ASSERT_TRUE(session.pressPlot(20));
    EXPECT_TRUE(session.releasePlot(40));
    EXPECT_EQ(session.analysis().cutLevelsOf(Distribution::Red), (CutLevels{40, 100}));
    EXPECT_FALSE(session.releasePlot(45));  // no longer dragging
}

}  // namespace
}  // namespace orvantix::enhance
