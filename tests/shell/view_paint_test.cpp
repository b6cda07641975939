// The view geometry follows what it depends on (the picture, the view mode, the layout, the
// offsets and the window) at once, without any paint, and a paint only reads it.
#include "support/application_fixture.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

class ViewPaintTest : public ApplicationTest {
protected:
    /// Puts the window at (left, top), `width` x `height` with a 40-pixel title and menu band
    /// (the fake's toolbar is 30 and its status bar 20 pixels high), and reports the move as
    /// the window does. The fixture's client area stays 800 x 600 until a layout says otherwise.
    geometry::WindowFrame placeWindow(int left, int top, int width, int height) {
        platform.windowRectangle = {left, top, left + width, top + height};
        platform.clientHeight = height - 40;
        app->windowMoved();
        return platform.windowFrame();
    }

    /// Paints twice and expects the view geometry, the offsets and the scroll bars exactly as
    /// they were before; returns what the paint draws.
    ViewDrawing paintChangingNothing() {
        const ViewPaintState before = app->paintState();
        const int horizontal = app->horizontalScroll();
        const int vertical = app->verticalScroll();
        const auto bars = platform.scrollBars;
        const int barCount = static_cast<int>(bars.size());
        const ViewDrawing drawing = app->paint();
        app->paint();
        EXPECT_EQ(app->paintState(), before);
        EXPECT_EQ(app->horizontalScroll(), horizontal);
        EXPECT_EQ(app->verticalScroll(), vertical);
        EXPECT_EQ(static_cast<int>(platform.scrollBars.size()), barCount);
        for (const auto& [orientation, bar] : bars)
            EXPECT_EQ(platform.scrollBars.at(orientation).position, bar.position);
        return drawing;
    }
};

/// The picture drawn one pixel per pixel from `origin`.
geometry::Rect placedAt(geometry::Point origin, int width, int height) {
    return {origin.x, origin.y, origin.x + width, origin.y + height};
}

TEST_F(ViewPaintTest, FittedGeometryIsTheOpenedPicturesBeforeAnyPaint) {
    struct Case {
        int width;
        int height;
        bool magnifierAvailable;
    };
    // Each picture follows one of another shape: a geometry left from the one before (the
    // empty window's, for the first) would have another scale.
    const Case cases[] = {{300, 200, false}, {3000, 2000, true}, {400, 1600, true}};
    const geometry::WindowFrame frame = placeWindow(100, 50, 808, 640);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        openThroughDialog(addPicture("p" + std::to_string(row.width) + ".ppm", row.width, row.height));
        const geometry::FitScale scale = geometry::fitScale(800, app->viewHeight(), row.width, row.height);
        const geometry::Rect display = geometry::fitDisplayRectangle(
            frame, 800, app->viewHeight(), row.width, row.height, scale);
        const ViewPaintState& state = app->paintState();
        EXPECT_EQ(state.scale, scale);
        EXPECT_EQ(state.displayRectangle, display);
        EXPECT_EQ(state.magnifierRectangle, display);
        EXPECT_EQ(app->commandAvailable(kMagnifyingGlass), row.magnifierAvailable);

        const ViewDrawing drawing = paintChangingNothing();
        ASSERT_TRUE(drawing.drawPicture());
        EXPECT_EQ(drawing.mode, ViewMode::FitToWindow);
        EXPECT_EQ(drawing.drawn, geometry::fittedPictureRect(800, app->viewHeight(), row.width, row.height));
        EXPECT_EQ(state.mapping.drawn(), drawing.drawn);
    }
}

TEST_F(ViewPaintTest, OriginalSizeCentresASmallPictureAndKeepsItsMargins) {
    const geometry::WindowFrame frame = placeWindow(100, 100, 800, 600);
    openThroughDialog(addPicture("small.ppm", 50, 40));
    // Original Size, laid out as the window does once the scroll bars have come.
    app->command(kOriginalSize);
    app->layout(800, 600);
    const ViewPaintState& state = app->paintState();
    // CW 800 and CH 600 - 31 + 1: x = 400 - 25, y = 285 + 30 - 20.
    EXPECT_EQ(state.mapping.drawn(), placedAt({375, 295}, 50, 40));
    // Visible area 109..874 by 154..674; the picture is centred in it.
    EXPECT_EQ(state.displayRectangle, (geometry::Rect{109 + 357, 154 + 240, 874 - 358, 674 - 240}));
    EXPECT_EQ(state.magnifierRectangle, frame.window);
    EXPECT_EQ(state.scale, geometry::FitScale{});

    const ViewDrawing drawing = paintChangingNothing();
    ASSERT_TRUE(drawing.drawPicture());
    EXPECT_EQ(drawing.mode, ViewMode::OriginalSize);
    EXPECT_EQ(drawing.drawn, state.mapping.drawn());
}

