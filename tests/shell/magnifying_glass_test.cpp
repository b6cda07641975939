// The magnifying glass over the fake platform: its geometry, zoom and caption, where it opens,
// what it draws at full size and at the view's scale, the clear near the edges, the toolbar and
// menu, and the commands that close or refresh it.
#include "support/application_fixture.h"
#include "shell/magnifying_glass.h"

#include <functional>
#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;

TEST(MagnifierFit, DisplayedSizeOffsetAndFullSizeZoom) {
    struct Case {
        int width, height;
        geometry::Rect displayed;
        int dw, dh, ox, oy;
        float zmax;
    };
    const Case cases[] = {
        // Same shape as the area: no offset.
        {4000, 3000, {100, 200, 900, 800}, 800, 600, 0, 0, 5.0f},
        // Wider: bound by the width, centred vertically.
        {4000, 2000, {100, 200, 900, 800}, 800, 400, 0, 100, 5.0f},
        // Taller: bound by the height, centred horizontally.
        {3000, 4000, {0, 0, 800, 500}, 375, 500, 212, 0, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto fit = magnifierFit(c.width, c.height, c.displayed);
        ASSERT_TRUE(fit.has_value());
        EXPECT_EQ(fit->displayedWidth, c.dw);
        EXPECT_EQ(fit->displayedHeight, c.dh);
        EXPECT_EQ(fit->offsetX, c.ox);
        EXPECT_EQ(fit->offsetY, c.oy);
        EXPECT_EQ(fit->fullSizeZoom, c.zmax);
    }
    EXPECT_FALSE(magnifierFit(4000, 3000, {10, 10, 10, 500}).has_value());
    EXPECT_FALSE(magnifierFit(0, 3000, {0, 0, 800, 600}).has_value());
}

TEST(MagnifierZoom, FromTheViewsScaleToFullSizeAndTheCaptionSaysIt) {
    EXPECT_EQ(magnifierZoom(0, 5.0f), 1.0f);
    EXPECT_EQ(magnifierZoom(100, 5.0f), 5.0f);
    EXPECT_EQ(magnifierZoom(50, 5.0f), 3.0f);
    EXPECT_EQ(magnifierZoom(37, 2.5f), 1.555f);
    EXPECT_EQ(magnifierCaption(5.0f, false), "Magnification: x5.00");
    EXPECT_EQ(magnifierCaption(1.555f, true), "Magnification x1.55");
    EXPECT_EQ(magnifierCaption(12.126f, true), "Magnification x12.13");
}

class MagnifyingGlassTest : public ApplicationTest {
protected:
    /// Opens a W x H picture in the fixture's 800 x 600 client area, the window moved to
    /// (100, 50) with a 40-pixel title and menu band. Nothing is painted.
    void openPicture(int width, int height) {
        platform.windowRectangle = {100, 50, 908, 690};
        app->windowMoved();
        openThroughDialog(addPicture("big.ppm", width, height));
    }
    bool buttonPressed() const {
        const ToolbarButton* button = platform.button(kMagnifyingGlass);
        return button != nullptr && button->checked;
    }
    bool buttonEnabled() const {
        const ToolbarButton* button = platform.button(kMagnifyingGlass);
        return button != nullptr && button->enabled;
    }
    const geometry::Rect& displayed() const { return app->paintState().magnifierRectangle; }
};

TEST_F(MagnifyingGlassTest, OpensAcrossThePictureAtFullSizeWithItsButtonPressed) {
    openPicture(1600, 1200);
    ASSERT_TRUE(menuEnabled(kMagnifyingGlass));
    ASSERT_TRUE(buttonEnabled());
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    const geometry::Rect p = displayed();
    const int x = p.width() / 2;
    const int y = (p.height() - 30) / 2 - 35;
    EXPECT_EQ(platform.toolWindowFrame, (geometry::Rect{x, y, x + 150, y + 150}));
    const auto fit = magnifierFit(1600, 1200, p);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(platform.toolWindow->caption(), magnifierCaption(fit->fullSizeZoom, false));
    EXPECT_EQ(platform.toolWindow->sliderPosition(), 100);
    EXPECT_TRUE(buttonPressed());
    EXPECT_TRUE(buttonEnabled());
    EXPECT_TRUE(menuEnabled(kMagnifyingGlass));

    // The same command closes it again.
    app->command(kMagnifyingGlass);
    EXPECT_EQ(platform.toolWindow, nullptr);
    EXPECT_FALSE(buttonPressed());
}

TEST_F(MagnifyingGlassTest, RightAfterAnotherPictureIsOpenedItGoesByThatPictureWithoutAPaint) {
    // A wide picture, then a tall one: the view geometry left from the first (or from the empty
    // window) would give the glass another rectangle and another zoom.
    openPicture(3000, 1000);
    openThroughDialog(addPicture("tall.ppm", 1200, 1600));
    const int repaints = platform.immediateRepaints;
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    EXPECT_EQ(platform.immediateRepaints, repaints);

    const geometry::FitScale scale = geometry::fitScale(800, app->viewHeight(), 1200, 1600);
    EXPECT_EQ(displayed(),
              geometry::fitDisplayRectangle(platform.windowFrame(), 800, app->viewHeight(), 1200, 1600, scale));
    // At full size one picture pixel shows per screen pixel: the zoom undoes the view's scale.
    const auto fit = magnifierFit(1200, 1600, displayed());
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->fullSizeZoom, 1 / scale.s, 0.01 / scale.s);
    // It opens over the picture as the paint draws it.
    const ViewDrawing drawing = app->paint();
    ASSERT_TRUE(drawing.drawPicture());
    const geometry::Rect& frame = platform.toolWindowFrame;
    const double centreX = (frame.left + frame.right) / 2.0;
    const double centreY = (frame.top + frame.bottom) / 2.0;
    EXPECT_GT(centreX, drawing.drawn.left);
    EXPECT_LT(centreX, drawing.drawn.right);
    EXPECT_GT(centreY, drawing.drawn.top);
    EXPECT_LT(centreY, drawing.drawn.bottom);
}

