/*
 * Tests PictureBuffers, which keeps a working picture, a separate copy of the loaded original, and
 * a stash that holds the edited picture while the original is shown for comparison. The fixture
 * loads a 4×3 picture and then replaces the working picture with a 2×2 one, so the original and
 * the edit differ in both size and bytes. The tests call showOriginal and showEdited in pairs, out
 * of order and repeatedly. They also check that revert, resetToFreshlyLoaded,
 * releaseWorkingAndStash and a new loadPicture leave the stash, its recorded size and the shown
 * flag consistent.
 */
#include "document/picture_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvantix {
namespace {

/// A picture whose every byte depends on its position and on `seed`, so pictures of one size
/// made with different seeds differ everywhere.
Image patterned(std::int32_t width, std::int32_t height, std::uint8_t seed) {
    Image image = Image::allocate(width, height);
    // Bytes wrap modulo 256, so two seeds that differ modulo 256 give different values at every
    // index: byte 0 is 1 for seed 1 and 99 for seed 99.
    for (std::size_t i = 0; i < image.byteCount(); ++i)
        image.data()[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return image;
}

class PictureBuffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The original stays 4×3 with seed 1, while the working picture becomes the 2×2, seed-99
        // edit.
        buffers.loadPicture(patterned(4, 3, 1));
        // An edit of the kind a crop makes: other size, other bytes.
        buffers.replaceWorking(patterned(2, 2, 99));
        // A copy taken before any comparison, so tests can check that the stash and the restored
        // working picture hold exactly these bytes.
        edited = buffers.working().copy();
    }

    PictureBuffers buffers;
    // Default-constructed flags that revert and resetToFreshlyLoaded write into.
    InterfaceFlags flags;
    Image edited;
};

TEST(PictureBuffersLoad, KeepsAnIndependentOriginal) {
    PictureBuffers buffers;
    buffers.loadPicture(patterned(5, 2, 3));
    EXPECT_EQ(buffers.working(), patterned(5, 2, 3));
    EXPECT_EQ(buffers.original(), patterned(5, 2, 3));
    // Equal bytes at different addresses: the original is its own buffer, which the flipped byte
    // below proves.
    EXPECT_NE(buffers.working().data(), buffers.original().data());
    // After a load, the recorded stash size is the loaded picture's size, 5×2.
    EXPECT_EQ(buffers.stashWidth(), 5);
    EXPECT_EQ(buffers.stashHeight(), 2);
    EXPECT_FALSE(buffers.originalShown());

    buffers.working().data()[0] ^= 0xFF;
    EXPECT_EQ(buffers.original(), patterned(5, 2, 3));
}

TEST(PictureBuffersLoad, OnePixelPictureIsThreeBytes) {
    PictureBuffers buffers;
    buffers.loadPicture(patterned(1, 1, 0));
    // Three bytes per pixel, so 1×1 gives 3.
    EXPECT_EQ(buffers.working().byteCount(), 3u);
    EXPECT_EQ(buffers.original().byteCount(), 3u);
    buffers.showOriginal();
    // showOriginal moves the 1×1 working picture into the stash whole.
    EXPECT_EQ(buffers.stash().byteCount(), 3u);
}

TEST_F(PictureBuffersTest, ViewOriginalShowsTheOriginalAtItsOwnSize) {
    // The working picture takes the original's 4×3 size and bytes, and the stash takes the 2×2
    // edit along with its size.
    buffers.showOriginal();
    EXPECT_TRUE(buffers.originalShown());
    EXPECT_EQ(buffers.working(), buffers.original());
    EXPECT_EQ(buffers.working().width(), 4);
    EXPECT_EQ(buffers.working().height(), 3);
    EXPECT_EQ(buffers.stash(), edited);
    EXPECT_EQ(buffers.stashWidth(), 2);
    EXPECT_EQ(buffers.stashHeight(), 2);

    // Coming back moves the stash into the working picture and leaves the stash empty.
    buffers.showEdited();
    EXPECT_EQ(buffers.working(), edited);
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_FALSE(buffers.originalShown());
}