TEST_F(ViewPaintTest, OriginalSizeLargePictureIsNotCentred) {
    placeWindow(100, 100, 800, 600);
    openThroughDialog(addPicture("large.ppm", 1200, 900));
    app->command(kOriginalSize);
    app->layout(800, 600);
    const ViewPaintState& state = app->paintState();
    EXPECT_EQ(state.mapping.drawn(), placedAt({0, 30}, 1200, 900));
    EXPECT_EQ(state.displayRectangle, (geometry::Rect{109, 154, 874, 674}));
}

TEST_F(ViewPaintTest, ScrollingAndTurningMoveTheOriginAtOnceAndACentredAxisLosesItsOffset) {
    // 1200 x 500 in a low window: scrolled both ways, the origin moving with each scroll.
    placeWindow(100, 100, 800, 300);
    openThroughDialog(addPicture("wide.ppm", 1200, 500));
    app->command(kOriginalSize);
    app->layout(800, 300);
    app->scroll(Orientation::Horizontal, ScrollRequest::ThumbReleased, 300);
    app->scroll(Orientation::Vertical, ScrollRequest::ThumbReleased, 100);
    ASSERT_EQ(app->horizontalScroll(), 300);
    ASSERT_EQ(app->verticalScroll(), 100);
    EXPECT_EQ(app->paintState().mapping.drawn(),
              placedAt(geometry::originalSizeDrawingOrigin(800, app->viewHeight(), 1200, 500, 300, 100), 1200, 500));
    EXPECT_EQ(app->paintState().displayRectangle.width(), 765);
    paintChangingNothing();

    // Turned to 500 x 1200: centred across the 765-pixel visible width, so the horizontal
    // offset goes, its bar with it; the picture is higher than the view, so the vertical one
    // stays. No paint is needed for either.
    app->command(kRotateLeft);
    ASSERT_EQ(app->picture().width(), 500);
    EXPECT_EQ(app->horizontalScroll(), 0);
    EXPECT_EQ(app->verticalScroll(), 100);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).position, 0);
    EXPECT_EQ(app->paintState().mapping.drawn(),
              placedAt(geometry::originalSizeDrawingOrigin(800, app->viewHeight(), 500, 1200, 0, 100), 500, 1200));
    EXPECT_EQ(paintChangingNothing().drawn, app->paintState().mapping.drawn());

    // In a taller window (520 visible rows) the turn back to 1200 x 500 is centred down.
    placeWindow(100, 100, 800, 600);
    app->layout(800, 600);
    ASSERT_EQ(app->verticalScroll(), 100);
    app->command(kRotateRight);
    EXPECT_EQ(app->verticalScroll(), 0);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Vertical).position, 0);
    EXPECT_EQ(app->paintState().mapping.drawn(),
              placedAt(geometry::originalSizeDrawingOrigin(800, app->viewHeight(), 1200, 500, app->horizontalScroll(), 0), 1200, 500));
    paintChangingNothing();
}

TEST_F(ViewPaintTest, TheScreenRectanglesFollowAMoveAndTheScaleANewLayout) {
    openThroughDialog(addPicture("photo.ppm", 1600, 1200));
    placeWindow(100, 50, 808, 640);
    const geometry::Rect first = app->paintState().displayRectangle;
    placeWindow(300, 250, 808, 640);
    const geometry::Rect second = app->paintState().displayRectangle;
    EXPECT_EQ(second, (geometry::Rect{first.left + 200, first.top + 200, first.right + 200, first.bottom + 200}));
    EXPECT_EQ(app->paintState().magnifierRectangle, second);

    // Smaller: the window reports its frame and then the layout of its client area.
    platform.windowRectangle = {300, 250, 908, 690};
    platform.clientHeight = 400;
    app->layout(600, 400);
    const geometry::FitScale scale = geometry::fitScale(600, app->viewHeight(), 1600, 1200);
    EXPECT_EQ(app->paintState().scale, scale);
    EXPECT_EQ(app->paintState().displayRectangle,
              geometry::fitDisplayRectangle(platform.windowFrame(), 600, app->viewHeight(), 1600, 1200, scale));
}

TEST_F(ViewPaintTest, NothingIsDrawnWithoutAPicture) {
    EXPECT_FALSE(app->paint().drawPicture());
    openThroughDialog(addPicture("a.ppm"));
    app->layout(0, 0);
    EXPECT_FALSE(app->paint().drawPicture());
}

}  // namespace
}  // namespace orvantix::shell::testing