TEST_F(MagnifyingGlassTest, ShowsThePointUnderItsCentreAtFullSizeAndAtTheViewsScale) {
    openPicture(1600, 1200);
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    ToolWindowModel& glass = *platform.toolWindow;
    const geometry::Rect p = displayed();
    const auto fit = magnifierFit(1600, 1200, p);
    ASSERT_TRUE(fit.has_value());
    // The glass's centre 200 and 150 screen pixels right of and below the picture's corner.
    const int left = p.left + fit->offsetX + 200 - 75;
    const int top = p.top + fit->offsetY + 150 - 75;
    glass.frameChanged({left, top, left + 150, top + 150});

    const ToolWindowDrawing full = glass.drawing();
    ASSERT_EQ(full.picture, &app->picture());
    const int cx = static_cast<int>(std::lround(200 * double(fit->fullSizeZoom)));
    const int cy = static_cast<int>(std::lround(150 * double(fit->fullSizeZoom)));
    // Full size: ANINT(dw zmax) x ANINT(dh zmax), the picture's size give or take a pixel.
    const int fullWidth = static_cast<int>(std::lround(fit->displayedWidth * double(fit->fullSizeZoom)));
    const int fullHeight =
        static_cast<int>(std::lround(fit->displayedHeight * double(fit->fullSizeZoom)));
    EXPECT_EQ(fullWidth, 1600);
    EXPECT_NEAR(fullHeight, 1200, 1);
    EXPECT_EQ(full.target, (geometry::Rect{75 - cx, 75 - cy - 22, 75 - cx + fullWidth,
                                           75 - cy - 22 + fullHeight}));
    EXPECT_FALSE(full.clearToWhite);

    glass.sliderMoved(0);
    EXPECT_EQ(glass.caption(), "Magnification x1.00");
    const ToolWindowDrawing viewScale = glass.drawing();
    EXPECT_EQ(viewScale.target, (geometry::Rect{75 - 200, 75 - 150 - 22,
                                                 75 - 200 + fit->displayedWidth,
                                                 75 - 150 - 22 + fit->displayedHeight}));
}

