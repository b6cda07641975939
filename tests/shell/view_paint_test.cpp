#include "support/application_fixture.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

/// An 800 x 600 client area (as the fixture lays it out) in a window with a 40-pixel title and
/// menu band; the fake's toolbar is 30 and its status bar 20 pixels high.
geometry::WindowFrame frameAt(int left, int top, int width, int height) {
    return {{left, top, left + width, top + height}, height - 40, 30, 20};
}

class ViewPaintTest : public ApplicationTest {};

TEST_F(ViewPaintTest, FittedPaintFeedsTheMagnifierRuleOnePaintLate) {
    struct Case {
        int width;
        int height;
        bool magnifierAvailable;
    };
    const Case cases[] = {{300, 200, false}, {3000, 2000, true}, {400, 1600, true}};
    const geometry::WindowFrame frame = frameAt(100, 50, 808, 640);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        openThroughDialog(addPicture("p" + std::to_string(row.width) + ".ppm", row.width,
                                     row.height));
        const geometry::FitScale previous = app->paintState().scale;
        const ViewDrawing drawing = app->paint(frame);
        ASSERT_TRUE(drawing.drawPicture());
        EXPECT_EQ(drawing.mode, ViewMode::FitToWindow);
        // The display rectangle of a paint uses the scale the paint before it left.
        EXPECT_EQ(app->paintState().displayRectangle,
                  geometry::fitDisplayRectangle(frame, 800, app->viewHeight(), row.width,
                                                row.height, previous));
        const geometry::FitScale scale =
            geometry::fitScale(800, app->viewHeight(), row.width, row.height);
        EXPECT_EQ(app->paintState().scale, scale);

        app->paint(frame);
        const geometry::Rect display = geometry::fitDisplayRectangle(
            frame, 800, app->viewHeight(), row.width, row.height, scale);
        EXPECT_EQ(app->paintState().displayRectangle, display);
        EXPECT_EQ(app->paintState().magnifierRectangle, display);

        EXPECT_EQ(app->commandAvailable(kMagnifyingGlass), row.magnifierAvailable);
    }
}

TEST_F(ViewPaintTest, OriginalSizeCentresASmallPictureAndKeepsItsMargins) {
    openThroughDialog(addPicture("small.ppm", 50, 40));
    app->command(kOriginalSize);
    app->layout(800, 600);
    const geometry::WindowFrame frame = frameAt(100, 100, 800, 600);
    const ViewDrawing drawing = app->paint(frame);
    ASSERT_TRUE(drawing.drawPicture());
    EXPECT_EQ(drawing.mode, ViewMode::OriginalSize);
    // CW 800 and CH 600 - 31 + 1: x = 400 - 25, y = 285 + 30 - 20.
    EXPECT_EQ(drawing.origin, (geometry::Point{375, 295}));

    const ViewPaintState& state = app->paintState();
    EXPECT_EQ(state.drawingOrigin, drawing.origin);
    // Visible area 109..874 by 154..674; the picture is centred in it.
    EXPECT_EQ(state.marginX, 765 - 50);
    EXPECT_EQ(state.marginY, 520 - 40 + 57);
    EXPECT_TRUE(state.centredX);
    EXPECT_TRUE(state.centredY);
    EXPECT_EQ(state.displayRectangle, (geometry::Rect{109 + 357, 154 + 240, 874 - 358, 674 - 240}));
    EXPECT_EQ(state.magnifierRectangle, frame.window);
    EXPECT_EQ(state.scale, geometry::FitScale{});
}

TEST_F(ViewPaintTest, OriginalSizeLargePictureIsNotCentred) {
    openThroughDialog(addPicture("large.ppm", 1200, 900));
    app->command(kOriginalSize);
    app->layout(800, 600);
    app->paint(frameAt(100, 100, 800, 600));
    const ViewPaintState& state = app->paintState();
    EXPECT_EQ(state.marginX, 0);
    EXPECT_EQ(state.marginY, 0);
    EXPECT_FALSE(state.centredX);
    EXPECT_FALSE(state.centredY);
    EXPECT_EQ(state.displayRectangle, (geometry::Rect{109, 154, 874, 674}));
}

TEST_F(ViewPaintTest, OffsetsGoBackToZeroOnceThePictureIsSmallerThanTheLastDisplay) {
    // 1200 x 500 in a low window: scrolled both ways.
    openThroughDialog(addPicture("wide.ppm", 1200, 500));
    app->command(kOriginalSize);
    app->layout(800, 300);
    const geometry::WindowFrame low = frameAt(100, 100, 800, 300);
    app->scroll(Orientation::Horizontal, ScrollRequest::ThumbReleased, 300);
    app->scroll(Orientation::Vertical, ScrollRequest::ThumbReleased, 100);
    app->paint(low);
    EXPECT_EQ(app->horizontalScroll(), 300);
    EXPECT_EQ(app->verticalScroll(), 100);
    EXPECT_EQ(app->paintState().displayRectangle.width(), 765);

    // Turned to 500 x 1200: the width is now below the last display width, the height is not
    // below the last display height.
    app->command(kRotateLeft);
    ASSERT_EQ(app->picture().width(), 500);
    const ViewDrawing turned = app->paint(low);
    EXPECT_EQ(app->horizontalScroll(), 0);
    EXPECT_EQ(app->verticalScroll(), 100);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).position, 0);
    EXPECT_EQ(turned.origin, geometry::originalSizeDrawingOrigin(800, app->viewHeight(), 500,
                                                                 1200, 0, 100));

    // In a taller window the last display is 520 high; back to 1200 x 500, the height is below.
    app->layout(800, 600);
    const geometry::WindowFrame tall = frameAt(100, 100, 800, 600);
    app->paint(tall);
    ASSERT_EQ(app->verticalScroll(), 100);
    ASSERT_EQ(app->paintState().displayRectangle.height(), 520);
    app->command(kRotateRight);
    app->paint(tall);
    EXPECT_EQ(app->verticalScroll(), 0);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Vertical).position, 0);
}

TEST_F(ViewPaintTest, NothingIsDrawnWithoutAPicture) {
    EXPECT_FALSE(app->paint(frameAt(0, 0, 800, 600)).drawPicture());
    openThroughDialog(addPicture("a.ppm"));
    app->layout(0, 0);
    EXPECT_FALSE(app->paint(frameAt(0, 0, 800, 600)).drawPicture());
}

}  // namespace
}  // namespace orvantix::shell::testing
