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

// The fake's window: the 800 x 600 client area of the fixture; its toolbar is 30 and its status
// bar 20 pixels high, so the view band is rows 30 to 579 in fit mode. Every expectation is taken
// from where the paint draws the picture: at original size window pixel (left + c - 1, top +
// r - 1) of the drawn rectangle shows picture pixel (c, r).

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
    /// Where the paint draws the picture (right and bottom exclusive).
    geometry::Rect drawn() { return app->paint().drawn; }
    /// The first window pixel showing picture pixel (column, row).
    Point windowOf(int column, int row) const { return app->paintState().mapping.toWindow(column, row); }
    /// The window pixels of a contour round the picture pixels of `rect`.
    WindowCorners outlineOf(const InclusiveRect& rect) const {
        const geometry::WindowSpan span = app->paintState().mapping.toWindow(rect);
        return {span.left, span.top, span.right, span.bottom};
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

TEST_F(SelectionMouseTest, FittedDragStretchesTheRectangleAndStopsAtThePicturesEdge) {
    // 1598 x 400 fills the width, each window pixel across naming every other column.
    openPicture(1598, 400);
    const geometry::Rect picture = drawn();
    ASSERT_EQ(picture.left, 0);
    ASSERT_EQ(picture.right, 800);
    app->mousePressed(MouseButton::Left, windowOf(201, 79));
    // The pointer stays on the picture as drawn.
    EXPECT_EQ(platform.pointerConfinement, picture);
    app->mouseMoved(windowOf(601, 189));
    expectRect(selection().image(), 201, 79, 601, 189);
    EXPECT_EQ(platform.statusTexts[2], "Selection (201,79:601,189)");
    EXPECT_FALSE(platform.overlay.lines.empty());
    // Below the picture the row stops at its last one.
    app->mouseMoved({windowOf(601, 1).x, 600});
    expectRect(selection().image(), 201, 79, 601, 400);
    EXPECT_EQ(selection().window(), outlineOf({201, 79, 601, 400}));
    EXPECT_EQ(selection().window().y2, picture.bottom - 1);
    app->mouseReleased(MouseButton::Left, {300, 600});
    EXPECT_FALSE(platform.pointerConfinement.has_value());
    expectRect(committed(), 201, 79, 601, 400);
    EXPECT_EQ(platform.statusTexts[2], "Selection (201,79:601,400)");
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
        {"open a wide picture", [&] { openPicture(1598, 400); }},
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
        const geometry::Rect& shown = drawing.drawn;
        // Within the band between the toolbar (rows from 30) and the status bar (to 580).
        EXPECT_EQ(kept, (geometry::Rect{std::max(shown.left, 0), std::max(shown.top, 30),
                                        std::min(shown.right, 800), std::min(shown.bottom, 580)}));
        // One screen pixel spans 1 / s picture pixels.
        const double scale = static_cast<double>(shown.width()) / app->picture().width();
        const double tolerance = 1 / scale + 1;
        const InclusiveRect& image = selection().image();
        EXPECT_NEAR(std::min(image.x1, image.x2), (press.x - shown.left) / scale + 1, tolerance);
        EXPECT_NEAR(std::min(image.y1, image.y2), (press.y - shown.top) / scale + 1, tolerance);
        app->mouseReleased(MouseButton::Left, to);
    }
}

TEST_F(SelectionMouseTest, ARectangleDrawnBackwardsHoldsTheSamePixels) {
    struct Case {
        const char* name;
        bool original;
    };
    for (const Case& row : {Case{"fitted", false}, Case{"original size", true}}) {
        SCOPED_TRACE(row.name);
        openPicture(200, 100);
        if (row.original) showOriginalSize();
        app->mousePressed(MouseButton::Left, windowOf(110, 70));
        app->mouseMoved(windowOf(10, 20));
        EXPECT_EQ(platform.statusTexts[2], "Selection (10,20:110,70)");
        app->mouseReleased(MouseButton::Left, windowOf(10, 20));
        expectRect(committed(), 10, 20, 110, 70);
        const WindowCorners& window = selection().window();
        EXPECT_EQ(window, outlineOf({10, 20, 110, 70}));
        // Handle 1 is the top-left one.
        EXPECT_EQ(selection().handleSquares()[0].left, window.x1 - 3);
        EXPECT_EQ(selection().handleSquares()[0].top, window.y1 - 3);
    }
}