TEST_F(MagnifyingGlassTest, ClearsToWhiteNearThePicturesEdges) {
    openPicture(1600, 1200);
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    ToolWindowModel& glass = *platform.toolWindow;
    const geometry::Rect p = displayed();
    const auto fit = magnifierFit(1600, 1200, p);
    ASSERT_TRUE(fit.has_value());
    const float zmax = fit->fullSizeZoom;
    const auto centredAt = [&](int cx, int cy) {
        const int left = p.left + fit->offsetX + cx - 75;
        const int top = p.top + fit->offsetY + cy - 75;
        glass.frameChanged({left, top, left + 150, top + 150});
        return glass.drawing().clearToWhite;
    };
    const int middleX = fit->displayedWidth / 2;
    const int middleY = fit->displayedHeight / 2;
    EXPECT_FALSE(centredAt(middleX, middleY));
    // Within half a glass (in full-size pixels) of the left and top edges, within a glass of
    // the right and bottom ones.
    const int nearLeft = static_cast<int>(75 / zmax);
    EXPECT_TRUE(centredAt(nearLeft, middleY));
    EXPECT_FALSE(centredAt(nearLeft + 2, middleY));
    EXPECT_TRUE(centredAt(middleX, static_cast<int>(75 / zmax)));
    EXPECT_TRUE(centredAt(static_cast<int>((1600 - 150) / zmax) + 1, middleY));
    EXPECT_TRUE(centredAt(middleX, static_cast<int>((1200 - 150) / zmax) + 1));
    EXPECT_TRUE(centredAt(-40, -40));
    // Every paint at one position looks the same.
    EXPECT_TRUE(glass.drawing().clearToWhite);
}

TEST_F(MagnifyingGlassTest, UnavailableAtOriginalSizeAndForAPictureShownUnreduced) {
    openPicture(300, 200);
    EXPECT_FALSE(menuEnabled(kMagnifyingGlass));
    EXPECT_FALSE(buttonEnabled());
    app->command(kMagnifyingGlass);
    EXPECT_EQ(platform.toolWindow, nullptr);

    openPicture(1600, 1200);
    app->command(kOriginalSize);
    EXPECT_FALSE(menuEnabled(kMagnifyingGlass));
    EXPECT_FALSE(buttonEnabled());
    app->command(kMagnifyingGlass);
    EXPECT_EQ(platform.toolWindow, nullptr);
}

