// Resize, crop and quarter turns.
#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Packed RGB with no row padding: pixel (x, y) starts at byte (y * width + x) * 3, and every
// helper and library call below is given a stride of width * 3.
struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> rgb;

    // No bounds check; for example, pixel (9, 19) of a 200-wide picture starts at byte (19 * 200 +
    // 9) * 3 = 11427.
    uint8_t* at(int32_t x, int32_t y) { return &rgb[(std::size_t(y) * width + x) * 3]; }
    const uint8_t* at(int32_t x, int32_t y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// Tests pass a marker value such as 0x5A, 0xEE or 0xC3 so that any byte the library never writes
// stands out in a comparison.
Picture blank(int32_t width, int32_t height, uint8_t value = 0) {
    return {width, height, std::vector<uint8_t>(std::size_t(width) * height * 3, value)};
}

// Every pixel different, and the three channels tell x and y apart.
Picture numbered(int32_t width, int32_t height) {
    // Channel 0 is x and channel 1 is y, each taken modulo 256, so these two alone make pixels
    // unique while both sides stay under 256; channel 2 mixes them so a swap of x and y also
    // shows.
    Picture picture = blank(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            picture.at(x, y)[0] = uint8_t(x);
            picture.at(x, y)[1] = uint8_t(y);
            picture.at(x, y)[2] = uint8_t(x * 7 + y * 3);
        }
    return picture;
}

// The target is prefilled with 0x5A and returned even when the call fails, since EXPECT does not
// stop the test, so a failed resize shows up as marker bytes in the comparison that follows.
Picture resized(const Picture& source, int32_t width, int32_t height, int method) {
    Picture target = blank(width, height, 0x5A);
    EXPECT_EQ(IFL_ResizeImage(source.rgb.data(), source.width, source.height, source.width * 3,
                              target.rgb.data(), width, height, width * 3, 3, method, 0),
              0);
    return target;
}

// Every resize property that holds for both methods is looped over this list.
const int kMethods[] = {IFL_RESIZE_BETTER, IFL_RESIZE_FAST};

TEST(Resize, TheSameSizeCopies) {
    const Picture source = numbered(31, 17);
    for (int method : kMethods) {
        SCOPED_TRACE(method);
        // At equal size neither method may filter or round: the result must be byte for byte the
        // source.
        EXPECT_EQ(resized(source, 31, 17, method).rgb, source.rgb);
    }
}

TEST(Resize, AConstantPictureStaysConstant) {
    const Picture grey = blank(57, 41, 173);
    // Shrinking, enlarging and mixed cases down to 1 x 1; any filter whose weights do not sum to
    // one, or that rounds unevenly, moves 173 off by at least one step.
    const int32_t sizes[][2] = {{1, 1}, {19, 13}, {57, 20}, {30, 41}, {200, 150}, {113, 7}};
    for (int method : kMethods)
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(method) + ": " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
            EXPECT_EQ(resized(grey, size[0], size[1], method).rgb, blank(size[0], size[1], 173).rgb);
        }
}

