// The print frame under the mouse: presses, moves and releases through the application over the
// fake platform, compared with the frame geometry driven by the same points.
#include "support/application_fixture.h"
#include "geometry/print_frame.h"
#include "shell/selection.h"
#include "shell/selection_drawing.h"

#include <algorithm>
#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;

// Passed to the model's press as the grab distance in pixels, so the model picks an edge or a move
// the same way the application does; the comparisons below only hold if both grab the same part of
// the frame.
constexpr std::int32_t kTolerance = 5;

// Runs the application and a standalone PrintFrame side by side and feeds both the same points, so
// each test can compare what the fake platform received with the model's window and image
// rectangles.
class PrintFrameMouseTest : public ApplicationTest {
protected:
    /// A 1200 x 800 picture with its 4x6 frame (the whole picture), and the same frame placed
    /// in the view the application lays out (800 x 600 client, 550-pixel view).
    void SetUp() override {
        ApplicationTest::SetUp();
        // The frame command needs an open picture, so the picture is opened before the frame is
        // turned on.
        openThroughDialog(addPicture("p.ppm", 1200, 800));
        app->command(kPrint4x6);
        // The same fitted placement that the application computes for its view, so model.window()
        // is in the same client pixels as the platform's overlay and invalidated areas.
        view = {1200, 800, geometry::fittedPictureRect(800, 550, 1200, 800)};
        // The model starts from the largest 6 by 4 frame on the 1200 x 800 picture, which covers
        // all of it, matching what kPrint4x6 places.
        model.place(view, geometry::frameUnits({6, 4}, 1200, 800, false));
    }

    /// Press, moves and release, on the application and on the model.
    void drag(geometry::Point from, const std::vector<geometry::Point>& path) {
        app->mousePressed(MouseButton::Left, from);
        // The press decides which edge or move the later dragTo calls act on, so it must come
        // before any move, as it does in the application.
        model.press(from, kTolerance);
        for (const geometry::Point& point : path) {
            app->mouseMoved(point);
            model.dragTo(view, point);
        }
        // An empty path releases where it pressed, which makes it a click with no move.
        app->mouseReleased(MouseButton::Left, path.empty() ? from : path.back());
        model.release();
    }

    // Builds the overlay expected for a frame with the same contour routine, so an equal overlay
    // means exactly that outline was drawn.
    static Overlay outlineOf(const geometry::Rect& frame) {
        Overlay overlay;
        appendContour(overlay, {frame.left, frame.top, frame.right, frame.bottom});
        return overlay;
    }

    // True only if every strip of the frame's contour is among the invalidated areas; extra areas
    // and their order do not matter here.
    bool invalidated(const geometry::Rect& frame) const {
        for (const geometry::Rect& strip :
             contourStrips({frame.left, frame.top, frame.right, frame.bottom}))
            if (std::find(platform.invalidatedAreas.begin(), platform.invalidatedAreas.end(),
                          strip) == platform.invalidatedAreas.end())
                return false;
        return true;
    }

    // Picture-to-client mapping shared by every dragTo call.
    geometry::PictureMapping view;
    // Reference frame; it stays in step with the application only while every press, move and
    // release is given to both.
    geometry::PrintFrame model;
};

