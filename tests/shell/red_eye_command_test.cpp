// Tools / Red Eye Correction and the click that follows, through the application over the fake
// platform.
#include "support/application_fixture.h"
#include "enhance/red_eye/red_eye_correction.h"
#include "geometry/picture_mapping.h"

#include <cmath>

namespace orvantix::shell::testing {
namespace {

using namespace command;

/// Skin-coloured (not red enough to start a correction) with a red pupil of radius 4 around column 30, row 20 (1-based).
Image faceWithRedPupil(int width, int height) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            const bool pupil = std::hypot(x - 29, y - 19) <= 4.0;
            p[0] = pupil ? 200 : static_cast<std::uint8_t>(160 + (x + y) % 20);
            p[1] = pupil ? static_cast<std::uint8_t>(40 + x % 5) : 130;
            p[2] = pupil ? 40 : 110;
        }
    return picture;
}

class RedEyeCommandTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        writePpm(picturePath("face.ppm"), faceWithRedPupil(60, 40));
        openThroughDialog(picturePath("face.ppm").string());
        original = app->picture().copy();
        // Where the application draws the fitted picture.
        drawn = app->paint().drawn;
    }

    /// The picture as a click at `client` should leave it.
    Image correctedAt(geometry::PicturePoint seed) const {
        Image expected = original.copy();
        NullProgress progress;
        enhance::correctRedEye(expected, seed.column, seed.row, progress);
        return expected;
    }

    /// The client point of the middle of pixel (column, row) as it is drawn.
    geometry::Point clientOf(int column, int row) const {
        return {drawn.left + static_cast<std::int32_t>((column - 0.5) * drawn.width() / 60),
                drawn.top + static_cast<std::int32_t>((row - 0.5) * drawn.height() / 40)};
    }

    geometry::PicturePoint pixelUnder(geometry::Point client) const {
        return app->paintState().mapping.toPicture(client);
    }

    void click(geometry::Point client) {
        app->mousePressed(MouseButton::Left, client);
        app->mouseReleased(MouseButton::Left, client);
    }

    Image original;
    geometry::Rect drawn;
};

// Choosing the command only arms the pick: nothing is recorded or marked changed, the status
// bar says what to do, and Escape or another command leaves it.
TEST_F(RedEyeCommandTest, TheCommandArmsThePickAndRecordsNothing) {
    const int position = app->history().position();
    for (const int leaving : {kLeaveMouseTool, kFitToWindow}) {
        SCOPED_TRACE(leaving);
        app->command(kRedEyeCorrection);
        EXPECT_TRUE(app->flags().redEyePick);
        EXPECT_EQ(platform.viewCursor, CursorShape::Cross);
        EXPECT_EQ(platform.statusTexts[2], "Click the centre of a red pupil (Escape leaves)");
        EXPECT_EQ(app->history().position(), position);
        EXPECT_FALSE(app->flags().pictureModified);
        EXPECT_FALSE(app->commandAvailable(kUndo));
        EXPECT_TRUE(app->picture() == original);
        app->mouseMoved({10, 200});
        EXPECT_EQ(platform.viewCursor, CursorShape::Cross);

        app->command(leaving);
        EXPECT_FALSE(app->flags().redEyePick);
        EXPECT_EQ(platform.viewCursor, CursorShape::Arrow);
        EXPECT_EQ(platform.statusTexts[2], " ");
        // A click afterwards corrects nothing.
        click(clientOf(30, 20));
        EXPECT_TRUE(app->picture() == original);
        EXPECT_EQ(app->history().position(), position);
    }
}

TEST_F(RedEyeCommandTest, TheReleaseCorrectsThePupilAndUndoRedoRestoreExactPixels) {
    const geometry::Point pupil = clientOf(30, 20);
    ASSERT_EQ(pixelUnder(pupil).column, 30);
    ASSERT_EQ(pixelUnder(pupil).row, 20);
    const Image expected = correctedAt(pixelUnder(pupil));
    ASSERT_FALSE(expected == original) << "the fixture has no pupil to correct";

    app->command(kRedEyeCorrection);
    const int position = app->history().position();
    // A drag across the pupil is not a click on it.
    app->mousePressed(MouseButton::Left, {pupil.x - 20, pupil.y});
    app->mouseReleased(MouseButton::Left, pupil);
    EXPECT_TRUE(app->picture() == original);
    EXPECT_TRUE(app->flags().redEyePick);
    click(pupil);
    EXPECT_TRUE(app->picture() == expected);
    EXPECT_FALSE(app->flags().redEyePick);
    EXPECT_NE(platform.viewCursor, CursorShape::Cross);
    EXPECT_EQ(app->history().position(), position + 1);
    EXPECT_EQ(app->history().current().code, command_codes::kRedEyeCorrection);
    EXPECT_EQ(platform.menuTexts[kUndo], "Undo (Red Eye Correction)");
    EXPECT_TRUE(app->flags().pictureModified);

    // A second click corrects nothing more: the pick is spent.
    click(pupil);
    EXPECT_TRUE(app->picture() == expected);

    app->command(kUndo);
    EXPECT_TRUE(app->picture() == original);
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == expected);
}

