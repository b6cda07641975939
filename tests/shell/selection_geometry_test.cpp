// The selection's own rules without the application: what counts as too small to draw, the
// status text, and the contour and handles as drawn.
#include "shell/selection.h"
#include "shell/selection_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace orvantix::shell {
namespace {

TEST(SelectionGeometry, DegenerateRectanglesByViewMode) {
    SelectionView fitted;
    fitted.fit.scale = {2.5f, 3.0f, 2.5f};  // t = trunc(s) = 2
    SelectionView original;
    original.mode = geometry::ViewMode::OriginalSize;
    original.original = {200, 100, true, true, 580, 516, 0, 0};  // mx = 290, my = 258
    struct Case {
        const char* name;
        const SelectionView& view;
        WindowCorners corners;
        bool degenerate;
    };
    const Case cases[] = {
        {"fit: a click", fitted, {100, 100, 100, 100}, true},
        {"fit: one pixel wide", fitted, {100, 100, 101, 150}, true},
        {"fit: one picture pixel both ways", fitted, {100, 100, 103, 102}, true},
        {"fit: one picture pixel wide only", fitted, {100, 100, 103, 110}, false},
        {"fit: drawn backwards", fitted, {150, 150, 100, 100}, false},
        {"original: inside the picture", original, {300, 280, 400, 330}, false},
        {"original: a corner at zero", original, {0, 280, 400, 330}, true},
        {"original: one pixel beyond the picture", original, {289, 257, 491, 359}, false},
        {"original: two pixels beyond", original, {288, 280, 400, 330}, true},
        {"original: below the picture", original, {300, 280, 400, 360}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(selectionDegenerate(row.view, row.corners), row.degenerate);
    }
    // Crop follows the fitted test in both modes; at original size s is 1.
    EXPECT_TRUE(selectionDegenerateWhenFitted(1.0f, {300, 280, 302, 282}));
    EXPECT_FALSE(selectionDegenerateWhenFitted(1.0f, {300, 280, 303, 282}));
}

TEST(SelectionGeometry, StatusTextNamesTheRectangleOrIsBlank) {
    EXPECT_EQ(selectionStatusText({12, 40, 300, 220}), "Selection (12,40:300,220)");
    EXPECT_EQ(selectionStatusText({110, 70, 10, 20}), "Selection (110,70:10,20)");
    EXPECT_EQ(selectionStatusText({0, 40, 300, 220}), " ");
    EXPECT_EQ(selectionStatusText({12, 40, 300, 0}), " ");
}

/// The pixels an overlay's lines set, as the view draws them.
std::set<std::pair<int, int>> dots(const Overlay& overlay) {
    std::set<std::pair<int, int>> set;
    for (const OverlayLine& line : overlay.lines) {
        EXPECT_EQ(line.colour, kSelectionDark);
        EXPECT_EQ(line.style, OverlayLine::Style::Dotted);
        const int dx = (line.to.x > line.from.x) - (line.to.x < line.from.x);
        const int dy = (line.to.y > line.from.y) - (line.to.y < line.from.y);
        for (geometry::Point p = line.from;; p = {p.x + 2 * dx, p.y + 2 * dy}) {
            set.insert({p.x, p.y});
            if (p == line.to) break;
        }
    }
    return set;
}

TEST(SelectionGeometry, ContourDotsEveryOtherPixelAllTheWayRound) {
    for (const WindowCorners corners : {WindowCorners{10, 20, 15, 23}, WindowCorners{15, 23, 10, 20},
                                        WindowCorners{10, 20, 16, 24}}) {
        SCOPED_TRACE(corners.x2);
        Overlay overlay;
        appendContour(overlay, corners);
        const std::set<std::pair<int, int>> drawn = dots(overlay);
        // Walk the closed path from the first corner: every other pixel is a dot.
        std::set<std::pair<int, int>> expected;
        const geometry::Point path[] = {{corners.x1, corners.y1}, {corners.x2, corners.y1},
                                        {corners.x2, corners.y2}, {corners.x1, corners.y2},
                                        {corners.x1, corners.y1}};
        int index = 0;
        for (int side = 0; side < 4; ++side) {
            const geometry::Point from = path[side];
            const geometry::Point to = path[side + 1];
            const int dx = (to.x > from.x) - (to.x < from.x);
            const int dy = (to.y > from.y) - (to.y < from.y);
            for (geometry::Point p = from; !(p == to); p = {p.x + dx, p.y + dy}, ++index)
                if (index % 2 == 0) expected.insert({p.x, p.y});
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_TRUE(drawn.count({corners.x1, corners.y1}));
    }
}

TEST(SelectionGeometry, HandleHasFourDarkAndThreeLightStripesSixPixelsWide) {
    Overlay overlay;
    appendHandle(overlay, {97, 241, 103, 247});
    ASSERT_EQ(overlay.lines.size(), 7u);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        const OverlayLine& stripe = overlay.lines[row];
        EXPECT_EQ(stripe.from, (geometry::Point{97, 241 + row}));
        EXPECT_EQ(stripe.to, (geometry::Point{102, 241 + row}));
        EXPECT_EQ(stripe.style, OverlayLine::Style::Solid);
        EXPECT_EQ(stripe.colour, row % 2 == 0 ? kSelectionDark : kSelectionLight);
    }
    EXPECT_EQ(handleRepaintArea({97, 241, 103, 247}), (geometry::Rect{96, 240, 104, 248}));
}

TEST(SelectionGeometry, ContourStripsCoverEachSideWithAPixelEitherSide) {
    const auto strips = contourStrips({30, 40, 10, 20});
    EXPECT_EQ(strips[0], (geometry::Rect{9, 19, 11, 41}));
    EXPECT_EQ(strips[1], (geometry::Rect{29, 19, 31, 41}));
    EXPECT_EQ(strips[2], (geometry::Rect{9, 19, 31, 21}));
    EXPECT_EQ(strips[3], (geometry::Rect{9, 39, 31, 41}));
}

}  // namespace
}  // namespace orvantix::shell
