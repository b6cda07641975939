// The selection's own rules without the application: what counts as too small to draw, the
// status text, and the contour and handles as drawn.
#include "shell/selection.h"
#include "shell/selection_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace orvantix::shell {
namespace {

TEST(SelectionGeometry, AClickOrARectangleWithoutRoomInsideIsTooSmallToOutline) {
    // A 100 x 80 picture drawn at 2.5 times its size and at a quarter of it.
    const SelectionView enlarged{geometry::ViewMode::FitToWindow, {100, 80, {0, 30, 250, 230}}, {0, 30, 800, 580}};
    const SelectionView reduced{geometry::ViewMode::FitToWindow, {100, 80, {0, 30, 25, 50}}, {0, 30, 800, 580}};
    struct Case {
        const char* name;
        const SelectionView& view;
        geometry::Point from, to;
        bool degenerate;
    };
    const Case cases[] = {
        {"a click", enlarged, {100, 100}, {100, 100}, true},
        {"a move within one picture pixel", enlarged, {100, 100}, {101, 101}, true},
        {"one picture pixel wide, many high", enlarged, {100, 100}, {101, 150}, false},
        {"two picture pixels both ways", enlarged, {100, 100}, {103, 103}, false},
        {"drawn backwards", enlarged, {150, 150}, {100, 100}, false},
        {"reduced: two window pixels each way", reduced, {10, 40}, {11, 41}, true},
        {"reduced: three window pixels each way", reduced, {10, 40}, {12, 42}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Selection selection;
        selection.startAt(row.view, row.from);
        selection.stretch(row.view, row.to);
        EXPECT_EQ(selection.degenerate(), row.degenerate);
    }
}

TEST(SelectionGeometry, StatusTextNamesTheRectangleOrIsBlank) {
    EXPECT_EQ(selectionStatusText({12, 40, 300, 220}), "Selection (12,40:300,220)");
    EXPECT_EQ(selectionStatusText({110, 70, 10, 20}), "Selection (110,70:10,20)");
    EXPECT_EQ(selectionStatusText({0, 40, 300, 220}), " ");
    EXPECT_EQ(selectionStatusText({12, 40, 300, 0}), " ");
}

/// The colour of each pixel an overlay's lines set, in order, as the view draws them: a solid
/// line sets every pixel from its start to its end, a dotted one every other pixel.
std::map<std::pair<int, int>, Rgb> rendered(const Overlay& overlay) {
    std::map<std::pair<int, int>, Rgb> pixels;
    for (const OverlayLine& line : overlay.lines) {
        const int dx = (line.to.x > line.from.x) - (line.to.x < line.from.x);
        const int dy = (line.to.y > line.from.y) - (line.to.y < line.from.y);
        const int step = line.style == OverlayLine::Style::Dotted ? 2 : 1;
        for (geometry::Point p = line.from;; p = {p.x + step * dx, p.y + step * dy}) {
            pixels[{p.x, p.y}] = line.colour;
            if (p == line.to) break;
        }
    }
    return pixels;
}

TEST(SelectionGeometry, ContourAlternatesDarkAndLightAllTheWayRound) {
    for (const WindowCorners corners : {WindowCorners{10, 20, 15, 23}, WindowCorners{15, 23, 10, 20},
                                        WindowCorners{10, 20, 16, 24}}) {
        SCOPED_TRACE(corners.x2);
        Overlay overlay;
        appendContour(overlay, corners);
        const std::map<std::pair<int, int>, Rgb> drawn = rendered(overlay);
        // Walk the closed path from the first corner: every other pixel is a dark dot, the
        // pixels between them light, so the outline shows on black and on white.
        std::map<std::pair<int, int>, Rgb> expected;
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
                expected[{p.x, p.y}] = index % 2 == 0 ? kSelectionDark : kSelectionLight;
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(drawn.at({corners.x1, corners.y1}), kSelectionDark);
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
