// The Manual Balance dialog's form without widgets: the plot's pixels, the switches and the
// dragging of the cut levels.
#include "shell/manual_balance_dialog_form.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvantix::shell {
namespace {

using namespace balance_plot;

// Converts client coordinates to the field's own by subtracting kLeft and kTop, so the field's
// top-left pixel is client point (kLeft, kTop); returns the first three bytes of that pixel.
Rgb at(const Image& field, int clientX, int clientY) {
    const std::uint8_t* p = field.pixel(clientX - kLeft, clientY - kTop);
    return {p[0], p[1], p[2]};
}

// The plot's colours as the checks expect them: white field, grey grid lines, black bars for the
// brightness distribution.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{200, 200, 200};
constexpr Rgb kBlack{0, 0, 0};

/// Heights 0 everywhere but at a few values; cut levels 20 and 200 for every distribution.
enhance::HistogramAnalysis sparseAnalysis() {
    enhance::HistogramAnalysis analysis;
    for (auto& cuts : analysis.cutLevels) cuts = {20, 200};
    auto& brightness = analysis.heights[static_cast<std::size_t>(Distribution::Brightness)];
    // A height of 50 at value 100 makes a bar in column kLeft + 101; a height of 127 at value 255
    // is the tallest and lands in column kRight - 1.
    brightness[100] = 50;
    brightness[255] = 127;
    return analysis;
}

// Brightness selected, Show All off: only black bars and the grey cut dashes are drawn over the
// grid. The field's size counts both edges, so it is kRight - kLeft + 1 pixels wide.
TEST(BalancePlotTest, FieldGridBarsAndDashedCutLinesOfTheSelectedDistribution) {
    const Image field = drawBalancePlot(sparseAnalysis(), Distribution::Brightness, false);
    ASSERT_EQ(field.width(), kRight - kLeft + 1);
    ASSERT_EQ(field.height(), kBottom - kTop + 1);

    // The field's edges stay white; the grid's rectangle is one pixel inside them, with lines
    // every 64 pixels across and every 32 down.
    for (auto [x, y] : {std::pair{kLeft, kTop}, std::pair{kRight, kTop}, std::pair{kLeft, kBottom},
                        std::pair{kRight, kBottom}, std::pair{kLeft + 30, kTop + 50}})
        EXPECT_EQ(at(field, x, y), kWhite) << x << "," << y;
    for (auto [x, y] : {std::pair{kLeft + 1, kTop + 1}, std::pair{kRight - 2, kTop + 1},
                        std::pair{kLeft + 1, kTop + 70}, std::pair{kLeft + 64, kTop + 10},
                        std::pair{kLeft + 128, kTop + 10}, std::pair{kLeft + 192, kBottom - 2},
                        std::pair{kLeft + 10, kTop + 32}, std::pair{kLeft + 150, kTop + 64},
                        std::pair{kLeft + 250, kTop + 96}})
        EXPECT_EQ(at(field, x, y), kGrey) << x << "," << y;

    // Value v's bar stands at x = L + 1 + v from the row above the bottom up height(v) more.
    for (int y = kBottom - 1; y >= kBottom - 51; --y) EXPECT_EQ(at(field, kLeft + 101, y), kBlack) << y;
    // A bar of height h fills h + 1 rows, from kBottom - 1 up to kBottom - 1 - h. For h = 50 the
    // last black row is kBottom - 51, so the row above it is white.
    EXPECT_EQ(at(field, kLeft + 101, kBottom - 52), kWhite);
    EXPECT_EQ(at(field, kRight - 1, kTop + 1), kBlack) << "the fullest value reaches the grid's top";
    EXPECT_EQ(at(field, kRight - 1, kTop), kWhite);
    // Value 49 has height 0 yet still shows one black pixel on the row above the bottom.
    EXPECT_EQ(at(field, kLeft + 50, kBottom - 1), kBlack) << "height 0 is the bottom pixel alone";
    EXPECT_EQ(at(field, kLeft + 50, kBottom - 2), kWhite);

    // 22 dashes at x = L + cut: the k-th from y = B - 1 - 6k four pixels down; the first is cut
    // short by the field's bottom.
    constexpr Rgb kCut{100, 100, 100};
    // Both cut columns share the same dash pattern. Dash k starts at kBottom - 1 - 6k and is four
    // rows long. For k = 0 that is kBottom - 1 to kBottom + 2, clipped to kBottom - 1 and kBottom.
    for (const int x : {kLeft + 20, kLeft + 200}) {
        std::vector<int> dashRows;
        for (int y = kTop; y <= kBottom; ++y)
            if (at(field, x, y) == kCut) dashRows.push_back(y);
        std::vector<int> expected;
        // k runs from 21 down to 0 so the expected rows rise in the same top-to-bottom order as
        // the scan above.
        for (int k = 21; k >= 0; --k)
            for (int y = kBottom - 1 - 6 * k; y <= kBottom - 1 - 6 * k + 3 && y <= kBottom; ++y)
                expected.push_back(y);
        EXPECT_EQ(dashRows, expected) << x;
        // The highest dash, k = 21, must start two rows below the field's top edge.
        EXPECT_EQ(dashRows.front(), kTop + 2);
    }
}

TEST(BalancePlotTest, ColoursFollowTheSelectedDistribution) {
    struct Case {
        Distribution selected;
        Rgb bar;
        Rgb cut;
    };
    const Case cases[] = {{Distribution::Brightness, {0, 0, 0}, {100, 100, 100}},
                          {Distribution::Red, {255, 0, 0}, {150, 0, 0}},
                          {Distribution::Green, {0, 255, 0}, {0, 150, 0}},
                          {Distribution::Blue, {0, 0, 255}, {0, 0, 150}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.selected));
        enhance::HistogramAnalysis analysis = sparseAnalysis();
        // A height of 10 at value 40 puts the bar's top pixel at kBottom - 1 - 10 in column kLeft
        // + 41.
        analysis.heights[static_cast<std::size_t>(c.selected)][40] = 10;
        const Image field = drawBalancePlot(analysis, c.selected, false);
        EXPECT_EQ(at(field, kLeft + 41, kBottom - 11), c.bar);
        EXPECT_EQ(at(field, kLeft + 20, kBottom - 1), c.cut);
        // Row kTop + 32 is one of the grid's horizontal lines, so this check also shows that the
        // cut dash is drawn over the grey grid.
        EXPECT_EQ(at(field, kLeft + 200, kTop + 32), c.cut);
    }
}

