// The selection driven as a user drives it: presses, moves and releases in client pixels reach
// the application through the fake platform, in both view modes.
#include "support/application_fixture.h"
#include "shell/selection_drawing.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;
using geometry::Point;

// The fake's window: the 800 x 600 client area of the fixture in an 816 x 660 window at the
// screen's corner; its toolbar is 30 and its status bar 20 pixels high. In fit mode CW = 800,
// CH = 550. At original size the visible area is 781 x 560.

class SelectionMouseTest : public ApplicationTest {
protected:
    /// Opens a fresh w x h picture; nothing is painted, the view geometry is that picture's.
    void openPicture(int width, int height) {
        openThroughDialog(addPicture("p" + std::to_string(width) + "x" + std::to_string(height) +
                                         ".ppm",
                                     width, height));
        ASSERT_EQ(app->picture().width(), width);
    }
    /// Original Size, laid out as the window does after the bars come.
    void showOriginalSize() {
        app->command(kOriginalSize);
        app->layout(800, 600);
    }
    void drag(Point from, Point to) {
        app->mousePressed(MouseButton::Left, from);
        app->mouseMoved({(from.x + to.x) / 2, (from.y + to.y) / 2});
        app->mouseMoved(to);
        app->mouseReleased(MouseButton::Left, to);
    }
    const Selection& selection() const { return app->selection(); }
    InclusiveRect committed() const { return selection().committed(); }
    bool cropInMenu() { return menuEnabled(kCrop); }
    bool cropButton() const { return platform.button(kCrop)->enabled; }
};

void expectRect(const InclusiveRect& rect, int x1, int y1, int x2, int y2) {
    EXPECT_EQ(rect.x1, x1);
    EXPECT_EQ(rect.y1, y1);
    EXPECT_EQ(rect.x2, x2);
    EXPECT_EQ(rect.y2, y2);
}

// 1602 x 400 at CW 800: s = 801 / 1602 = 0.5 exactly, the picture fills the width; T = 205 and
// B = 404.
TEST_F(SelectionMouseTest, FittedDragStretchesTheRectangleAndStopsAtThePicturesEdge) {
    openPicture(1602, 400);
    ASSERT_EQ(app->paintState().scale.s, 0.5f);
    app->mousePressed(MouseButton::Left, {100, 245});
    // The pointer stays on the picture: the whole width, rows T = 205 to B = 404.
    EXPECT_EQ(platform.pointerConfinement, (geometry::Rect{0, 205, 800, 405}));
    app->mouseMoved({300, 300});
    // (100, T + 40) is column 201, row 79.
    expectRect(selection().image(), 201, 79, 601, 189);
    EXPECT_EQ(platform.statusTexts[2], "Selection (201,79:601,189)");
    EXPECT_FALSE(platform.overlay.lines.empty());
    // Below the picture the row stops at its bottom edge; the columns are not clamped.
    app->mouseMoved({300, 600});
    expectRect(selection().image(), 201, 79, 601, 397);
    EXPECT_EQ(selection().window(), (WindowCorners{100, 244, 300, 403}));
    app->mouseReleased(MouseButton::Left, {300, 600});
    EXPECT_FALSE(platform.pointerConfinement.has_value());
    expectRect(committed(), 201, 79, 601, 397);
    EXPECT_EQ(platform.statusTexts[2], "Selection (201,79:601,397)");
    EXPECT_TRUE(app->flags().selectionExists);
    EXPECT_TRUE(cropInMenu());
    EXPECT_TRUE(cropButton());
}

// Right after a new picture, a quarter turn, its undo, or a press that brings a turned picture
// back in place of the original, with no paint in between, the mouse goes by the picture on
// display as the paint draws it: the pointer is kept to the drawn picture and a press names
// the pixel drawn under it.
TEST_F(SelectionMouseTest, RightAfterOpenOrATurnThePressLandsWhereThePictureIsDrawn) {
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"open a wide picture", [&] { openPicture(1602, 400); }},
        {"open a tall picture", [&] { openPicture(400, 1602); }},
        {"turn it", [&] { app->command(kRotateRight); }},
        {"undo the turn", [&] { app->command(kUndo); }},
        {"turn it again and show the original",
         [&] {
             app->command(kRotateRight);
             app->command(kViewOriginalImage);
             ASSERT_EQ(app->picture().width(), 400);
         }},
    };
    // The middle of the view, on every one of these pictures.
    const Point press{400, 305};
    const Point to{440, 345};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        app->mousePressed(MouseButton::Left, press);
        ASSERT_TRUE(platform.pointerConfinement.has_value());
        const geometry::Rect kept = *platform.pointerConfinement;
        app->mouseMoved(to);
        const ViewDrawing drawing = app->paint();
        ASSERT_TRUE(drawing.drawPicture());
        const geometry::DrawTarget& drawn = drawing.fitted;
        // Within the band between the toolbar (rows from 30) and the status bar (to 580).
        EXPECT_NEAR(kept.left, std::max(drawn.left, 0.0), 1.0);
        EXPECT_NEAR(kept.right, std::min(drawn.right, 800.0), 1.0);
        EXPECT_NEAR(kept.top, std::max(drawn.top, 30.0), 1.0);
        EXPECT_NEAR(kept.bottom, std::min(drawn.bottom, 580.0), 1.0);
        // One screen pixel spans 1 / s picture pixels.
        const double scale = (drawn.right - drawn.left) / app->picture().width();
        const double tolerance = 1 / scale + 1;
        EXPECT_NEAR(selection().image().x1, (press.x - drawn.left) / scale + 1, tolerance);
        EXPECT_NEAR(selection().image().y1, (press.y - drawn.top) / scale + 1, tolerance);
        app->mouseReleased(MouseButton::Left, to);
    }
}