TEST_F(SelectionMouseTest, AClickOrARectangleOfOnePixelStaysStoredButIsNotDrawnAndCropStaysGreyed) {
    openPicture(1598, 400);
    const Point press = windowOf(201, 79);
    app->mousePressed(MouseButton::Left, press);
    app->mouseReleased(MouseButton::Left, press);
    EXPECT_TRUE(app->flags().selectionExists);
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_FALSE(cropInMenu());
    EXPECT_FALSE(cropButton());
    EXPECT_EQ(platform.statusTexts[2], " ");

    // One window pixel further each way at about half size: kept, not outlined, no Crop.
    drag(press, {press.x + 1, press.y + 1});
    expectRect(committed(), 201, 79, 203, 81);
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_FALSE(cropInMenu());
    EXPECT_FALSE(cropButton());
}

TEST_F(SelectionMouseTest, HandlesTakeAPressOnAnyOfTheirPixelsAndTwoBeyond) {
    openPicture(1598, 400);
    drag({100, 245}, {300, 300});
    const geometry::Rect handle1 = selection().handleSquares()[0];
    const Point centre{handle1.left + 3, handle1.top + 3};
    struct Case {
        const char* name;
        Point press;
        bool takesHandle;
    };
    const Case cases[] = {{"its top-left pixel", {handle1.left, handle1.top}, true},
                          {"its bottom-right pixel", {handle1.right - 1, handle1.bottom}, true},
                          {"five up and left of its centre", {centre.x - 5, centre.y - 5}, true},
                          {"five down and right of its centre", {centre.x + 5, centre.y + 5}, true},
                          {"six left of its centre", {centre.x - 6, centre.y}, false},
                          {"six above its centre", {centre.x, centre.y - 6}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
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
    openPicture(1598, 400);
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

TEST_F(SelectionMouseTest, DraggingHandleOnePastHandleEightTurnsTheRectangleOver) {
    struct Case {
        const char* name;
        bool original;
        int width, height;
    };
    const Case cases[] = {{"original size", true, 200, 100}, {"fitted", false, 1598, 400}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openPicture(row.width, row.height);
        if (row.original) showOriginalSize();
        drag(windowOf(10, 20), windowOf(110, 70));
        const InclusiveRect before = committed();
        app->mousePressed(MouseButton::Left, {selection().window().x1, selection().window().y1});
        ASSERT_EQ(selection().draggedHandle(), 1);
        app->mouseMoved(windowOf(151, 91));
        // The pointer now holds the bottom-right handle.
        EXPECT_EQ(selection().draggedHandle(), 8);
        app->mouseReleased(MouseButton::Left, windowOf(151, 91));
        // The old bottom-right corner is now the top-left one.
        expectRect(committed(), before.x2, before.y2, 151, 91);
        EXPECT_EQ(selection().window(), outlineOf(committed()));
        // Only a new rectangle's release changes Crop: it stays available.
        EXPECT_TRUE(cropInMenu());
    }
}

TEST_F(SelectionMouseTest, FittedMoveStopsFlushWithTheBorder) {
    openPicture(1598, 400);
    drag(windowOf(201, 79), windowOf(601, 189));
    app->mousePressed(MouseButton::Left, windowOf(401, 100));
    ASSERT_TRUE(selection().moving());
    EXPECT_EQ(platform.viewCursor, CursorShape::SizeAll);
    app->mouseMoved({0, 260});
    app->mouseMoved({-150, -100});
    app->mouseReleased(MouseButton::Left, {-150, -100});
    // The same size, against the left and top borders.
    expectRect(committed(), 1, 1, 401, 111);
    EXPECT_EQ(selection().window().x1, drawn().left);
    EXPECT_EQ(selection().window().y1, drawn().top);
}

TEST_F(SelectionMouseTest, OriginalSizeMoveStaysOnTheCentredPicture) {
    openPicture(200, 100);
    showOriginalSize();
    drag(windowOf(10, 20), windowOf(110, 70));
    expectRect(committed(), 10, 20, 110, 70);
    const Point grip = windowOf(60, 40);
    app->mousePressed(MouseButton::Left, grip);
    ASSERT_TRUE(selection().moving());
    // 5 pixels right and 3 down move it; 200 further right take it flush with the right border.
    app->mouseMoved({grip.x + 5, grip.y + 3});
    app->mouseMoved({grip.x + 205, grip.y + 3});
    app->mouseReleased(MouseButton::Left, {grip.x + 205, grip.y + 3});
    expectRect(committed(), 100, 23, 200, 73);
    EXPECT_EQ(selection().window(), outlineOf({100, 23, 200, 73}));
}

TEST_F(SelectionMouseTest, OriginalSizeCornersOutsideACentredPictureAreClampedToIt) {
    openPicture(200, 100);
    showOriginalSize();
    const geometry::Rect picture = drawn();
    app->mousePressed(MouseButton::Left, windowOf(60, 40));
    // The pointer stays on the centred picture, as drawn.
    EXPECT_EQ(platform.pointerConfinement, picture);
    app->mouseReleased(MouseButton::Left, windowOf(60, 40));
    // Left of the picture is column 1; beyond it, column W.
    drag({picture.left - 100, windowOf(1, 20).y}, {picture.right + 200, picture.bottom + 100});
    expectRect(committed(), 1, 20, 200, 100);
    EXPECT_EQ(selection().window(), (WindowCorners{picture.left, windowOf(1, 20).y, picture.right - 1,
                                                   picture.bottom - 1}));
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

    // A large picture at original size: the middle half of the part in view, the 800 columns
    // and 570 rows below the toolbar.
    openPicture(2000, 1500);
    showOriginalSize();
    app->command(kSelect);
    expectRect(committed(), 200, 142, 600, 427);
    EXPECT_EQ(selection().window(), outlineOf(committed()));
}

TEST_F(SelectionMouseTest, ScrollingAtOriginalSizeDropsTheSelection) {
    openPicture(2000, 1500);
    showOriginalSize();
    app->mousePressed(MouseButton::Left, {100, 100});
    // A picture larger than the view: the pointer stays in the band between the bars.
    EXPECT_EQ(platform.pointerConfinement, (geometry::Rect{0, 30, 800, app->toolbarBottom() - 1 + app->viewHeight()}));
    app->mouseReleased(MouseButton::Left, {100, 100});
    drag({100, 100}, {300, 300});
    ASSERT_TRUE(cropInMenu());
    app->scroll(Orientation::Horizontal, ScrollRequest::LineForward, 0);
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_FALSE(cropInMenu());
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_EQ(platform.statusTexts[2], " ");
    // A press, moves and release after that start afresh at the new offset: five columns on.
    drag({100, 100}, {300, 300});
    expectRect(committed(), 106, 71, 306, 271);
}

TEST_F(SelectionMouseTest, EachMoveRepaintsOnlyTheStripsOfTheOldAndNewContour) {
    openPicture(1598, 400);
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

    openPicture(1598, 400);
    app->mousePressed(MouseButton::Right, {100, 245});
    app->mouseMoved({300, 300});
    app->mouseReleased(MouseButton::Right, {300, 300});
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_TRUE(platform.overlay.empty());
}

TEST_F(SelectionMouseTest, APressWhileTheOriginalIsShownBringsTheEditedPictureBack) {
    openPicture(1598, 400);
    app->command(kAutoBalance);
    const Image edited = app->picture().copy();
    app->command(kViewOriginalImage);
    ASSERT_TRUE(app->buffers().originalShown());
    drag({100, 245}, {300, 300});
    EXPECT_FALSE(app->buffers().originalShown());
    EXPECT_TRUE(app->picture() == edited);
    EXPECT_EQ(platform.statusTexts[1].rfind("File *: ", 0), 0u);
    EXPECT_EQ(committed(), (InclusiveRect{app->paintState().mapping.toPicture({100, 245}).column,
                                          app->paintState().mapping.toPicture({100, 245}).row,
                                          app->paintState().mapping.toPicture({300, 300}).column,
                                          app->paintState().mapping.toPicture({300, 300}).row}));
}

}  // namespace
}  // namespace orvantix::shell::testing