TEST_F(MagnifyingGlassTest, ClosedByCommandsThatChangeThePictureOrViewRefreshedByTheOthers) {
    struct Case {
        const char* name;
        std::function<void()> run;
        bool closes;
        bool refreshes = !closes;
    };
    const std::vector<Case> cases = {
        {"Open", [&] { openThroughDialog(addPicture("other.ppm", 1600, 1200)); }, true},
        {"Next", [&] { app->command(kNext); }, true},
        {"Previous", [&] { app->command(kPrevious); }, true},
        {"Close", [&] { app->command(kClose); }, true},
        {"Undo", [&] { app->command(kUndo); }, true},
        {"Redo",
         [&] {
             app->command(kUndo);
             app->command(kMagnifyingGlass);
             app->command(kRedo);
         },
         true},
        {"Revert", [&] { app->command(kRevert); }, true},
        {"View Original Image", [&] { app->command(kViewOriginalImage); }, true},
        {"View Modified Image", [&] { app->command(kViewModifiedImage); }, true},
        {"Original Size", [&] { app->command(kOriginalSize); }, true},
        {"Rotate Left", [&] { app->command(kRotateLeft); }, true},
        {"Rotate Right", [&] { app->command(kRotateRight); }, true},
        {"Resize confirmed",
         [&] { platform.dialogScript = [](DialogForm&) { return DialogOutcome::Accepted; };
               app->command(kResize); },
         true},
        {"Resize cancelled", [&] { app->command(kResize); }, false, false},
        {"Auto Balance", [&] { app->command(kAutoBalance); }, false},
        {"Auto Noise Reduction", [&] { app->command(kAutoNoiseReduction); }, false},
        {"Black and White", [&] { app->command(kBlackAndWhite); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        platform = FakePlatform();
        SetUp();
        addPicture("second.ppm", 1200, 1600);
        openPicture(1600, 1200);
        app->command(kBlackAndWhite);
        app->command(kMagnifyingGlass);
        ASSERT_NE(platform.toolWindow, nullptr);
        const int refreshes = platform.toolWindowRefreshes;
        // The changed picture is not saved when another replaces it.
        platform.answers.push_back(MessageAnswer::No);

        c.run();
        EXPECT_EQ(platform.toolWindow == nullptr, c.closes);
        EXPECT_EQ(buttonPressed(), !c.closes);
        EXPECT_EQ(platform.toolWindowRefreshes > refreshes, c.refreshes);
    }
}

// A layout changes the view's scale: the glass keeps the slider's place between the new scale
// and full size (the caption says the new zoom), is moved so the same picture point stays under
// its centre, and closes once the picture is no longer shown reduced.
TEST_F(MagnifyingGlassTest, FollowsALayoutToTheNewScaleOrCloses) {
    openPicture(1600, 1200);
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    ToolWindowModel& glass = *platform.toolWindow;
    glass.sliderMoved(40);
    const geometry::Rect before = displayed();
    const auto oldFit = magnifierFit(1600, 1200, before);
    ASSERT_TRUE(oldFit.has_value());
    const int left = before.left + oldFit->offsetX + 300 - 75;
    const int top = before.top + oldFit->offsetY + 120 - 75;
    glass.frameChanged({left, top, left + 150, top + 150});
    const double pointX = 300 * double(oldFit->fullSizeZoom);
    const double pointY = 120 * double(oldFit->fullSizeZoom);

    struct Layout {
        int width, height;
    };
    for (const Layout layout : {Layout{1000, 700}, Layout{500, 420}}) {
        SCOPED_TRACE(layout.width);
        platform.windowRectangle = {100, 50, 100 + layout.width + 8, 50 + layout.height + 40};
        platform.clientHeight = layout.height;
        app->layout(layout.width, layout.height);
        ASSERT_NE(platform.toolWindow, nullptr);
        const auto fit = magnifierFit(1600, 1200, displayed());
        ASSERT_TRUE(fit.has_value());
        ASSERT_NE(fit->fullSizeZoom, oldFit->fullSizeZoom);
        EXPECT_EQ(glass.caption(), magnifierCaption(magnifierZoom(40, fit->fullSizeZoom), true));
        EXPECT_EQ(glass.sliderPosition(), 40);
        ASSERT_FALSE(platform.placedToolWindowFrames.empty());
        const geometry::Rect& placed = platform.placedToolWindowFrames.back();
        EXPECT_EQ(placed.width(), 150);
        const double centreX = (placed.left + placed.right) / 2 - (displayed().left + fit->offsetX);
        const double centreY = (placed.top + placed.bottom) / 2 - (displayed().top + fit->offsetY);
        EXPECT_NEAR(centreX * fit->fullSizeZoom, pointX, fit->fullSizeZoom);
        EXPECT_NEAR(centreY * fit->fullSizeZoom, pointY, fit->fullSizeZoom);
        // What it draws puts that point on its centre at the zoom the caption names.
        const ToolWindowDrawing drawing = glass.drawing();
        const double zoom = magnifierZoom(40, fit->fullSizeZoom);
        EXPECT_NEAR(drawing.target.width(), fit->displayedWidth * zoom, 1);
    }

    // Large enough to show the picture unreduced: nothing left to enlarge.
    platform.windowRectangle = {0, 0, 2008, 1640};
    platform.clientHeight = 1600;
    app->layout(2000, 1600);
    EXPECT_EQ(platform.toolWindow, nullptr);
    EXPECT_FALSE(buttonPressed());
}

TEST_F(MagnifyingGlassTest, CropClosesItAndStillCutsToTheSelection) {
    openPicture(1600, 1200);
    app->command(kMagnifyingGlass);
    app->command(kSelect);
    ASSERT_NE(platform.toolWindow, nullptr);
    ASSERT_TRUE(app->flags().selectionExists);
    app->command(kCrop);
    EXPECT_EQ(platform.toolWindow, nullptr);
    EXPECT_FALSE(buttonPressed());
    EXPECT_LT(app->picture().width(), 1600);
    EXPECT_LT(app->picture().height(), 1200);
}

TEST_F(MagnifyingGlassTest, ClosedByTheUserReleasesTheButton) {
    openPicture(1600, 1200);
    app->command(kMagnifyingGlass);
    ASSERT_NE(platform.toolWindow, nullptr);
    ToolWindowModel* glass = platform.toolWindow;
    platform.toolWindow = nullptr;  // the platform has destroyed the window
    glass->closedByUser();
    EXPECT_FALSE(buttonPressed());
    EXPECT_TRUE(buttonEnabled());
    app->command(kMagnifyingGlass);
    EXPECT_NE(platform.toolWindow, nullptr);
}

}  // namespace
}  // namespace orvantix::shell::testing