TEST(BalancePlotTest, ShowAllDrawsTheOtherCurvesInOrderWithATwoPixelBrightnessCurve) {
    enhance::HistogramAnalysis analysis;
    for (auto& cuts : analysis.cutLevels) cuts = {5, 250};
    // Every distribution is 60 high at every value, so all the curves lie on one row, flat, except
    // at value 80.
    for (auto& heights : analysis.heights) heights.fill(60);
    // Distinct heights at value 80: brightness 100, red 10, green 20, blue 30.
    const std::array<std::int16_t, 4> at80 = {100, 10, 20, 30};
    for (std::size_t d = 0; d < 4; ++d) analysis.heights[d][80] = at80[d];
    const int x = kLeft + 1 + 80;
    const int flat = kBottom - 1 - 60;

    // With red selected, red bars are drawn first. The brightness, green and blue curves then go
    // over them.
    const Image redSelected = drawBalancePlot(analysis, Distribution::Red, true);
    // The brightness curve: at each value its height and one pixel below.
    EXPECT_EQ(at(redSelected, x, kBottom - 1 - 100), kBlack);
    EXPECT_EQ(at(redSelected, x, kBottom - 100), kBlack);
    EXPECT_EQ(at(redSelected, x + 1, kBottom - 101), kWhite) << "no third pixel";
    EXPECT_EQ(at(redSelected, x, kBottom - 1 - 20), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(redSelected, x, kBottom - 1 - 30), (Rgb{0, 0, 255}));
    // Where every curve runs at the same height the last drawn, blue, is on top; the black
    // curve's second pixel lies below them.
    EXPECT_EQ(at(redSelected, kLeft + 1 + 150, flat), (Rgb{0, 0, 255}));
    // At value 150 the red bar reaches row flat, so flat + 1 lies inside it. Black there shows the
    // brightness curve's second pixel is drawn over the bars.
    EXPECT_EQ(at(redSelected, kLeft + 1 + 150, flat + 1), kBlack);

    // With brightness selected the black bars stay, and the three colour curves are one pixel
    // thick.
    const Image brightnessSelected = drawBalancePlot(analysis, Distribution::Brightness, true);
    // One pixel thick curves in red, green, blue; blue last.
    EXPECT_EQ(at(brightnessSelected, x, kBottom - 1 - 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(brightnessSelected, kLeft + 1 + 150, flat), (Rgb{0, 0, 255}));
    // The bar of height 60 ends at row flat, so the white row above proves the blue curve is only
    // one pixel thick.
    EXPECT_EQ(at(brightnessSelected, kLeft + 1 + 150, flat - 1), kWhite);
    // Without Show All no curve crosses the bars' field above them.
    const Image barsOnly = drawBalancePlot(analysis, Distribution::Brightness, false);
    EXPECT_EQ(at(barsOnly, x, kBottom - 1 - 10), kBlack) << "inside the brightness bar";
    EXPECT_EQ(at(barsOnly, kLeft + 1 + 150, flat - 1), kWhite);
}

/// 150 x 4 pixels of grey levels 50 to 199, each once per row: cut levels 50 and 199.
Image levelsPicture() {
    // Each row holds the 150 grey levels 50 to 199 once. The brightness analysis's cut levels come
    // out as exactly 50 and 199.
    Image picture = Image::allocate(150, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 150; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(50 + x);
        }
    return picture;
}

class BalanceFormTest : public ::testing::Test {
protected:
    enhance::CutLevels cuts() const { return form.session().analysis().cutLevelsOf(Distribution::Brightness); }

    // The picture is declared before the form, so it exists when the form is built around it. The
    // form edits this picture in place.
    Image picture = levelsPicture();
    // Counts calls of the form's callback: once per finished computation and once on cancel.
    int shownCount = 0;
    ManualBalanceDialogForm form{picture, files::ManualBalanceSwitches{}, [this] { ++shownCount; }};
};

TEST_F(BalanceFormTest, CutLinesAreDraggedWithinTheFieldAndNeverWithinTenOfEachOther) {
    ASSERT_EQ(cuts().dark, 50);
    ASSERT_EQ(cuts().bright, 199);
    // A column counts as on a cut line up to three columns to its right: kLeft + 53 hits, kLeft +
    // 54 misses.
    EXPECT_TRUE(form.isOnCutLine(kLeft + 50));
    EXPECT_TRUE(form.isOnCutLine(kLeft + 199));
    EXPECT_TRUE(form.isOnCutLine(kLeft + 53));
    EXPECT_FALSE(form.isOnCutLine(kLeft + 54));
    // A press away from both lines starts no drag. The following drag then returns false and
    // leaves the cuts as they were.
    EXPECT_FALSE(form.plotPressed(kLeft + 120)) << "no line there";
    EXPECT_FALSE(form.plotDragged(kLeft + 80));
    EXPECT_EQ(cuts().dark, 50);

    struct Step {
        const char* what;
        int clientX;
        int dark;
        int bright;
    };
    ASSERT_TRUE(form.plotPressed(kLeft + 50));
    EXPECT_TRUE(form.isDraggingCut());
    // The dark cut must stay at least 11 below the bright one and at 1 or more. A rejected move
    // keeps the last accepted value rather than clamping to the limit.
    const Step darkSteps[] = {
        {"follows", kLeft + 60, 60, 199},
        {"up to 11 below the bright cut", kLeft + 188, 188, 199},
        {"not 10 below", kLeft + 189, 188, 199},
        {"no crossing: stays where it was last accepted", kLeft + 250, 188, 199},
        {"0 is outside the field's values", kLeft, 188, 199},
        {"back down", kLeft + 1, 1, 199},
    };
    for (const Step& step : darkSteps) {
        SCOPED_TRACE(step.what);
        form.plotDragged(step.clientX);
        EXPECT_EQ(cuts().dark, step.dark);
        EXPECT_EQ(cuts().bright, step.bright);
    }
    // Releasing the button applies one last move, ends the drag, and makes later drags return
    // false.
    EXPECT_TRUE(form.plotReleased(kLeft + 30));
    EXPECT_EQ(cuts().dark, 30) << "the release is a last move";
    EXPECT_FALSE(form.isDraggingCut());
    EXPECT_FALSE(form.plotDragged(kLeft + 40));
    EXPECT_EQ(cuts().dark, 30);

    ASSERT_TRUE(form.plotPressed(kLeft + 199));
    // The bright cut moves between dark + 11 (here 41) and 256. Value 257 is the field's last
    // column, so moving there is rejected.
    const Step brightSteps[] = {
        {"not 10 above the dark cut", kLeft + 40, 30, 199},
        {"11 above", kLeft + 41, 30, 41},
        {"to the last value", kLeft + 256, 30, 256},
        {"past it: ignored", kLeft + 257, 30, 256},
    };
    for (const Step& step : brightSteps) {
        SCOPED_TRACE(step.what);
        form.plotDragged(step.clientX);
        EXPECT_EQ(cuts().dark, step.dark);
        EXPECT_EQ(cuts().bright, step.bright);
    }
    // A pointer far right is held to the field's last column, one past the last value.
    EXPECT_EQ(ManualBalanceDialogForm::keptOnPlot({2000, -40}), (geometry::Point{kRight, kTop}));
    EXPECT_EQ(ManualBalanceDialogForm::keptOnPlot({-5, 400}), (geometry::Point{kLeft, kBottom}));
    // The clamped pointer is at column kRight, value 257, so this release is rejected and returns
    // false. The bright cut stays at 256.
    EXPECT_FALSE(form.plotReleased(ManualBalanceDialogForm::keptOnPlot({2000, 60}).x));
    EXPECT_EQ(cuts().bright, 256);

    // The plot shows the dragged lines.
    const Image field = form.plot();
    // Both moved lines show the brightness cut colour in the first dash's row at their new
    // columns.
    EXPECT_EQ(at(field, kLeft + 30, kBottom - 1), (Rgb{100, 100, 100}));
    EXPECT_EQ(at(field, kLeft + 256, kBottom - 1), (Rgb{100, 100, 100}));

    // The next computation analyses the picture again.
    NullProgress progress;
    // Releasing the brightness slider at its current value 0 changes nothing, so no computation is
    // returned.
    ManualBalanceDialogForm::Computation release =
        form.sliderReleased(BalanceSlider::Brightness, 0);
    EXPECT_FALSE(release);
    // Running Adjust Histogram and finishing it calls the callback once and analyses the picture
    // again, which replaces the dragged bright cut.
    release = form.adjustHistogramPressed();
    release(progress);
    form.computationFinished();
    EXPECT_EQ(shownCount, 1);
    EXPECT_NE(cuts().bright, 256);
}

TEST_F(BalanceFormTest, ChannelSwitchesAreExclusiveAndShowAllToggles) {
    EXPECT_TRUE(form.channelChecked(Distribution::Brightness));
    EXPECT_FALSE(form.switchesChanged());
    // Channels act like radio buttons: green on clears brightness and sets the third switch. Show
    // All toggles the fifth switch.
    form.channelClicked(Distribution::Green);
    EXPECT_EQ(form.switches(), (files::ManualBalanceSwitches{0, 0, 1, 0, 0}));
    EXPECT_TRUE(form.channelChecked(Distribution::Green));
    EXPECT_FALSE(form.channelChecked(Distribution::Brightness));
    form.channelClicked(Distribution::Green);
    EXPECT_TRUE(form.channelChecked(Distribution::Green)) << "a second click keeps it on";
    form.showAllClicked();
    EXPECT_EQ(form.switches(), (files::ManualBalanceSwitches{0, 0, 1, 0, 1}));
    EXPECT_TRUE(form.switchesChanged());
    form.showAllClicked();
    form.channelClicked(Distribution::Brightness);
    // switchesChanged compares against the switches the form was built with, so turning everything
    // back reports no change.
    EXPECT_FALSE(form.switchesChanged());
}

TEST_F(BalanceFormTest, ValueTextsAndCancel) {
    form.sliderMoved(BalanceSlider::Contrast, -37);
    EXPECT_EQ(form.valueText(BalanceSlider::Contrast), "-37");
    form.sliderMoved(BalanceSlider::DarkArea, 400);
    // The value text shows the held value: 400 becomes 100.
    EXPECT_EQ(form.valueText(BalanceSlider::DarkArea), "100") << "held to the slider's range";
    const Image opened = picture.copy();
    NullProgress progress;
    // The computation alters the fixture's picture directly. Cancel copies the given image back
    // over it.
    form.sliderReleased(BalanceSlider::Contrast, -37)(progress);
    form.computationFinished();
    EXPECT_NE(picture, opened);
    form.cancel(opened.copy());
    EXPECT_EQ(picture, opened);
    // One call comes from the finished computation and one from cancel.
    EXPECT_EQ(shownCount, 2);
}

}  // namespace
}  // namespace orvantix::shell
