// Crop cuts the picture to the committed selection inside the common command frame.
#include "support/application_fixture.h"
#include "geometry/picture_transform.h"

#include <cstring>

namespace orvantix::shell::testing {
namespace {

using namespace command;

class SelectionCropTest : public ApplicationTest {
protected:
    void openPicture(int width, int height) {
        openThroughDialog(addPicture("p.ppm", width, height));
        ASSERT_EQ(app->picture().width(), width);
    }
    void drag(geometry::Point from, geometry::Point to) {
        app->mousePressed(MouseButton::Left, from);
        app->mouseMoved(to);
        app->mouseReleased(MouseButton::Left, to);
    }
};

// 200 x 100 at original size is centred: window pixel (left + c - 1, top + r - 1) of where it
// is drawn shows column c, row r.
TEST_F(SelectionCropTest, CropCutsThePictureToTheCommittedRectangle) {
    openPicture(200, 100);
    app->command(kOriginalSize);
    app->layout(800, 600);
    const geometry::Rect drawn = app->paint().drawn;
    drag({drawn.left + 9, drawn.top + 19}, {drawn.left + 108, drawn.top + 68});
    const InclusiveRect rect = app->selection().committed();
    ASSERT_EQ(drawn.width(), 200);
    ASSERT_EQ(rect.x1, 10);
    ASSERT_EQ(rect.y1, 20);
    ASSERT_EQ(rect.x2, 109);
    ASSERT_EQ(rect.y2, 69);
    const IflRect record = cropRectangle(rect, 200, 100);
    EXPECT_EQ(record.left, 9);
    EXPECT_EQ(record.top, 19);
    EXPECT_EQ(record.right, 109);
    EXPECT_EQ(record.bottom, 69);

    const Image before = app->picture().copy();
    app->command(kCrop);
    const Image& cropped = app->picture();
    ASSERT_EQ(cropped.width(), 100);
    ASSERT_EQ(cropped.height(), 50);
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 9)
            ASSERT_EQ(std::memcmp(cropped.pixel(x, y), before.pixel(x + 9, y + 19), 3), 0)
                << x << "," << y;

    EXPECT_EQ(platform.menuTexts[kUndo], "Undo (Crop)");
    EXPECT_EQ(app->history().current().code, command_codes::kCrop);
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_NE(platform.statusTexts[1].find("100x50"), std::string::npos);
    EXPECT_EQ(platform.statusTexts[2], " ");
    // The selection is gone, and Crop with it.
    EXPECT_FALSE(app->flags().selectionExists);
    EXPECT_FALSE(menuEnabled(kCrop));
    EXPECT_TRUE(platform.overlay.empty());
    // The scroll bars follow the smaller picture.
    EXPECT_EQ(platform.scrollBars[Orientation::Horizontal].maximum, 0);
}

TEST_F(SelectionCropTest, UndoAndRedoAfterCropRestoreExactPixels) {
    openPicture(1200, 900);
    app->command(kSelect);
    const Image before = app->picture().copy();
    app->command(kCrop);
    ASSERT_EQ(app->picture().width(), 400);
    ASSERT_EQ(app->picture().height(), 300);
    const Image cropped = app->picture().copy();

    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == cropped);
    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
}

// The frame's copy of the picture (68 MB) fits in the room left; the cropped picture, almost as
// large, does not, so the crop itself runs short. Both are larger than a thread's malloc arena
// (64 MB), where a request the limit refuses could otherwise still be met, and every picture
// buffer is a mapping of its own; all of it runs in the child process.
TEST_F(SelectionCropTest, CropThatCannotGetItsMemoryLeavesPictureAndHistory) {
    const auto runShortOfMemory = [&]() -> int {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        openPicture(4800, 4700);
        drag({0, 31}, {800, 580});
        if (!menuEnabled(kCrop)) return 101;
        const Image before = app->picture().copy();
        const std::string statusBefore = platform.statusTexts[1];
        if (!limitAddressSpaceGrowth(rlim_t{100} << 20)) return 100;
        app->command(kCrop);
        if (platform.messages.empty() ||
            platform.messages.back().text.find("not enough memory") == std::string::npos)
            return 1;
        if (!(app->picture() == before)) return 2;
        if (app->history().position() != 1 || platform.menuTexts[kUndo] == "Undo (Crop)") return 3;
        if (app->flags().pictureModified || platform.statusTexts[1] != statusBefore) return 4;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::shell::testing