TEST_F(SelectionMouseTest, ReleaseNormalisesARectangleDrawnBackwards) {
    struct Case {
        const char* name;
        bool original;
    };
    for (const Case& row : {Case{"fitted", false}, Case{"original size", true}}) {
        SCOPED_TRACE(row.name);
        openPicture(200, 100);
        if (row.original) showOriginalSize();
        // Centred at original size: mx = 290, my = 258.
        const Point from = row.original ? Point{400, 328} : Point{500, 300};
        const Point to = row.original ? Point{300, 278} : Point{200, 200};
        app->mousePressed(MouseButton::Left, from);
        app->mouseMoved(to);
        if (row.original) {
            // While the drag runs the text gives the corners in the order they were made.
            EXPECT_EQ(platform.statusTexts[2], "Selection (110,70:10,20)");
        }
        app->mouseReleased(MouseButton::Left, to);
        const WindowCorners& window = selection().window();
        EXPECT_LT(window.x1, window.x2);
        EXPECT_LT(window.y1, window.y2);
        EXPECT_LT(committed().x1, committed().x2);
        EXPECT_LT(committed().y1, committed().y2);
        if (row.original) expectRect(committed(), 10, 20, 110, 70);
        // Handle 1 is the top-left one again.
        EXPECT_EQ(selection().handleSquares()[0].left, window.x1 - 3);
        EXPECT_EQ(selection().handleSquares()[0].top, window.y1 - 3);
    }
}

TEST_F(SelectionMouseTest, AClickOrARectangleOfOnePixelStaysStoredButIsNotDrawnAndCropStaysGreyed) {
    openPicture(1602, 400);
    app->mousePressed(MouseButton::Left, {100, 245});
    app->mouseReleased(MouseButton::Left, {100, 245});
    EXPECT_TRUE(app->flags().selectionExists);
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_FALSE(cropInMenu());
    EXPECT_FALSE(cropButton());
    EXPECT_EQ(platform.statusTexts[2], " ");

    // One window pixel across at s = 0.5: kept, not outlined, no Crop.
    drag({100, 245}, {101, 246});
    expectRect(committed(), 201, 79, 203, 81);
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_FALSE(cropInMenu());
    EXPECT_FALSE(cropButton());
}

TEST_F(SelectionMouseTest, HandlesTakeAPressWithinFivePixelsOfTheirCorner) {
    openPicture(1602, 400);
    drag({100, 245}, {300, 300});
    const geometry::Rect handle1 = selection().handleSquares()[0];
    struct Case {
        Point press;
        bool takesHandle;
    };
    const Case cases[] = {{{handle1.left - 5, handle1.top - 5}, true},
                          {{handle1.left + 5, handle1.top + 5}, true},
                          {{handle1.left - 6, handle1.top}, false},
                          {{handle1.left, handle1.top - 6}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.press.x) + "," + std::to_string(row.press.y));
        app->mousePressed(MouseButton::Left, row.press);
        EXPECT_EQ(selection().draggedHandle() == 1, row.takesHandle);
        // A press beside the selection starts a new rectangle and greys Crop.
        EXPECT_EQ(app->flags().drawing, !row.takesHandle);
        EXPECT_EQ(cropInMenu(), row.takesHandle);
        if (row.takesHandle) {
            EXPECT_EQ(platform.viewCursor, CursorShape::SizeDiagonalDown);
        }
        app->mouseReleased(MouseButton::Left, row.press);
        drag({100, 245}, {300, 300});
    }
}