TEST(Resize, FastHalvingAveragesEachTwoByTwoBlock) {
    Picture source = blank(8, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                source.at(x, y)[c] = uint8_t(10 * (x / 2) + 40 * (y / 2) + c + ((x + y) % 2) * 2);
    const Picture half = resized(source, 4, 3, IFL_RESIZE_FAST);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(half.at(x, y)[c], 10 * x + 40 * y + c + 1) << x << ", " << y;
}

TEST(Resize, HalvingFinePixelStripesGivesEvenGreyNotAliases) {
    // One-pixel black and white stripes carry no detail a half-size picture can show: a
    // filter whose support does not widen with the reduction returns stripes or a flat
    // black or white.
    Picture stripes = blank(64, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            std::memset(stripes.at(x, y), x % 2 == 0 ? 255 : 0, 3);
    struct Case {
        int method;
        int32_t width, height;
        int tolerance;  // an area average over 3.05 stripes can only reach 1/3 or 2/3 white
    };
    // 64 to 32 is an exact halving; 64 to 21 is a ratio of about 3.05, so each output pixel covers
    // an uneven share of stripes, hence the wider tolerances.
    const Case cases[] = {{IFL_RESIZE_BETTER, 32, 32, 2}, {IFL_RESIZE_BETTER, 21, 40, 12},
                          {IFL_RESIZE_FAST, 32, 32, 1}, {IFL_RESIZE_FAST, 21, 40, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + ": " + std::to_string(c.width) + " wide");
        const Picture small = resized(stripes, c.width, c.height, c.method);
        for (int32_t y = 0; y < small.height; ++y)
            for (int32_t x = 2; x < small.width - 2; ++x)
                ASSERT_NEAR(small.at(x, y)[0], 128, c.tolerance) << "at " << x << ", " << y;
    }
}

TEST(Resize, EnlargingARampKeepsItRisingAndInRange) {
    Picture ramp = blank(8, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 8; ++x)
            std::memset(ramp.at(x, y), 20 + 30 * x, 3);
    for (int method : kMethods) {
        SCOPED_TRACE(method);
        const Picture large = resized(ramp, 40, 9, method);
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 1; x < 40; ++x)
                ASSERT_GE(large.at(x, y)[0], large.at(x - 1, y)[0]) << x << ", " << y;
        // The ends may stray at most 5 beyond the source range of 20 to 230.
        EXPECT_GE(large.at(0, 4)[0], 15);
        EXPECT_LE(large.at(39, 4)[0], 235);
    }
}

TEST(Resize, KeepsOrientationAndHonoursRowPadding) {
    // A bright top-left corner must stay top-left; rows are padded on both sides.
    Picture source = blank(40, 30, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            source.at(x, y)[0] = 250;
    // 125 and 67 bytes: 5 and 7 bytes of padding past the 120 and 60 bytes of pixels.
    const int sourceRow = 40 * 3 + 5, targetRow = 20 * 3 + 7;
    std::vector<uint8_t> padded(std::size_t(sourceRow) * 30);
    for (int32_t y = 0; y < 30; ++y)
        std::memcpy(&padded[std::size_t(y) * sourceRow], source.at(0, y), 120);
    for (int method : kMethods) {
        SCOPED_TRACE(method);
        // Filled with 0xC3 so the padding check below can tell whether the resize wrote past byte
        // 60 of any row.
        std::vector<uint8_t> target(std::size_t(targetRow) * 15, 0xC3);
        ASSERT_EQ(IFL_ResizeImage(padded.data(), 40, 30, sourceRow, target.data(), 20, 15,
                                  targetRow, 3, method, 0),
                  0);
        // The bright 10 x 10 corner becomes a 5 x 5 corner at half size, so the red byte of output
        // pixel (0, 0) stays high.
        EXPECT_GT(target[0], 240);                                         // top-left red
        // Red byte of pixel (19, 14), at offset 14 * 67 + 57.
        EXPECT_LT(target[std::size_t(14) * targetRow + 19 * 3], 20);       // bottom-right
        EXPECT_LT(target[19 * 3], 20);                                     // top-right
        for (int32_t y = 0; y < 15; ++y)
            for (int b = 60; b < targetRow; ++b)
                ASSERT_EQ(target[std::size_t(y) * targetRow + b], 0xC3) << "padding written";
        // The padded strides must change nothing: each row's 60 pixel bytes must equal a packed
        // resize of the same source.
        const Picture packed = resized(source, 20, 15, method);
        for (int32_t y = 0; y < 15; ++y)
            EXPECT_EQ(std::memcmp(&target[std::size_t(y) * targetRow], packed.at(0, y), 60), 0);
    }
}

// IflRect's fields are given in the order left, top, right, bottom.
IflRect rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return IflRect{left, top, right, bottom};
}

TEST(Crop, CopiesTheRectangleWithRightAndBottomExclusive) {
    const Picture source = numbered(200, 100);
    struct Case {
        const char* name;
        IflRect rect;
    };
    const Case cases[] = {
        {"selection 10,20 to 109,69", rect(9, 19, 109, 69)},
        {"whole picture", rect(0, 0, 200, 100)},
        {"bottom-right pixel", rect(199, 99, 200, 100)},
        {"top row", rect(0, 0, 200, 1)},
        {"left column", rect(0, 0, 1, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Right and bottom are exclusive, so rect(9, 19, 109, 69) yields 100 x 50 pixels.
        const int32_t width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
        Picture target = blank(width, height, 0xEE);
        // Source stride 600 is 200 * 3; the target rows are packed.
        ASSERT_EQ(IFL_CropImage(source.rgb.data(), 200, 100, 600, target.rgb.data(), width * 3,
                                &c.rect, 3),
                  0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(std::memcmp(target.at(x, y), source.at(c.rect.left + x, c.rect.top + y), 3), 0);
    }
}

TEST(Crop, RefusesRectanglesThatAreEmptyOrReachOutside) {
    const Picture source = numbered(20, 10);
    std::vector<uint8_t> target(20 * 10 * 3);
    // Negative left or top, right past 20, bottom past 10, zero width, zero height, right before
    // left, and a start at the width itself.
    const IflRect bad[] = {rect(-1, 0, 5, 5), rect(0, -1, 5, 5), rect(0, 0, 21, 5),
                           rect(0, 0, 5, 11),  rect(5, 5, 5, 8),  rect(5, 5, 8, 5),
                           rect(8, 2, 4, 6),   rect(20, 0, 21, 1)};
    for (const IflRect& r : bad) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
        EXPECT_EQ(IFL_CropImage(source.rgb.data(), 20, 10, 60, target.data(), 60, &r, 3), IFL_ERROR);
        char reason[256];
        // IFL_GetLastError returns the code of the last failure and fills the reason text, which
        // must name the crop rectangle.
        EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), IFL_ERROR_ARGUMENT);
        EXPECT_NE(std::string(reason).find("crop rectangle"), std::string::npos) << reason;
    }
    const IflRect fine = rect(0, 0, 10, 5);
    // A 10-pixel rectangle needs 30 bytes per destination row; 29 must be refused.
    EXPECT_EQ(IFL_CropImage(source.rgb.data(), 20, 10, 60, target.data(), 29, &fine, 3), IFL_ERROR)
        << "destination rows shorter than the rectangle";
    // A null rectangle is refused as well.
    EXPECT_EQ(IFL_CropImage(source.rgb.data(), 20, 10, 60, target.data(), 30, nullptr, 3), IFL_ERROR);
}

// The turn is done in the same buffer, which is reinterpreted with swapped sides afterwards; the
// trailing 9 is a flags value, and a value of 0 is refused in the bad-argument test.
Picture turned(Picture picture, int turn) {
    EXPECT_EQ(IFL_QuickRotateImageInPlace(picture.rgb.data(), picture.width, picture.height,
                                          turn, 3, 9),
              0);
    std::swap(picture.width, picture.height);
    return picture;
}

TEST(QuarterTurn, TurnsANonSquarePictureEachWay) {
    // 3 x 2:  a b c        clockwise:  d a     counter-clockwise:  c f
    //         d e f                    e b                         b e
    //                                  f c                         a d
    Picture source = blank(3, 2);
    // All three bytes of pixel i hold the letter 'a' + i, so one byte per pixel spells the layout.
    for (int i = 0; i < 6; ++i)
        std::memset(&source.rgb[std::size_t(i) * 3], 'a' + i, 3);
    struct Case {
        int turn;
        const char* expected;
    };
    for (const Case& c : {Case{IFL_TURN_CLOCKWISE, "daebfc"}, Case{IFL_TURN_COUNTERCLOCKWISE, "cfbead"}}) {
        SCOPED_TRACE(c.turn);
        const Picture result = turned(source, c.turn);
        ASSERT_EQ(result.width, 2);
        std::string letters;
        // Reading the first byte of each pixel in row order gives the rows of the 2 x 3 result,
        // such as "da", "eb", "fc" for clockwise.
        for (int i = 0; i < 6; ++i)
            letters += char(result.rgb[std::size_t(i) * 3]);
        EXPECT_EQ(letters, c.expected);
    }
}

TEST(QuarterTurn, FourTurnsOrOneEachWayGiveThePictureBack) {
    // Larger than one tile of the blocked copy, with ragged edges.
    const Picture source = numbered(131, 70);
    for (int turn : {IFL_TURN_CLOCKWISE, IFL_TURN_COUNTERCLOCKWISE}) {
        SCOPED_TRACE(turn);
        Picture picture = source;
        for (int i = 0; i < 4; ++i)
            picture = turned(picture, turn);
        EXPECT_EQ(picture.rgb, source.rgb);
        EXPECT_EQ(picture.width, 131);
    }
    // One turn each way must also cancel out.
    EXPECT_EQ(turned(turned(source, IFL_TURN_CLOCKWISE), IFL_TURN_COUNTERCLOCKWISE).rgb, source.rgb);
    const Picture once = turned(source, IFL_TURN_CLOCKWISE);
    // After a clockwise turn the picture is 70 wide, so the source's top-left pixel lands at (69,
    // 0).
    EXPECT_EQ(std::memcmp(once.at(69, 0), source.at(0, 0), 3), 0) << "top-left goes top-right";
}

TEST(Geometry, BadArgumentsAreRefusedWithAReason) {
    Picture p = numbered(16, 8);
    std::vector<uint8_t> out(16 * 8 * 3);
    struct BadCall {
        const char* name;
        std::function<int()> call;
        int error;
    };
    // Each call must fail with IFL_ERROR, and IFL_GetLastError must then report the specific code
    // listed here along with a non-empty reason.
    const BadCall calls[] = {
        {"resize method 5", [&] { return IFL_ResizeImage(p.rgb.data(), 16, 8, 48, out.data(), 8, 4, 24, 3, 5, 0); }, IFL_ERROR_ARGUMENT},
        {"resize of 4 bytes per pixel", [&] { return IFL_ResizeImage(p.rgb.data(), 16, 8, 48, out.data(), 8, 4, 24, 4, 17, 0); }, IFL_ERROR_ARGUMENT},
        {"resize without source", [&] { return IFL_ResizeImage(nullptr, 16, 8, 48, out.data(), 8, 4, 24, 3, 17, 0); }, IFL_ERROR_ARGUMENT},
        {"resize into short rows", [&] { return IFL_ResizeImage(p.rgb.data(), 16, 8, 48, out.data(), 8, 4, 23, 3, 18, 0); }, IFL_ERROR_ARGUMENT},
        {"resize to no pixels", [&] { return IFL_ResizeImage(p.rgb.data(), 16, 8, 48, out.data(), 0, 4, 24, 3, 18, 0); }, IFL_ERROR_TOO_LARGE},
        {"crop of 0 bytes per pixel", [&] { IflRect r{0, 0, 2, 2}; return IFL_CropImage(p.rgb.data(), 16, 8, 48, out.data(), 6, &r, 0); }, IFL_ERROR_ARGUMENT},
        {"turn code 1", [&] { return IFL_QuickRotateImageInPlace(p.rgb.data(), 16, 8, 1, 3, 9); }, IFL_ERROR_ARGUMENT},
        {"turn with flags 0", [&] { return IFL_QuickRotateImageInPlace(p.rgb.data(), 16, 8, 0, 3, 0); }, IFL_ERROR_ARGUMENT},
        {"turn of no pixels", [&] { return IFL_QuickRotateImageInPlace(nullptr, 16, 8, 0, 3, 9); }, IFL_ERROR_ARGUMENT},
        {"turn of a negative width", [&] { return IFL_QuickRotateImageInPlace(p.rgb.data(), -16, 8, 0, 3, 9); }, IFL_ERROR_TOO_LARGE},
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.name);
        EXPECT_EQ(bad.call(), IFL_ERROR);
        char reason[256];
        EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), bad.error);
        EXPECT_GT(std::strlen(reason), 0u);
    }
    // None of the refused turns may have touched p's pixels.
    EXPECT_EQ(p.rgb, numbered(16, 8).rgb) << "a refused turn leaves the picture alone";
}

}  // namespace
