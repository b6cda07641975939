/*
 * Checks the conversions between window pixels and one-based picture pixels, in both directions,
 * for a fitted picture and for one shown at original size. Two helpers build the fitted views: one
 * fills the width and one fills the height. The point tests and the edge-mapping table both use
 * these views. For each view the tests check which axis pulls a point back onto the picture and
 * which axis lets it lie beyond. The original-size tests start from a default view and set
 * centring, margins and scroll one field at a time.
 */
#include "geometry/coordinates.h"

#include <gtest/gtest.h>

namespace orvantix::geometry {
namespace {

// A 1600 x 500 picture fills the width of a 800-pixel view at s = 0.5 (T = 155, B = 404).
FitView wideView() {
    // 799 is the last column of the 800-pixel view, passed in the same way to fitScale and to
    // make.
    return FitView::make(799, 500, 1600, 500, fitScale(799, 500, 1600, 500));
}
// A 640 x 480 picture fills the height at s = 0.8375 in single precision, just below 67/80
// (L = 100, R = 635).
FitView tallView() {
    // The single-precision scale from fitScale is passed back into make, so the table below sees
    // exactly that value.
    return FitView::make(735, 400, 640, 480, fitScale(735, 400, 640, 480));
}

TEST(WindowToImageFit, FillsWidthClampsOnlyVertically) {
    const FitView view = wideView();
    // These are ASSERTs because the clamping checks below only mean something for the
    // width-filling case.
    ASSERT_TRUE(view.scale.fillsWidth());
    ASSERT_EQ(view.placement.top, 155);

    // 100 / 0.5 + 1 gives column 201. Forty pixels below T the row comes out as 79, the same rule
    // the T case below spells out.
    const ImagePoint inside = windowToImage(view, {100, 155 + 40});
    EXPECT_EQ(inside.column, 201);
    EXPECT_EQ(inside.row, 79);
    EXPECT_FALSE(inside.outside);

    // A point above the picture is moved to T and flagged outside, but its row is reported as
    // computed, not lifted to 1.
    const ImagePoint above = windowToImage(view, {100, 20});
    EXPECT_TRUE(above.outside);
    EXPECT_EQ(above.window.y, 155);
    // T itself gives row trunc(-1 / s) + 1 = -1: the selection's release lifts a first row
    // below 1 to 1.
    EXPECT_EQ(above.row, -1);

    // Pulled back to B = 404, the point gives row 497, three short of the picture's 500 rows.
    const ImagePoint below = windowToImage(view, {100, 600});
    EXPECT_TRUE(below.outside);
    EXPECT_EQ(below.window.y, 404);
    EXPECT_EQ(below.row, 497);

    // No horizontal clamping: the cursor is kept on the picture instead.
    EXPECT_EQ(windowToImage(view, {900, 200}).column, 1801);
}

TEST(WindowToImageFit, FillsHeightClampsOnlyHorizontally) {
    const FitView view = tallView();
    // This mirrors the wide test: only x is pulled onto L..R, and y may leave the picture.
    ASSERT_FALSE(view.scale.fillsWidth());

    // x = 40 lies left of L = 100, so the point moves to 100 and names the first column.
    const ImagePoint left = windowToImage(view, {40, 200});
    EXPECT_EQ(left.column, 1);
    EXPECT_TRUE(left.outside);
    EXPECT_EQ(left.window.x, 100);

    const ImagePoint right = windowToImage(view, {700, 200});
    EXPECT_TRUE(right.outside);
    // Beyond R the result equals the one at R itself: column 639, not 640.
    EXPECT_EQ(right.column, windowToImage(view, {635, 200}).column);
    EXPECT_EQ(right.column, 639);

    const ImagePoint inside = windowToImage(view, {167, 97});
    EXPECT_FALSE(inside.outside);
    EXPECT_EQ(inside.column, 81);  // 67 / 0.83749998 is just above 80
    EXPECT_EQ(inside.row, 81);
    // Row 562 exceeds the 480 rows, which shows that the vertical axis is not clamped in this
    // view.
    EXPECT_EQ(windowToImage(view, {100, 500}).row, 562);
}

TEST(WindowToImageOriginal, CentredAxisClampsAndMovesThePoint) {
    OriginalSizeView view;
    view.pictureWidth = 400;
    view.pictureHeight = 300;
    view.centredX = true;
    view.marginX = 200;  // mx = 100
    view.centredY = true;
    view.marginY = 277;  // my = 138

    // A point on the margin itself is lifted to column and row 1, and the window point moves one
    // pixel in, to 101 and 139.
    const ImagePoint atMargin = windowToImage(view, {100, 138});
    EXPECT_EQ(atMargin.column, 1);
    EXPECT_EQ(atMargin.window.x, 101);
    EXPECT_EQ(atMargin.row, 1);
    EXPECT_EQ(atMargin.window.y, 139);

    // x = 500 is column 400 and stays put. y = 443 lies five rows beyond and is pulled back to 138
    // + 300 = 438.
    const ImagePoint atFarEdge = windowToImage(view, {100 + 400, 138 + 300 + 5});
    EXPECT_EQ(atFarEdge.column, 400);
    EXPECT_EQ(atFarEdge.window.x, 500);
    EXPECT_EQ(atFarEdge.row, 300);
    EXPECT_EQ(atFarEdge.window.y, 438);

    // Inside the picture, column = 150 - 100 and row = 200 - 138, and the window point comes back
    // unchanged.
    const ImagePoint inside = windowToImage(view, {150, 200});
    EXPECT_EQ(inside.column, 50);
    EXPECT_EQ(inside.row, 62);
    EXPECT_EQ(inside.window, (Point{150, 200}));
    EXPECT_FALSE(inside.outside);
}

TEST(WindowToImageOriginal, ScrolledAxisAddsTheScrollPosition) {
    OriginalSizeView view;
    view.pictureWidth = 3000;
    view.pictureHeight = 2000;
    view.scrollX = 250;
    // With no centring the scroll position is added: 10 + 250 = 260.
    const ImagePoint point = windowToImage(view, {10, 50});
    EXPECT_EQ(point.column, 260);
    EXPECT_EQ(point.row, 20);
    // Adding 100 to scrollY raises the row by exactly 100, from 20 to 120.
    view.scrollY = 100;
    EXPECT_EQ(windowToImage(view, {10, 50}).row, 120);
}

TEST(ImageToWindowFit, MappingTable) {
    const FitView wide = wideView();
    const FitView tall = tallView();
    struct Row {
        const char* name;
        const FitView* view;
        Edge edge;
        EdgeMapping mapping;
        std::int32_t i;
        std::int32_t expected;
    };
    using enum Edge;
    using enum EdgeMapping;
    // Each row gives the view, the edge, the mapping mode and a one-based index, then the expected
    // window coordinate. One index can map one pixel apart depending on the mode, as "wide top
    // new" gives 160 and "wide top near" gives 159.
    const Row rows[] = {
        {"wide left new", &wide, Left, NewRectangle, 11, 5},
        {"wide left crossed", &wide, Left, HandleCrossed, 11, 5},
        {"wide left crossed odd", &wide, Left, HandleCrossed, 12, 6},
        {"wide left placement", &wide, Left, Placement, 1, 0},
        {"wide right new", &wide, Right, NewRectangle, 11, 5},
        {"wide right crossed", &wide, Right, HandleCrossed, 12, 5},
        {"wide right placement", &wide, Right, Placement, 1600, 798},
        {"wide top new", &wide, Top, NewRectangle, 11, 160},
        {"wide top near", &wide, Top, HandleNear, 11, 159},
        {"wide top crossed", &wide, Top, HandleCrossed, 11, 160},
        {"wide top placement", &wide, Top, Placement, 11, 160},
        {"wide bottom new", &wide, Bottom, NewRectangle, 11, 160},
        {"wide bottom near", &wide, Bottom, HandleNear, 12, 160},
        {"wide bottom crossed", &wide, Bottom, HandleCrossed, 12, 160},
        {"wide bottom crossed odd", &wide, Bottom, HandleCrossed, 11, 159},
        {"wide bottom placement", &wide, Bottom, Placement, 11, 160},
        {"wide bottom placement last row", &wide, Bottom, Placement, 500, 404},
        // 80 x 0.83749998 lands just below 67: the single-precision scale shows.
        {"tall left new", &tall, Left, NewRectangle, 81, 166},
        {"tall left near", &tall, Left, HandleNear, 81, 166},
        {"tall left crossed", &tall, Left, HandleCrossed, 80, 166},
        {"tall left placement", &tall, Left, Placement, 81, 166},
        {"tall right new", &tall, Right, NewRectangle, 80, 166},
        {"tall right crossed", &tall, Right, HandleCrossed, 81, 166},
        {"tall right placement", &tall, Right, Placement, 600, 602},
        {"tall right placement last column", &tall, Right, Placement, 640, 635},
        {"tall top new", &tall, Top, NewRectangle, 81, 96},
        {"tall top crossed", &tall, Top, HandleCrossed, 80, 96},
        {"tall top placement", &tall, Top, Placement, 1, 30},
        {"tall bottom new", &tall, Bottom, NewRectangle, 80, 96},
        {"tall bottom near", &tall, Bottom, HandleNear, 80, 96},
        {"tall bottom crossed", &tall, Bottom, HandleCrossed, 81, 96},
        {"tall bottom placement", &tall, Bottom, Placement, 80, 93},
    };
    for (const Row& row : rows) {
        // All rows share one EXPECT, so the trace adds the row's name to any failure.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(imageToWindow(*row.view, row.edge, row.mapping, row.i), row.expected);
    }
}

TEST(ImageToWindowFit, CrossingIsDecidedAgainstTheOppositeEdge) {
    // Left and Bottom count an equal value, 10 against 10, as crossed. One short on the other side
    // is not crossed.
    EXPECT_FALSE(edgeCrossed(Edge::Left, 9, 10));
    EXPECT_TRUE(edgeCrossed(Edge::Left, 10, 10));
    EXPECT_FALSE(edgeCrossed(Edge::Bottom, 11, 10));
    EXPECT_TRUE(edgeCrossed(Edge::Bottom, 10, 10));
    EXPECT_TRUE(edgeCrossed(Edge::Top, 12, 10));
    EXPECT_FALSE(edgeCrossed(Edge::Right, 12, 10));
}

TEST(ImageToWindowOriginal, CentredAddsHalfTheMarginScrolledSubtractsTheScroll) {
    OriginalSizeView view;
    view.centredX = true;
    view.marginX = 201;  // mx = 100
    view.scrollY = 10;
    // Centred, column 1 lands at 1 + 100 = 101 and column 400 at 500.
    EXPECT_EQ(imageToWindow(view, Edge::Left, 1), 101);
    EXPECT_EQ(imageToWindow(view, Edge::Right, 400), 500);
    EXPECT_EQ(imageToWindow(view, Edge::Top, 1), 21);
    view.centredX = false;
    view.scrollX = 250;
    // Once centring is off, the scroll is subtracted: 260 - 250 = 10.
    EXPECT_EQ(imageToWindow(view, Edge::Left, 260), 10);
    view.centredY = true;
    view.marginY = 277;
    // Bottom row 300 with my = 277 / 2 = 138 lands at 438, the same value windowToImage clamps to
    // in the centred test.
    EXPECT_EQ(imageToWindow(view, Edge::Bottom, 300), 438);
}

}  // namespace
}  // namespace orvantix::geometry