TEST_F(SelectionMouseTest, PointerOverTheSelectionShowsTheCursorOfWhatAPressWouldDo) {
    openPicture(1602, 400);
    drag({100, 245}, {300, 300});
    const WindowCorners w = selection().window();
    const int midX = (w.x1 + w.x2) / 2;
    const int midY = (w.y1 + w.y2) / 2;
    struct Case {
        Point at;
        CursorShape shape;
    };
    const Case cases[] = {
        {{w.x1, w.y1}, CursorShape::SizeDiagonalDown}, {{w.x2, w.y2}, CursorShape::SizeDiagonalDown},
        {{w.x2, w.y1}, CursorShape::SizeDiagonalUp},   {{w.x1, w.y2}, CursorShape::SizeDiagonalUp},
        {{midX, w.y1}, CursorShape::SizeVertical},     {{midX, w.y2}, CursorShape::SizeVertical},
        {{w.x1, midY}, CursorShape::SizeHorizontal},   {{w.x2, midY}, CursorShape::SizeHorizontal},
        {{midX + 20, midY + 10}, CursorShape::SizeAll}, {{600, 350}, CursorShape::Arrow},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.at.x) + "," + std::to_string(row.at.y));
        app->mouseMoved(row.at);
        EXPECT_EQ(platform.viewCursor, row.shape);
    }
}