// A click that finds no red says so, records nothing and leaves the pick armed for another try.
TEST_F(RedEyeCommandTest, AClickBesideAnyRedSaysSoAndRecordsNothing) {
    const int position = app->history().position();
    app->command(kRedEyeCorrection);
    click(clientOf(5, 5));
    EXPECT_TRUE(app->picture() == original);
    EXPECT_EQ(app->history().position(), position);
    EXPECT_FALSE(app->flags().pictureModified);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("No red pupil was found"), std::string::npos);
    EXPECT_TRUE(app->flags().redEyePick);
    EXPECT_EQ(platform.statusTexts[2], "Click the centre of a red pupil (Escape leaves)");
    click(clientOf(30, 20));
    EXPECT_EQ(app->history().position(), position + 1);
}

TEST_F(RedEyeCommandTest, AClickOffThePictureCountsAsTheNearestEdgePixel) {
    // A red patch on the bottom edge, clicked below the fitted picture in its columns.
    Image edge = faceWithRedPupil(60, 40);
    for (int y = 36; y < 40; ++y)
        for (int x = 26; x < 34; ++x) {
            std::uint8_t* p = edge.pixel(x, y);
            p[0] = 210;
            p[1] = 30;
            p[2] = 30;
        }
    writePpm(picturePath("edge.ppm"), edge);
    openThroughDialog(picturePath("edge.ppm").string());
    original = app->picture().copy();
    const geometry::Point below{clientOf(30, 40).x, drawn.bottom + 40};
    ASSERT_EQ(pixelUnder(below).row, 40);
    const Image expected = correctedAt(pixelUnder(below));
    ASSERT_FALSE(expected == original);
    app->command(kRedEyeCorrection);
    click(below);
    EXPECT_TRUE(app->picture() == expected);
}

TEST_F(RedEyeCommandTest, AtOriginalSizeTheClickIsTakenOnTheCentredPicture) {
    app->command(kOriginalSize);
    app->layout(800, 600);
    // One window pixel per picture pixel, from where the picture is drawn.
    const geometry::Rect placed = app->paint().drawn;
    ASSERT_EQ(placed.width(), 60);
    const geometry::Point pupil{placed.left + 29, placed.top + 19};
    const geometry::PicturePoint seed = pixelUnder(pupil);
    ASSERT_EQ(seed.column, 30);
    ASSERT_EQ(seed.row, 20);
    const Image expected = correctedAt(seed);
    ASSERT_FALSE(expected == original);

    app->command(kRedEyeCorrection);
    click(pupil);
    EXPECT_TRUE(app->picture() == expected);
    EXPECT_EQ(app->viewMode(), ViewMode::OriginalSize);
}

TEST_F(RedEyeCommandTest, ShortOfMemoryTheClickSaysSoAndLeavesThePicture) {
    // The child runs this test alone from its start, and every block of a megabyte or more
    // gets address space of its own and gives it back when freed: no picture freed earlier is
    // left for the allocations under test to reuse.
    const ShortOfMemoryRun run;
    writePpm(picturePath("large.ppm"), faceWithRedPupil(1200, 800));
    openThroughDialog(picturePath("large.ppm").string());
    const Image before = app->picture().copy();
    app->command(kRedEyeCorrection);
    const auto runShortOfMemory = [&]() -> int {
        // The correction copies the picture (2.9 MB) with a border and a state byte per pixel.
        if (!limitAddressSpaceGrowth(rlim_t{2} << 20)) return 100;
        click({300, 300});
        if (platform.messages.empty() ||
            platform.messages.back().text.find("not enough memory") == std::string::npos)
            return 1;
        if (!(app->picture() == before)) return 2;
        if (app->flags().redEyePick) return 3;
        if (platform.progressOpen) return 4;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::shell::testing
