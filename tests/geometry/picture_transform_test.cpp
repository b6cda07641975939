/*
 * Checks crop, quarter-turn and resize on real pictures, using the image library loaded from the
 * build's binary directory. Each test picture stores its own coordinates in its pixels. After a
 * transform, a test reads where a pixel came from instead of comparing against stored images. The
 * fixture loads the library before each test, and its ASSERT stops the test if loading fails. The
 * transforms are expected to return an empty string on success and a message on refusal.
 */
#include "geometry/picture_transform.h"

#include <gtest/gtest.h>

namespace orvantix {
namespace {

// Every pixel tells where it came from: red = column, green = row, blue = a fixed tag.
Image coordinatePicture(std::int32_t width, std::int32_t height) {
    Image picture = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // The cast wraps values above 255, so the coordinate check holds only for pictures
            // under 256 pixels on each axis, as every picture here is.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    return picture;
}

class PictureTransform : public ::testing::Test {
protected:
    void SetUp() override {
        // The message callback given to load is ignored.
        ASSERT_TRUE(m_loader.load(ORVANTIX_BIN_DIR, [](const std::string&, const std::string&) {}));
    }
    const ImageLibrary& library() const { return m_loader.library(); }
    ImageLibraryLoader m_loader;
};

TEST_F(PictureTransform, CropTakesTheInclusiveRectangleAndClampsItToThePicture) {
    struct Case {
        const char* name;
        InclusiveRect rect;
        IflRect record;
    };
    // Inclusive one-based corners become a zero-based left and top with an exclusive right and
    // bottom, so 10..109 becomes 9..109. Corners out of range are clamped and swapped corners are
    // put in order.
    const Case cases[] = {
        {"inside", {10, 20, 109, 69}, {9, 19, 109, 69}},
        {"whole picture", {1, 1, 200, 100}, {0, 0, 200, 100}},
        {"one pixel", {200, 100, 200, 100}, {199, 99, 200, 100}},
        {"reaching out", {-5, 0, 250, 120}, {0, 0, 200, 100}},
        {"corners swapped", {109, 69, 10, 20}, {9, 19, 109, 69}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IflRect record = cropRectangle(c.rect, 200, 100);
        EXPECT_EQ(record.left, c.record.left);
        EXPECT_EQ(record.top, c.record.top);
        EXPECT_EQ(record.right, c.record.right);
        EXPECT_EQ(record.bottom, c.record.bottom);
    }

    Image picture = coordinatePicture(200, 100);
    // The 100 x 50 result confirms that both corners stay inside the crop.
    ASSERT_EQ(cropPicture(library(), picture, {10, 20, 109, 69}), "");
    EXPECT_EQ(picture.width(), 100);
    EXPECT_EQ(picture.height(), 50);
    // The first pixel is the old column 10, row 20 (zero-based 9, 19); the last is 109, 69.
    EXPECT_EQ(picture.pixel(0, 0)[0], 9);
    EXPECT_EQ(picture.pixel(0, 0)[1], 19);
    // The last pixel holds zero-based 108 and 68, the old one-based column 109 and row 69.
    EXPECT_EQ(picture.pixel(99, 49)[0], 108);
    EXPECT_EQ(picture.pixel(99, 49)[1], 68);
}

TEST_F(PictureTransform, QuarterTurnsGoTheRightWayAndUndoEachOther) {
    const Image original = coordinatePicture(5, 3);
    Image left = original.copy();
    ASSERT_EQ(rotatePicture(library(), left, TurnDirection::Left), "");
    EXPECT_EQ(left.width(), 3);
    EXPECT_EQ(left.height(), 5);
    // Turned counter-clockwise, the top-right pixel comes to the top-left.
    EXPECT_EQ(left.pixel(0, 0)[0], 4);
    EXPECT_EQ(left.pixel(0, 0)[1], 0);

    Image right = original.copy();
    ASSERT_EQ(rotatePicture(library(), right, TurnDirection::Right), "");
    // Turned clockwise, the bottom-left pixel comes to the top-left.
    EXPECT_EQ(right.pixel(0, 0)[0], 0);
    EXPECT_EQ(right.pixel(0, 0)[1], 2);

    // Turning the left-turned copy back to the right must restore the original pixel for pixel.
    // Four left turns must do the same.
    ASSERT_EQ(rotatePicture(library(), left, TurnDirection::Right), "");
    EXPECT_TRUE(left == original);
    Image four = original.copy();
    for (int turn = 0; turn < 4; ++turn) ASSERT_EQ(rotatePicture(library(), four, TurnDirection::Left), "");
    EXPECT_TRUE(four == original);
}

TEST_F(PictureTransform, ResizeToTheSameSizeChangesNothingAndAnEmptyTargetIsRefused) {
    const Image original = coordinatePicture(40, 30);
    Image same = original.copy();
    // A resize to the same size with the better method must leave every pixel as it was.
    EXPECT_EQ(resizePicture(library(), same, 40, 30, IFL_RESIZE_BETTER), "");
    EXPECT_TRUE(same == original);

    Image smaller = original.copy();
    EXPECT_EQ(resizePicture(library(), smaller, 20, 15, IFL_RESIZE_FAST), "");
    EXPECT_EQ(smaller.width(), 20);
    EXPECT_EQ(smaller.height(), 15);

    Image refused = original.copy();
    // A zero width is refused with a message, and the picture is left untouched.
    EXPECT_NE(resizePicture(library(), refused, 0, 15, IFL_RESIZE_BETTER).find("has no pixels"), std::string::npos);
    EXPECT_TRUE(refused == original);
}

}  // namespace
}  // namespace orvantix
