#include "geometry/print_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace orvantix::geometry {
namespace {

constexpr std::int32_t kTolerance = 5;
constexpr PrintSize k3x5{5, 3};
constexpr PrintSize k4x6{6, 4};

void expectRect(const InclusiveRect& rect, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) {
    EXPECT_EQ(rect.x1, x1);
    EXPECT_EQ(rect.y1, y1);
    EXPECT_EQ(rect.x2, x2);
    EXPECT_EQ(rect.y2, y2);
}

/// A picture fitted into an 800 x 500 view (client right 799).
PictureMapping viewOf(std::int32_t width, std::int32_t height) {
    return {width, height, fittedPictureRect(799, 500, width, height)};
}

TEST(PrintFramePlacement, LargestCentredFrameOfEachSize) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        PrintSize size;
        bool turned;
        FrameUnits units;
        InclusiveRect frame;
    };
    const Case cases[] = {
        {"landscape 4x6 covers the picture", 3000, 2000, k4x6, false, {6, 4}, {1, 1, 3000, 2000}},
        {"portrait 4x6 covers the picture", 2000, 3000, k4x6, false, {4, 6}, {1, 1, 2000, 3000}},
        {"portrait 4x6 turned", 2000, 3000, k4x6, true, {6, 4}, {2, 835, 1999, 2166}},
        {"square 3x5 lies across", 1000, 1000, k3x5, false, {5, 3}, {1, 201, 1000, 800}},
        {"square 3x5 turned stands up", 1000, 1000, k3x5, true, {3, 5}, {201, 1, 800, 1000}},
        // Custom numbers given the other way round still put the long side along the picture.
        {"custom 9x12 entered as 12, 9", 1200, 900, {9, 12}, false, {12, 9}, {1, 1, 1200, 900}},
        {"odd leftover goes right and bottom", 903, 601, k4x6, false, {6, 4}, {2, 1, 901, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameUnits units = frameUnits(c.size, c.width, c.height, c.turned);
        EXPECT_EQ(units, c.units);
        const InclusiveRect frame = largestCentredFrame(units, c.width, c.height);
        expectRect(frame, c.frame.x1, c.frame.y1, c.frame.x2, c.frame.y2);
    }
}

TEST(PrintFramePlacement, PictureSmallerThanOneUnitGivesNoArea) {
    PrintFrame frame;
    frame.place(viewOf(3, 3), frameUnits(k4x6, 3, 3, false));
    EXPECT_TRUE(frame.image().x2 < frame.image().x1 || !frame.hasArea());
}

TEST(PrintFramePlacement, TheOutlineLiesOnTheFramedPixelsAsDrawn) {
    const PictureMapping view = viewOf(1200, 600);  // fills the width, s = 2/3
    PrintFrame frame;
    frame.place(view, frameUnits(k4x6, 1200, 600, false));
    expectRect(frame.image(), 151, 1, 1050, 600);
    const WindowSpan framed = view.toWindow(frame.image());
    EXPECT_EQ(frame.window(), (Rect{framed.left, framed.top, framed.right, framed.bottom}));
    EXPECT_EQ(view.toPicture({frame.window().left, 0}).column, 151);
    EXPECT_EQ(view.toPicture({frame.window().right, 0}).column, 1050);
    // Top to bottom it covers the picture's first and last drawn rows, no more.
    EXPECT_EQ(frame.window().top, view.drawn().top);
    EXPECT_EQ(frame.window().bottom, view.drawn().bottom - 1);
    frame.forget();
    EXPECT_FALSE(frame.hasArea());
    EXPECT_EQ(frame.window(), Rect{});
}

TEST(PrintFrameHit, ToleranceOfFivePixelsAroundEachEdge) {
    const PictureMapping view = viewOf(1200, 600);
    PrintFrame frame;
    frame.place(view, frameUnits(k4x6, 1200, 600, false));
    const Rect w = frame.window();  // 100, T, 698, B
    const std::int32_t middleY = (w.top + w.bottom) / 2;
    struct Case {
        const char* name;
        Point point;
        FrameSpot spot;
        FrameDrag drag;
        bool isNear;
    };
    const Case cases[] = {
        {"5 left of the left edge", {w.left - 5, middleY}, FrameSpot::SideEdge, FrameDrag::LeftEdge, true},
        {"6 left of the left edge", {w.left - 6, middleY}, FrameSpot::Elsewhere, FrameDrag::None, false},
        {"inside by the right edge", {w.right - 5, middleY}, FrameSpot::SideEdge, FrameDrag::RightEdge, true},
        {"on the top edge", {400, w.top}, FrameSpot::TopOrBottomEdge, FrameDrag::TopEdge, true},
        {"5 below the bottom edge", {400, w.bottom + 5}, FrameSpot::TopOrBottomEdge, FrameDrag::BottomEdge, true},
        {"6 below the bottom edge", {400, w.bottom + 6}, FrameSpot::Elsewhere, FrameDrag::None, false},
        {"5 above the bottom edge", {400, w.bottom - 5}, FrameSpot::TopOrBottomEdge, FrameDrag::BottomEdge, true},
        {"inside", {400, middleY}, FrameSpot::Inside, FrameDrag::Move, true},
        {"beside a corner", {w.left - 3, w.top - 3}, FrameSpot::Elsewhere, FrameDrag::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame.spotAt(c.point, kTolerance), c.spot);
        EXPECT_EQ(frame.isNear(c.point, kTolerance), c.isNear);
        PrintFrame pressed = frame;
        pressed.press(c.point, kTolerance);
        EXPECT_EQ(pressed.drag(), c.drag);
        EXPECT_EQ(pressed.anchor(), c.drag == FrameDrag::Move ? c.point : Point{});
    }
}

/// A 1600 x 800 picture fills the width at s = 0.5 exactly: one 6-pixel unit across is 3
/// window pixels, one 4-pixel unit down 2. Its 4x6 frame (201, 1)-(1400, 800) lies at window x
/// 100 to 698; dragging the left edge to x 200 takes 33 steps of two units, to 804 x 536.
PrintFrame shrunkFrame(const PictureMapping& view) {
    PrintFrame frame;
    frame.place(view, frameUnits(k4x6, 1600, 800, false));
    frame.press({100, 300}, kTolerance);
    frame.dragTo(view, {200, 300});
    frame.release();
    return frame;
}

TEST(PrintFrameDrag, EdgesShrinkAndGrowInWholeUnitsAboutTheCentre) {
    const PictureMapping view = viewOf(1600, 800);
    PrintFrame frame = shrunkFrame(view);
    expectRect(frame.image(), 399, 133, 1202, 668);
    EXPECT_EQ(frame.window().left, 199);
    EXPECT_EQ(frame.window().right, 599);

    // The right edge pulled 10 pixels out: three unit steps, each one unit on every side.
    frame.press({599, 300}, kTolerance);
    ASSERT_EQ(frame.drag(), FrameDrag::RightEdge);
    frame.dragTo(view, {609, 300});
    expectRect(frame.image(), 381, 121, 1220, 680);
    EXPECT_EQ(frame.window().right, 608);
    // A pointer within one unit of the edge changes nothing.
    frame.dragTo(view, {610, 300});
    expectRect(frame.image(), 381, 121, 1220, 680);
}

TEST(PrintFrameDrag, OutwardFromTheLeftBorderGrowsRightUntilTheFrameWouldLeave) {
    const PictureMapping view = viewOf(1600, 800);
    PrintFrame frame = shrunkFrame(view);
    frame.press({400, 300}, kTolerance);
    frame.dragTo(view, {0, 300});
    frame.release();
    expectRect(frame.image(), 1, 133, 804, 668);

    // Touching the left border, each step adds two units on the right and one above and below;
    // the step that would cross the top is taken back symmetrically, which leaves the frame
    // one unit off the left border.
    frame.press({0, 300}, kTolerance);
    ASSERT_EQ(frame.drag(), FrameDrag::LeftEdge);
    frame.dragTo(view, {-10, 300});
    expectRect(frame.image(), 7, 1, 1194, 792);
}

TEST(PrintFrameDrag, MovesStopFlushWithTheBorders) {
    const PictureMapping view = viewOf(1600, 800);
    PrintFrame frame = shrunkFrame(view);
    frame.press({400, 300}, kTolerance);
    ASSERT_EQ(frame.drag(), FrameDrag::Move);
    frame.dragTo(view, {400, 2000});
    expectRect(frame.image(), 399, 265, 1202, 800);
    frame.dragTo(view, {2000, 2000});
    expectRect(frame.image(), 797, 265, 1600, 800);
    frame.dragTo(view, {-2000, -2000});
    expectRect(frame.image(), 1, 1, 804, 536);

    // 3 window pixels at s = 799 / 1600 are 6 image pixels, which take up 2 of them: the
    // anchor keeps the third for the next move.
    PrintFrame small = shrunkFrame(view);
    small.press({400, 300}, kTolerance);
    small.dragTo(view, {403, 300});
    expectRect(small.image(), 405, 133, 1208, 668);
    EXPECT_EQ(small.anchor(), (Point{402, 300}));
    small.release();
    EXPECT_EQ(small.anchor(), Point{});
    EXPECT_EQ(small.drag(), FrameDrag::None);
}

TEST(PrintFrameDrag, SmallestFrameKeepsTheParityOfItsUnits) {
    struct Case {
        std::int32_t width, height;
        std::int32_t smallestUnits;
    };
    // 1000 x 1000 with 3x5: 200 units (even); 1005 x 1000: 201 units (odd).
    for (const Case c : {Case{1000, 1000, 2}, Case{1005, 1000, 1}}) {
        SCOPED_TRACE(std::to_string(c.width));
        const PictureMapping view = viewOf(c.width, c.height);
        PrintFrame frame;
        frame.place(view, frameUnits(k3x5, c.width, c.height, false));
        const Rect start = frame.window();
        frame.press({start.left, (start.top + start.bottom) / 2}, kTolerance);
        ASSERT_EQ(frame.drag(), FrameDrag::LeftEdge);
        // The pointer sweeps right across the whole frame, one pixel at a time.
        for (std::int32_t x = start.left; x <= start.right + 20; ++x)
            frame.dragTo(view, {x, (start.top + start.bottom) / 2});
        EXPECT_EQ(frame.image().x2 - frame.image().x1 + 1, 5 * c.smallestUnits);
        EXPECT_EQ(frame.image().y2 - frame.image().y1 + 1, 3 * c.smallestUnits);
        EXPECT_GE(frame.image().x1, 1);
        EXPECT_LE(frame.image().x2, c.width);
    }
}

TEST(PrintResolution, LongerSideBecomesPrintLengthTimesResolution) {
    struct Case {
        PictureSize cropped;
        std::int32_t length;
        float dotsPerInch;
        PictureSize scaled;
    };
    const Case cases[] = {
        {{3000, 2000}, 6, 300.0f, {1800, 1200}},  // f = 0.6
        {{2000, 3000}, 6, 300.0f, {1200, 1800}},
        {{600, 1000}, 5, 300.0f, {900, 1500}},    // enlarged: f = 1.5
        // Each side is truncated, not rounded: 667 * 1200 / 1001 = 799.6.
        {{1001, 667}, 4, 300.0f, {1200, 799}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cropped.width) + "x" + std::to_string(c.cropped.height));
        EXPECT_EQ(printResolutionSize(c.cropped, c.length, c.dotsPerInch), c.scaled);
    }
}

}  // namespace
}  // namespace orvantix::geometry