TEST_F(PrintFrameMouseTest, DraggingTheLeftEdgeShrinksTheFrameAboutItsCentre) {
    const geometry::Rect start = model.window();
    // Before any mouse input the overlay must already be the whole-picture outline, or the later
    // comparisons would start from a different frame.
    ASSERT_EQ(platform.overlay, outlineOf(start));
    const std::int32_t middle = (start.top + start.bottom) / 2;

    // Two pixels inside the left edge, within the tolerance, so the left edge is grabbed rather
    // than the whole frame.
    app->mousePressed(MouseButton::Left, {start.left + 2, middle});
    EXPECT_TRUE(app->flags().frameDrag);
    EXPECT_EQ(platform.viewCursor, CursorShape::SizeHorizontal);
    model.press({start.left + 2, middle}, kTolerance);
    // Clearing after the press leaves only the repaints caused by the two moves to be counted.
    platform.invalidatedAreas.clear();
    platform.invalidations = 0;
    for (const std::int32_t x : {start.left + 40, start.left + 120}) {
        const geometry::Rect before = model.window();
        app->mouseMoved({x, middle});
        model.dragTo(view, {x, middle});
        EXPECT_EQ(platform.statusTexts[2], selectionStatusText(model.image()));
        EXPECT_EQ(platform.overlay, outlineOf(model.window()));
        // Only the strips under the old and the new outline are repainted.
        EXPECT_TRUE(invalidated(before));
        EXPECT_TRUE(invalidated(model.window()));
    }
    // Two moves, each repainting the strips of the old and the new outline, give the sixteen areas
    // expected.
    EXPECT_EQ(platform.invalidatedAreas.size(), 16u);
    EXPECT_EQ(platform.invalidations, 0) << "the whole view was repainted";
    app->mouseReleased(MouseButton::Left, {start.left + 120, middle});
    EXPECT_FALSE(app->flags().frameDrag);
    EXPECT_LT(model.image().x2 - model.image().x1 + 1, 1200);
    // The frame keeps its 6 by 4 shape: width times 4 equals height times 6, as 1200 x 800 gives
    // 4800 on both sides.
    EXPECT_EQ((model.image().x2 - model.image().x1 + 1) * 4,
              (model.image().y2 - model.image().y1 + 1) * 6);

    // Moves without the button change nothing but the cursor.
    app->mouseMoved({start.left + 200, middle});
    // The status still shows the frame as it was at the release, so a move with no button pressed
    // resized nothing.
    EXPECT_EQ(platform.statusTexts[2], selectionStatusText(model.image()));

    // Crop cuts the picture to the frame as it was left.
    app->command(kCrop);
    EXPECT_EQ(app->picture().width(), model.image().x2 - model.image().x1 + 1);
    EXPECT_EQ(app->picture().height(), model.image().y2 - model.image().y1 + 1);
    // Cropping to a frame is recorded under its own history code.
    EXPECT_EQ(app->history().current().code, command_codes::kFrameCrop);
}

TEST_F(PrintFrameMouseTest, MovingTheShrunkFrameStopsAtTheBorder) {
    const geometry::Rect start = model.window();
    const std::int32_t middle = (start.top + start.bottom) / 2;
    // Drags the left edge 150 pixels inward, shrinking the frame so it has room to move.
    drag({start.left, middle}, {{start.left + 150, middle}});
    const geometry::Rect shrunk = model.window();
    const geometry::Point centre{(shrunk.left + shrunk.right) / 2, (shrunk.top + shrunk.bottom) / 2};

    app->mouseMoved(centre);
    // Hovering the frame's centre shows the move cursor before any press.
    EXPECT_EQ(platform.viewCursor, CursorShape::SizeAll);
    // The second point lies far past the bottom-right corner, so the frame must be held at the
    // border.
    drag(centre, {{centre.x + 30, centre.y + 10}, {centre.x + 900, centre.y + 900}});
    // Picture coordinates here are 1-based, so 1200 and 800 are the last column and row.
    EXPECT_EQ(model.image().x2, 1200);
    EXPECT_EQ(model.image().y2, 800);
    EXPECT_EQ(platform.statusTexts[2], selectionStatusText(model.image()));
    EXPECT_EQ(platform.overlay, outlineOf(model.window()));
}

TEST_F(PrintFrameMouseTest, CursorFollowsTheFrameEdges) {
    const geometry::Rect w = model.window();
    const std::int32_t middleX = (w.left + w.right) / 2;
    const std::int32_t middleY = (w.top + w.bottom) / 2;
    struct Case {
        geometry::Point point;
        CursorShape shape;
    };
    // The first two points are 4 and 5 pixels inside an edge, within the tolerance; the centre is
    // far from every edge.
    for (const Case c : {Case{{w.right - 4, middleY}, CursorShape::SizeHorizontal},
                         Case{{middleX, w.top + 5}, CursorShape::SizeVertical},
                         Case{{middleX, middleY}, CursorShape::SizeAll}}) {
        app->mouseMoved(c.point);
        EXPECT_EQ(platform.viewCursor, c.shape);
    }
}

TEST_F(PrintFrameMouseTest, RotateSelectionAfterADragPlacesTheLargestFrameAgain) {
    const geometry::Rect start = model.window();
    const std::int32_t middle = (start.top + start.bottom) / 2;
    drag({start.left, middle}, {{start.left + 150, middle}});
    app->command(kRotateSelection);
    // Turned on a 1200 x 800 picture: 4 units across, 6 down, 133 of them.
    EXPECT_EQ(platform.statusTexts[2], "Selection (335,2:866,799)");
    app->command(kRotateSelection);
    // Turning back places the largest frame again, which covers the whole picture, rather than the
    // shrunk frame from before.
    EXPECT_EQ(platform.statusTexts[2], "Selection (1,1:1200,800)");
}

}  // namespace
}  // namespace orvantix::shell::testing