TEST_F(SelectionMouseTest, DraggingHandleOnePastHandleEightCrossesTheEdges) {
    struct Case {
        const char* name;
        bool original;
        Point from;
        Point to;
        Point beyond;
    };
    // Original size: 200 x 100 centred with mx = 290, my = 258. Fit: 1602 x 400 at s = 0.5.
    const Case cases[] = {{"original size", true, {300, 278}, {400, 328}, {450, 350}},
                          {"fitted", false, {100, 245}, {300, 300}, {400, 350}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openPicture(row.original ? 200 : 1602, row.original ? 100 : 400);
        if (row.original) showOriginalSize();
        drag(row.from, row.to);
        const InclusiveRect before = committed();
        app->mousePressed(MouseButton::Left, {selection().window().x1, selection().window().y1});
        ASSERT_EQ(selection().draggedHandle(), 1);
        app->mouseMoved(row.beyond);
        app->mouseReleased(MouseButton::Left, row.beyond);
        // The old bottom-right corner is now the top-left one.
        EXPECT_EQ(committed().x1, before.x2);
        EXPECT_EQ(committed().y1, before.y2);
        EXPECT_GT(committed().x2, committed().x1);
        EXPECT_GT(committed().y2, committed().y1);
        EXPECT_LT(selection().window().x1, selection().window().x2);
        EXPECT_LT(selection().window().y1, selection().window().y2);
        // Only a new rectangle's release changes Crop: it stays available.
        EXPECT_TRUE(cropInMenu());
    }
}

TEST_F(SelectionMouseTest, FittedMoveStopsFlushWithTheBorder) {
    openPicture(1602, 400);
    drag({100, 245}, {300, 300});
    app->mousePressed(MouseButton::Left, {200, 260});
    ASSERT_TRUE(selection().moving());
    EXPECT_EQ(platform.viewCursor, CursorShape::SizeAll);
    app->mouseMoved({0, 260});
    app->mouseMoved({-150, -100});
    app->mouseReleased(MouseButton::Left, {-150, -100});
    // The same size, against the left and top borders.
    expectRect(committed(), 1, 1, 401, 111);
    EXPECT_EQ(selection().window().x1, 0);
    EXPECT_EQ(selection().window().y1, 205);
}

TEST_F(SelectionMouseTest, OriginalSizeMoveStaysOnTheCentredPicture) {
    openPicture(200, 100);
    showOriginalSize();
    drag({300, 278}, {400, 328});
    expectRect(committed(), 10, 20, 110, 70);
    app->mousePressed(MouseButton::Left, {350, 300});
    ASSERT_TRUE(selection().moving());
    // 5 pixels right and 3 down move it; 200 further right would leave the picture.
    app->mouseMoved({355, 303});
    app->mouseMoved({555, 303});
    app->mouseReleased(MouseButton::Left, {555, 303});
    expectRect(committed(), 15, 23, 115, 73);
    EXPECT_EQ(selection().window(), (WindowCorners{305, 281, 405, 331}));
}

TEST_F(SelectionMouseTest, OriginalSizeCornersOutsideACentredPictureAreClampedToIt) {
    openPicture(200, 100);
    showOriginalSize();
    app->mousePressed(MouseButton::Left, {350, 300});
    // The pointer stays on the centred picture, its margins mx and my reached.
    EXPECT_EQ(platform.pointerConfinement, (geometry::Rect{290, 258, 491, 359}));
    app->mouseReleased(MouseButton::Left, {350, 300});
    // Left of the picture (x <= mx) is column 1 at window mx + 1; beyond it, column W.
    drag({100, 278}, {700, 500});
    expectRect(committed(), 1, 20, 200, 100);
    EXPECT_EQ(selection().window(), (WindowCorners{291, 278, 490, 358}));
}

TEST_F(SelectionMouseTest, SelectPlacesTheMiddleRectangle) {
    openPicture(1200, 900);
    app->command(kSelect);
    expectRect(committed(), 401, 301, 800, 600);
    EXPECT_TRUE(app->flags().selectionExists);
    EXPECT_FALSE(app->flags().drawing);
    EXPECT_TRUE(cropInMenu());
    EXPECT_TRUE(cropButton());
    EXPECT_EQ(platform.statusTexts[2], " ");
    // Contour and handles are on show: 8 handles of 7 stripes each, over the contour's dots.
    const auto& lines = platform.overlay.lines;
    ASSERT_GT(lines.size(), 56u);
    EXPECT_EQ(std::count_if(lines.end() - 56, lines.end(),
                            [](const OverlayLine& line) {
                                return line.style == OverlayLine::Style::Solid;
                            }),
              56);

    // A large picture at original size: a quarter and three quarters of the visible area.
    openPicture(2000, 1500);
    showOriginalSize();
    app->command(kSelect);
    EXPECT_EQ(selection().window(), (WindowCorners{195, 170, 585, 450}));
    expectRect(committed(), 195, 140, 585, 420);
}

TEST_F(SelectionMouseTest, ScrollingAtOriginalSizeDropsTheSelection) {
    openPicture(2000, 1500);
    showOriginalSize();
    app->mousePressed(MouseButton::Left, {100, 100});
    // A picture larger than the view: the pointer stays in the band between the bars.
    EXPECT_EQ(platform.pointerConfinement, (geometry::Rect{0, 30, 800, 600}));
    app->mouseReleased(MouseButton::Left, {100, 100});
    drag({100, 100}, {300, 300});
    ASSERT_TRUE(cropInMenu());
    app->scroll(Orientation::Horizontal, ScrollRequest::LineForward, 0);
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_FALSE(cropInMenu());
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_EQ(platform.statusTexts[2], " ");
    // A press, moves and release after that start afresh at the new offset.
    drag({100, 100}, {300, 300});
    expectRect(committed(), 105, 70, 305, 270);
}

TEST_F(SelectionMouseTest, EachMoveRepaintsOnlyTheStripsOfTheOldAndNewContour) {
    openPicture(1602, 400);
    app->mousePressed(MouseButton::Left, {100, 245});
    app->mouseMoved({300, 300});
    const WindowCorners first = selection().window();
    platform.invalidatedAreas.clear();
    const int fullInvalidations = platform.invalidations;
    app->mouseMoved({320, 310});
    EXPECT_EQ(platform.invalidations, fullInvalidations);
    std::vector<geometry::Rect> expected;
    for (const geometry::Rect& strip : contourStrips(selection().window())) expected.push_back(strip);
    for (const geometry::Rect& strip : contourStrips(first)) expected.push_back(strip);
    EXPECT_EQ(platform.invalidatedAreas, expected);
    for (const geometry::Rect& area : platform.invalidatedAreas)
        EXPECT_LE(std::min(area.width(), area.height()), 2);
}

TEST_F(SelectionMouseTest, NothingAnswersTheMouseWithoutAPictureOrToOtherButtons) {
    app->mousePressed(MouseButton::Left, {100, 100});
    app->mouseMoved({200, 200});
    app->mouseReleased(MouseButton::Left, {200, 200});
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_FALSE(platform.pointerConfinement.has_value());

    openPicture(1602, 400);
    app->mousePressed(MouseButton::Right, {100, 245});
    app->mouseMoved({300, 300});
    app->mouseReleased(MouseButton::Right, {300, 300});
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_TRUE(platform.overlay.empty());
}

TEST_F(SelectionMouseTest, APressWhileTheOriginalIsShownBringsTheEditedPictureBack) {
    openPicture(1602, 400);
    app->command(kAutoBalance);
    const Image edited = app->picture().copy();
    app->command(kViewOriginalImage);
    ASSERT_TRUE(app->buffers().originalShown());
    drag({100, 245}, {300, 300});
    EXPECT_FALSE(app->buffers().originalShown());
    EXPECT_TRUE(app->picture() == edited);
    EXPECT_EQ(platform.statusTexts[1].rfind("File *: ", 0), 0u);
    expectRect(committed(), 201, 79, 601, 189);
}

}  // namespace
}  // namespace orvantix::shell::testing