TEST_F(PictureBuffersTest, ViewOriginalTwiceKeepsTheEditedPicture) {
    buffers.showOriginal();
    // The second call must not stash the original that is now working, or the edit would be lost.
    buffers.showOriginal();
    EXPECT_EQ(buffers.stash(), edited);
    buffers.showEdited();
    EXPECT_EQ(buffers.working(), edited);
}

TEST_F(PictureBuffersTest, BringingBackWithoutTheOriginalShownChangesNothing) {
    // With nothing stashed and the original not shown, the working picture must stay the edit.
    buffers.showEdited();
    EXPECT_EQ(buffers.working(), edited);
}

TEST_F(PictureBuffersTest, RevertGivesTheOriginalByteForByte) {
    buffers.showOriginal();
    // Revert makes the working picture a fresh copy of the original at its 4×3 size and drops the
    // stashed edit.
    buffers.revert(flags);
    EXPECT_EQ(buffers.working(), buffers.original());
    EXPECT_NE(buffers.working().data(), buffers.original().data());
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_FALSE(buffers.originalShown());
    EXPECT_EQ(buffers.stashWidth(), 4);
    EXPECT_EQ(buffers.stashHeight(), 3);
    // A later comparison finds no edited picture to bring back.
    buffers.showEdited();
    EXPECT_EQ(buffers.working(), buffers.original());
}

TEST_F(PictureBuffersTest, ResetSetsTheFlagsOfAFreshlyLoadedPicture) {
    // Each flag starts opposite to its expected value, and the stash size starts wrong, so the
    // reset has to write all of them; the size then comes from the 2×2 working picture.
    flags.toolsEnabled = false;
    flags.compareEnabled = true;
    buffers.setStashSize(640, 480);
    buffers.resetToFreshlyLoaded(flags);
    EXPECT_TRUE(flags.toolsEnabled);
    EXPECT_FALSE(flags.compareEnabled);
    EXPECT_EQ(buffers.stashWidth(), 2);
    EXPECT_EQ(buffers.stashHeight(), 2);
}

TEST_F(PictureBuffersTest, ReleasingTheWorkingPictureEndsTheComparison) {
    buffers.showOriginal();
    // Both the working picture and the stash are freed and the comparison ends, while the original
    // survives.
    buffers.releaseWorkingAndStash();
    EXPECT_TRUE(buffers.working().empty());
    EXPECT_EQ(buffers.working().width(), 0);
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_FALSE(buffers.originalShown());
    EXPECT_FALSE(buffers.original().empty());
}

TEST(PictureBuffersEmpty, ViewOriginalWithoutAWorkingPictureStashesNothing) {
    PictureBuffers buffers;
    InterfaceFlags flags;
    buffers.loadPicture(patterned(3, 3, 5));
    buffers.releaseWorkingAndStash();
    // With an empty working picture, showing the original stashes nothing and records a width of
    // 0.
    buffers.showOriginal();
    EXPECT_EQ(buffers.working(), buffers.original());
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_EQ(buffers.stashWidth(), 0);
    // Coming back finds an empty stash: the document is empty again rather than broken.
    buffers.showEdited();
    EXPECT_TRUE(buffers.working().empty());
    EXPECT_FALSE(buffers.originalShown());
}

TEST(PictureBuffersLoad, LoadingWhileTheOriginalIsShownStartsAfresh) {
    PictureBuffers buffers;
    buffers.loadPicture(patterned(3, 3, 5));
    buffers.replaceWorking(patterned(3, 3, 6));
    buffers.showOriginal();
    // A load during a comparison must drop the stash and clear the shown flag before it takes the
    // new original.
    buffers.loadPicture(patterned(2, 5, 7));
    EXPECT_FALSE(buffers.originalShown());
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_EQ(buffers.original(), patterned(2, 5, 7));
}

}  // namespace
}  // namespace orvantix
