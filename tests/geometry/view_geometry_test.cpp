/*
 * Checks the viewer's geometry functions one at a time: the view height, the scale and integer
 * placement that fit a picture into the client area, the floating-point draw target, the screen
 * rectangle for fit and original-size display, the drawing origin, when the magnifier is offered,
 * and the scroll ranges and positions that requests produce. Each test passes plain numbers to a
 * free function and compares the result exactly. The table tests use SCOPED_TRACE so that a
 * failing row names itself.
 */
#include "geometry/view_geometry.h"

#include <gtest/gtest.h>

namespace orvantix::geometry {
namespace {

TEST(ViewHeight, StatusBarCountsOnlyWhenFitted) {
    // The two results differ by exactly the 20 passed in: 500 less 50 without the flag, and 500
    // less 30 with it.
    EXPECT_EQ(viewHeight(500, 20, false), 450);
    EXPECT_EQ(viewHeight(500, 20, true), 470);
}

// In every row, s equals the smaller of (clientRight + 1) / width and (viewHeight + 2) / height.
// For 640 x 480, 736/640 is 1.15 and 402/480 is 0.8375, so the height decides and fillsWidth is
// false. Where the two ratios are equal, as with 800/4000 and 600/3000, fillsWidth is true.
TEST(FitGeometry, TableOfViewsAndPictures) {
    struct Row {
        const char* name;
        std::int32_t clientRight, viewHeight, width, height;
        float s;
        bool fillsWidth;
        FitPlacement placement;
    };
    // The last rows have W*s or H*s on a rounding half: their edges come out as written only
    // when the product is rounded to single precision before it enters the halving.
    const Row rows[] = {
        {"twice as wide as high, fills width", 799, 500, 1600, 500, 0.5f, true, {0, 799, 155, 404}},
        {"wide in a square view, centred vertically", 599, 598, 600, 300, 1.0f, true, {0, 599, 179, 478}},
        {"small picture is enlarged", 735, 400, 300, 200, 2.01f, false, {67, 669, 29, 430}},
        {"equal ratios count as filling the width", 799, 598, 4000, 3000, 0.2f, true, {0, 799, 29, 628}},
        {"4:3 photo, single-precision height", 799, 500, 4000, 3000, 502.0f / 3000, false, {65, 734, 29, 530}},
        {"fills height, single-precision bottom", 735, 400, 640, 480, 0.8375f, false, {100, 635, 29, 430}},
        {"fills height, 1200 x 900", 1023, 700, 1200, 900, 0.78f, false, {44, 979, 29, 730}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FitScale scale = fitScale(row.clientRight, row.viewHeight, row.width, row.height);
        // The scale is compared for exact equality, with no tolerance, so each expected s is
        // written as a float value such as 502.0f / 3000, which is computed in single precision.
        EXPECT_EQ(scale.s, row.s);
        EXPECT_EQ(scale.fillsWidth(), row.fillsWidth);
        // Every row that fills the height has a top of 29 and a bottom of viewHeight plus 30 (430,
        // 530, 730), with left and right centring the scaled width. Every row that fills the width
        // spans 0 to clientRight.
        EXPECT_EQ(fitPlacement(row.clientRight, row.viewHeight, row.width, row.height, scale.s),
                  row.placement);
    }
}

TEST(FitGeometry, EmptyPictureHasUnitScale) {
    // A zero-sized picture gives a default-constructed FitScale instead of a ratio computed from
    // zero sizes.
    EXPECT_EQ(fitScale(799, 500, 0, 0), FitScale{});
}

TEST(FitGeometry, DrawTargetAnchorsTheFittedPicture) {
    // Fills the width: full width, centred vertically below the toolbar.
    const DrawTarget wide = fittedDrawTarget(799, 500, 1600, 500);
    EXPECT_DOUBLE_EQ(wide.left, 0.0);
    EXPECT_DOUBLE_EQ(wide.right, 799.0);
    EXPECT_DOUBLE_EQ(wide.bottom, 405.0);
    // Unlike fitScale, the target uses double ratios of clientRight and viewHeight without the +1
    // and +2. The top here is 405 less 500 × 799/1600.
    EXPECT_DOUBLE_EQ(wide.top, 405.0 - 500 * (799.0 / 1600));
    // Fills the height: starts just below the toolbar, centred horizontally.
    const DrawTarget tall = fittedDrawTarget(735, 400, 640, 480);
    EXPECT_DOUBLE_EQ(tall.top, 30.0);
    EXPECT_DOUBLE_EQ(tall.bottom, 430.0);
    EXPECT_DOUBLE_EQ(tall.right, 635.0);
    // The left edge likewise uses 400/480, not the 402/480 that fitScale gives for this picture.
    EXPECT_DOUBLE_EQ(tall.left, 635.0 - 640 * (400.0 / 480));
}

const WindowFrame kFrame{{100, 50, 900, 650}, 560, 30, 20};

TEST(DisplayRectangle, FitModeFollowsThePictureOnTheFilledAxis) {
    const FitScale wide = fitScale(799, 500, 1600, 500);
    EXPECT_EQ(fitDisplayRectangle(kFrame, 799, 500, 1600, 500, wide), (Rect{104, 257, 896, 507}));
    const FitScale tall = fitScale(735, 400, 640, 480);
    EXPECT_EQ(fitDisplayRectangle(kFrame, 735, 400, 640, 480, tall), (Rect{204, 115, 739, 626}));
}

TEST(DisplayRectangle, OriginalSizeCentresASmallPicture) {
    const OriginalSizeDisplay small = originalSizeDisplay(kFrame, 400, 300);
    // This frame gives a visible area of 765 by 520, and a picture smaller than it on both axes is
    // centred in it.
    EXPECT_EQ(small.visibleWidth, 765);
    EXPECT_EQ(small.visibleHeight, 520);
    EXPECT_TRUE(small.centredX);
    EXPECT_TRUE(small.centredY);
    // marginX is the visible width less the picture width, 765 − 400. marginY adds 57 to 520 −
    // 300.
    EXPECT_EQ(small.marginX, 365);
    EXPECT_EQ(small.marginY, 220 + 57);
    EXPECT_EQ(small.display, (Rect{291, 214, 691, 514}));
    EXPECT_EQ(small.display.width(), 400);
    EXPECT_EQ(small.display.height(), 300);

    const OriginalSizeDisplay large = originalSizeDisplay(kFrame, 2000, 1500);
    EXPECT_FALSE(large.centredX);
    EXPECT_FALSE(large.centredY);
    EXPECT_EQ(large.marginX, 0);
    EXPECT_EQ(large.marginY, 0);
    // A picture larger than the visible area gets a rectangle of exactly 765 by 520, which is the
    // visible area itself.
    EXPECT_EQ(large.display, (Rect{109, 104, 874, 624}));

    // A picture exactly as wide as the visible area is not centred.
    EXPECT_FALSE(originalSizeDisplay(kFrame, 765, 520).centredX);
    EXPECT_FALSE(originalSizeDisplay(kFrame, 765, 520).centredY);
}

TEST(DrawingOrigin, CentredWhenSmallerPinnedAndScrolledWhenLarger) {
    // Horizontally, (799 − 400) / 2 = 199.5 is cut to 199. The vertical 164 is (569 − 300) / 2 =
    // 134 plus 30, and the scrolled row's −10 is likewise −40 plus 30.
    EXPECT_EQ(originalSizeDrawingOrigin(799, 569, 400, 300, 0, 0), (Point{199, 164}));
    EXPECT_EQ(originalSizeDrawingOrigin(799, 569, 2000, 1500, 100, 40), (Point{-100, -10}));
}

// The rows show that the magnifier is unavailable only when the picture is strictly narrower and
// strictly lower than the view. 499 x 399 is unavailable, while matching either 500 or 400 makes
// it available.
TEST(Magnifier, UnavailableOnlyWhenThePictureShowsAtFullSizeOrLarger) {
    const Rect view{0, 0, 500, 400};
    struct Row {
        std::int32_t width, height;
        bool unavailable;
    };
    const Row rows[] = {{300, 200, true}, {499, 399, true}, {500, 200, false},
                        {600, 200, false}, {200, 400, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        EXPECT_EQ(magnifierUnavailable(row.width, row.height, view), row.unavailable);
    }
    // A view of zero width leaves the magnifier available even for a small picture.
    EXPECT_FALSE(magnifierUnavailable(300, 200, Rect{10, 10, 10, 400}));
}

TEST(ScrollRange, HalfAPagePerClientAndNeverNegative) {
    // The maximum is content less client plus half the client, 1000 − 800 + 400 = 600, and it
    // never drops below 0. The page is half the client.
    EXPECT_EQ(horizontalScrollRange(1000, 800), (ScrollRange{0, 600, 400}));
    EXPECT_EQ(horizontalScrollRange(300, 800), (ScrollRange{0, 0, 400}));
    // The vertical maximum adds 30 more: 1000 − 600 + 300 + 30 = 730.
    EXPECT_EQ(verticalScrollRange(1000, 600), (ScrollRange{0, 730, 300}));
    EXPECT_EQ(verticalScrollRange(100, 600), (ScrollRange{0, 0, 300}));
}

// The bar cannot show a position past the one where its page reaches the maximum; a position
// cut only to the maximum would leave the picture's offset and the thumb disagreeing after a
// resize.
TEST(ScrollRange, PositionsAreCutWhereTheThumbStops) {
    // The highest position is maximum less page plus one: 600 − 400 + 1 = 201.
    EXPECT_EQ(horizontalScrollRange(1000, 800).highestPosition(), 201);
    EXPECT_EQ(horizontalScrollRange(1000, 800).clamp(750), 201);
    EXPECT_EQ(horizontalScrollRange(1000, 800).clamp(150), 150);
    EXPECT_EQ(horizontalScrollRange(300, 800).clamp(40), 0);
    // With a zero page, the cut falls at the maximum itself, 10, and not at 10 − 0 + 1.
    EXPECT_EQ((ScrollRange{0, 10, 0}).clamp(40), 10);
}

// In these rows a line step across is 5 and a page step down is 50. A horizontal line step stops
// at 200, while a vertical one reaches 431, the vertical highest position. A released thumb is cut
// at that same position, and Other requests leave the position unchanged.
TEST(Scrolling, TableOfRequests) {
    const ScrollRange across{0, 600, 400};
    const ScrollRange down{0, 730, 300};
    struct Row {
        const char* name;
        ScrollAxis axis;
        ScrollRequest request;
        std::int32_t position;
        std::int32_t thumb;
        std::int32_t expected;
    };
    const Row rows[] = {
        {"right arrow at the end stays", ScrollAxis::Horizontal, ScrollRequest::LineForward, 200, 0, 200},
        {"right arrow", ScrollAxis::Horizontal, ScrollRequest::LineForward, 100, 0, 105},
        {"right arrow with the thumb at its end", ScrollAxis::Horizontal, ScrollRequest::LineForward, 201, 0, 201},
        {"page right stops at the last page", ScrollAxis::Horizontal, ScrollRequest::PageForward, 180, 0, 200},
        {"left arrow at the start stays", ScrollAxis::Horizontal, ScrollRequest::LineBack, 0, 0, 0},
        {"page left stops at 0", ScrollAxis::Horizontal, ScrollRequest::PageBack, 30, 0, 0},
        {"down arrow goes one further", ScrollAxis::Vertical, ScrollRequest::LineForward, 430, 0, 431},
        {"page down", ScrollAxis::Vertical, ScrollRequest::PageForward, 100, 0, 150},
        {"thumb", ScrollAxis::Vertical, ScrollRequest::ThumbReleased, 100, 321, 321},
        {"thumb past the end", ScrollAxis::Vertical, ScrollRequest::ThumbReleased, 100, 900, 431},
        {"anything else", ScrollAxis::Vertical, ScrollRequest::Other, 77, 0, 77},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScrollRange& range = row.axis == ScrollAxis::Horizontal ? across : down;
        EXPECT_EQ(scrolledPosition(row.axis, row.request, row.position, range, row.thumb), row.expected);
    }
}

}  // namespace
}  // namespace orvantix::geometry
