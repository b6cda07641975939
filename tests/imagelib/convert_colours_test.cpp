// Colour reduction, grey levels, black and white, the row flip and the packed DIB.
#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A packed RGB picture: three bytes a pixel, with rows of exactly width × 3 bytes and no padding,
// which is why the tests pass width * 3 as the row length.
struct Rgb {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

// A smooth photo-like picture with far more than 256 colours.
Rgb gradient(int32_t width, int32_t height) {
    Rgb picture{width, height, std::vector<uint8_t>(std::size_t(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &picture.pixels[(std::size_t(y) * width + x) * 3];
            // Needs a width and height of at least 2, since each ramp divides by one less than the
            // size.
            p[0] = uint8_t(x * 255 / (width - 1));
            p[1] = uint8_t(y * 255 / (height - 1));
            // Blue swings by up to 100 around 128, so it stays within 28 to 228 and fits a byte.
            p[2] = uint8_t(128 + 100 * std::sin(x * 0.1) * std::cos(y * 0.07));
        }
    return picture;
}

// Squared RGB distance, at most 3 × 255², well within int.
int squaredDistance(const uint8_t* a, const uint8_t* b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

double psnr(const Rgb& picture, const std::vector<uint8_t>& indices, const std::vector<uint8_t>& palette) {
    double error = 0.0;
    for (std::size_t i = 0; i < indices.size(); ++i)
        error += squaredDistance(&picture.pixels[3 * i], &palette[3 * indices[i]]);
    // The error is divided by the number of bytes, not pixels, so mse is a per-channel mean.
    const double mse = error / double(picture.pixels.size());
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(Quantize, AFewColoursAreKeptExactly) {
    const uint8_t colours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}, {250, 251, 252}};
    Rgb picture{7, 5, std::vector<uint8_t>(7 * 5 * 3)};
    // Stepping by 3 modulo 5 visits all five colours, because 3 and 5 share no factor: i = 0 to 4
    // picks 0, 3, 1, 4, 2.
    for (std::size_t i = 0; i < 35; ++i)
        std::memcpy(&picture.pixels[3 * i], colours[(i * 3) % 5], 3);
    // The palette starts filled with 77, so the later check proves that unused entries are written
    // as 0 and not left alone.
    std::vector<uint8_t> indices(35), palette(768, 77);
    // The call returns the number of colours used, 5 here, with up to 256 allowed.
    ASSERT_EQ(IFL_QuantizeRGBTo8Bit(picture.pixels.data(), 7, 5, 21, indices.data(), 7, 256,
                                    palette.data(), 0, 20, 0),
              5);
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_EQ(std::memcmp(&palette[3 * indices[i]], &picture.pixels[3 * i], 3), 0) << i;
    for (std::size_t i = 5 * 3; i < palette.size(); ++i)
        ASSERT_EQ(palette[i], 0) << "unused entries are black";
}

TEST(Quantize, EveryPixelTakesItsNearestPaletteColour) {
    const Rgb picture = gradient(96, 80);
    // For each limit, every index must lie below the count returned and point at an entry no
    // farther from the pixel than any other used entry.
    for (int maxColours : {256, 16, 2}) {
        SCOPED_TRACE(maxColours);
        std::vector<uint8_t> indices(96 * 80), palette(768);
        const int used = IFL_QuantizeRGBTo8Bit(picture.pixels.data(), 96, 80, 96 * 3,
                                               indices.data(), 96, maxColours, palette.data(), 0,
                                               20, 0);
        ASSERT_GT(used, 1);
        ASSERT_LE(used, maxColours);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            ASSERT_LT(indices[i], used);
            const int chosen = squaredDistance(&picture.pixels[3 * i], &palette[3 * indices[i]]);
            for (int k = 0; k < used; ++k)
                ASSERT_LE(chosen, squaredDistance(&picture.pixels[3 * i], &palette[3 * k]))
                    << "pixel " << i << " is closer to entry " << k;
        }
    }
}

TEST(Quantize, ASmoothPictureKeepsItsLooks) {
    // 256 colours for a smooth gradient through all three channels. For scale, on this
    // picture: a uniform 6x7x6 cube gives 25.1 dB, GraphicsMagick's and ImageMagick's
    // undithered -colors 256 give 30.4 and 30.5 dB.
    const Rgb picture = gradient(160, 120);
    std::vector<uint8_t> indices(160 * 120), palette(768);
    ASSERT_EQ(IFL_QuantizeRGBTo8Bit(picture.pixels.data(), 160, 120, 160 * 3, indices.data(), 160,
                                    256, palette.data(), 0, 20, 0),
              256);
    EXPECT_GT(psnr(picture, indices, palette), 31.0);
}

TEST(Quantize, DitheringKeepsTheAverageBrightness) {
    // A horizontal grey ramp in two colours: without dithering each half goes flat; with
    // error diffusion every column keeps its mean.
    Rgb picture{64, 64, std::vector<uint8_t>(64 * 64 * 3)};
    // The ramp runs from 32 at x = 0 to 221 at x = 63 in steps of 3, equal on all three channels.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            std::memset(&picture.pixels[(std::size_t(y) * 64 + x) * 3], 32 + x * 3, 3);
    std::vector<uint8_t> indices(64 * 64), palette(768);
    // The argument after the palette is 1 here, the only difference from the undithered calls, and
    // at most two colours are allowed.
    const int used = IFL_QuantizeRGBTo8Bit(picture.pixels.data(), 64, 64, 64 * 3, indices.data(),
                                           64, 2, palette.data(), 1, 20, 0);
    ASSERT_EQ(used, 2);
    // Only the first channel of each of the two entries is taken as its level.
    const int darkest = std::min(palette[0], palette[3]), brightest = std::max(palette[0], palette[3]);
    // Bands of eight columns, away from the levels the two colours cannot reach (their error
    // spills into the neighbouring columns).
    int checked = 0;
    for (int32_t band = 0; band < 64; band += 8) {
        // got averages each column over its 64 rows and then sums over the band's eight columns,
        // so got / 8 and wanted / 8 are both band means.
        double wanted = 0.0, got = 0.0;
        for (int32_t x = band; x < band + 8; ++x) {
            wanted += 32 + x * 3;
            for (int32_t y = 0; y < 64; ++y)
                got += palette[3 * indices[std::size_t(y) * 64 + x]] / 64.0;
        }
        // Bands whose mean lies within 24 of either level are skipped. The band from x = 0 has a
        // mean of 42.5, so it is skipped whenever the darker level is above 18.5.
        if (wanted / 8 < darkest + 24 || wanted / 8 > brightest - 24)
            continue;
        EXPECT_NEAR(got / 8, wanted / 8, 6.0) << "columns from " << band;
        ++checked;
    }
    // At least two bands must survive the skip, so the test cannot pass by checking nothing.
    EXPECT_GE(checked, 2);
}

TEST(Quantize, RowPaddingIsRespectedOnBothSides) {
    const Rgb packed = gradient(20, 10);
    // Each padded source row is 64 bytes: 60 of pixels and 4 of 0xEE that must not affect the
    // result.
    std::vector<uint8_t> padded(10 * 64, 0xEE);
    for (int32_t y = 0; y < 10; ++y)
        std::memcpy(&padded[std::size_t(y) * 64], &packed.pixels[std::size_t(y) * 60], 60);
    // The 24-byte index rows hold 20 pixels and are prefilled with 0xAB, so any write into their
    // padding shows.
    std::vector<uint8_t> expected(200), indices(10 * 24, 0xAB), palette(768), palette2(768);
    ASSERT_GT(IFL_QuantizeRGBTo8Bit(packed.pixels.data(), 20, 10, 60, expected.data(), 20, 64,
                                    palette.data(), 0, 20, 0), 0);
    ASSERT_GT(IFL_QuantizeRGBTo8Bit(padded.data(), 20, 10, 64, indices.data(), 24, 64,
                                    palette2.data(), 0, 20, 0), 0);
    // Identical palettes show that the source padding played no part in choosing colours.
    EXPECT_EQ(palette, palette2);
    for (int32_t y = 0; y < 10; ++y) {
        EXPECT_EQ(std::memcmp(&indices[std::size_t(y) * 24], &expected[std::size_t(y) * 20], 20), 0);
        for (int32_t x = 20; x < 24; ++x)
            EXPECT_EQ(indices[std::size_t(y) * 24 + x], 0xAB) << "padding is not written";
    }
}

// The expected values are 0.299 R + 0.587 G + 0.114 B rounded to the nearest integer, as the
// trailing figures show.
TEST(Grey, Rec601LumaRounded) {
    struct Case {
        uint8_t rgb[3];
        uint8_t grey;
    };
    const Case cases[] = {
        {{255, 0, 0}, 76},   // 76.245
        {{0, 255, 0}, 150},  // 149.685
        {{0, 0, 255}, 29},   // 29.07
        {{255, 255, 255}, 255},
        {{0, 0, 0}, 0},
        {{10, 20, 30}, 18},  // 18.15
        {{0, 1, 0}, 1},      // 0.587 rounds up
        {{1, 0, 0}, 0},      // 0.299 rounds down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rgb[0]) + "," + std::to_string(c.rgb[1]) + "," + std::to_string(c.rgb[2]));
        uint8_t grey = 0;
        // One pixel, 3 bytes a pixel, a 3-byte source row and a 1-byte destination row. The call
        // returns 0 on success.
        ASSERT_EQ(IFL_ImageToGrayScale8Bit(c.rgb, 1, 1, 3, 3, &grey, 1, 0), 0);
        EXPECT_EQ(grey, c.grey);
    }
}

// The output has one byte per pixel, 0 or 255. A grey equal to the threshold stays black, so
// threshold 255 makes everything black and threshold 0 leaves only 0 black.
TEST(BlackAndWhite, GreyAboveTheThresholdIsWhite) {
    const uint8_t grey[6] = {0, 1, 126, 127, 128, 255};
    struct Case {
        int threshold;
        uint8_t expected[6];
    };
    const Case cases[] = {
        {127, {0, 0, 0, 0, 255, 255}},
        {0, {0, 255, 255, 255, 255, 255}},
        {255, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        uint8_t bits[8];
        // Prefilling with 0x55 lets the last byte of each 4-byte row show that it was left
        // unwritten.
        std::memset(bits, 0x55, sizeof bits);
        // Two rows of three, written into rows of four bytes.
        ASSERT_EQ(IFL_GrayscaleTo1Bit(grey, 3, 2, 3, bits, 4, 0, c.threshold, 0), 0);
        const uint8_t got[6] = {bits[0], bits[1], bits[2], bits[4], bits[5], bits[6]};
        EXPECT_EQ(std::memcmp(got, c.expected, 6), 0);
        EXPECT_EQ(bits[3], 0x55);
        EXPECT_EQ(bits[7], 0x55);
    }
}

TEST(Flip, RowsSwapEndToEnd) {
    // Heights 1, 2 and 5 cover a single row, an even swap, and an odd count whose middle row stays
    // in place.
    for (int32_t height : {1, 2, 5}) {
        SCOPED_TRACE(height);
        std::vector<uint8_t> rows;
        for (int32_t y = 0; y < height; ++y)
            for (int b = 0; b < 7; ++b)
                rows.push_back(uint8_t(y * 10 + b));
        // The arguments are the buffer, the row length in bytes and the row count, and the flip
        // happens in place.
        ASSERT_EQ(IFL_VerticalFlipImage(rows.data(), 7, height), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int b = 0; b < 7; ++b)
                EXPECT_EQ(rows[std::size_t(y) * 7 + b], (height - 1 - y) * 10 + b);
    }
}

TEST(PackedDib, HeaderThenBgrRowsBottomUpPaddedToFourBytes) {
    // 2 x 2: row 0 red, blue; row 1 green, white. Rows of 6 bytes pad to 8.
    const uint8_t pixels[] = {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255};
    std::size_t size = 0;
    // The library allocates the returned buffer, which is released with IFL_FreeBuffer. size
    // receives the total, a 40-byte header plus the padded rows.
    uint8_t* dib = IFL_RGBToDIB(pixels, 2, 2, 6, &size, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(size, 40u + 2 * 8);
    // Reads a little-endian 32-bit header field at the given byte offset.
    auto u32 = [&](int at) { return uint32_t(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24); };
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u32(4), 2u);
    EXPECT_EQ(u32(8), 2u) << "positive height: bottom-up";
    // Offsets 12 and 14 hold 16-bit fields: one plane and 24 bits a pixel. Offset 20 holds the
    // pixel data size, 2 rows × 8 bytes.
    EXPECT_EQ(dib[12] | dib[13] << 8, 1);
    EXPECT_EQ(dib[14] | dib[15] << 8, 24);
    EXPECT_EQ(u32(16), 0u) << "BI_RGB";
    EXPECT_EQ(u32(20), 16u);
    // Each pixel is stored blue, green, red, so red becomes 0, 0, 255 and blue becomes 255, 0, 0.
    // Green and white read the same either way, and each row ends in two zero bytes.
    const uint8_t rows[] = {0, 255, 0, 255, 255, 255, 0, 0,   // bottom: green, white
                            0, 0, 255, 255, 0, 0, 0, 0};      // top: red, blue
    EXPECT_EQ(std::memcmp(dib + 40, rows, sizeof rows), 0);
    IFL_FreeBuffer(dib);
}

// Each call must return IFL_ERROR, set the error code named in its row and leave a non-empty
// message.
TEST(Conversions, BadArgumentsAreRefusedWithAReason) {
    const Rgb picture = gradient(8, 8);
    const uint8_t* p = picture.pixels.data();
    std::vector<uint8_t> out(64), palette(768), rgbOut(8 * 8 * 3);
    struct BadCall {
        const char* name;
        std::function<long()> call;
        int error;
    };
    // A zero width is reported as IFL_ERROR_TOO_LARGE, not IFL_ERROR_ARGUMENT. Rows are refused
    // when shorter than width times bytes per pixel, such as 23 against 8 × 3, 20 against 24, and
    // index rows of 7 against a width of 8.
    const BadCall calls[] = {
        {"quantise without pixels", [&] { return long(IFL_QuantizeRGBTo8Bit(nullptr, 8, 8, 24, out.data(), 8, 256, palette.data(), 0, 20, 0)); }, IFL_ERROR_ARGUMENT},
        {"quantise without palette", [&] { return long(IFL_QuantizeRGBTo8Bit(p, 8, 8, 24, out.data(), 8, 256, nullptr, 0, 20, 0)); }, IFL_ERROR_ARGUMENT},
        {"quantise to 300 colours", [&] { return long(IFL_QuantizeRGBTo8Bit(p, 8, 8, 24, out.data(), 8, 300, palette.data(), 0, 20, 0)); }, IFL_ERROR_ARGUMENT},
        {"quantise with short index rows", [&] { return long(IFL_QuantizeRGBTo8Bit(p, 8, 8, 24, out.data(), 7, 256, palette.data(), 0, 20, 0)); }, IFL_ERROR_ARGUMENT},
        {"quantise quality 0", [&] { return long(IFL_QuantizeRGBTo8Bit(p, 8, 8, 24, out.data(), 8, 256, palette.data(), 0, 0, 0)); }, IFL_ERROR_ARGUMENT},
        {"grey of 5 bytes per pixel", [&] { return long(IFL_ImageToGrayScale8Bit(p, 8, 8, 5, 40, out.data(), 8, 0)); }, IFL_ERROR_ARGUMENT},
        {"grey with short rows", [&] { return long(IFL_ImageToGrayScale8Bit(p, 8, 8, 3, 23, out.data(), 8, 0)); }, IFL_ERROR_ARGUMENT},
        {"grey of no pixels", [&] { return long(IFL_ImageToGrayScale8Bit(p, 0, 8, 3, 24, out.data(), 8, 0)); }, IFL_ERROR_TOO_LARGE},
        {"1 bit with dithering", [&] { return long(IFL_GrayscaleTo1Bit(out.data(), 8, 8, 8, out.data(), 8, 1, 127, 0)); }, IFL_ERROR_ARGUMENT},
        {"1 bit with threshold 256", [&] { return long(IFL_GrayscaleTo1Bit(out.data(), 8, 8, 8, out.data(), 8, 0, 256, 0)); }, IFL_ERROR_ARGUMENT},
        {"flip without pixels", [&] { return long(IFL_VerticalFlipImage(nullptr, 24, 8)); }, IFL_ERROR_ARGUMENT},
        {"flip of no rows", [&] { return long(IFL_VerticalFlipImage(rgbOut.data(), 24, 0)); }, IFL_ERROR_ARGUMENT},
        {"DIB with short rows", [&] { return IFL_RGBToDIB(p, 8, 8, 20, nullptr, 0) == nullptr ? long(IFL_ERROR) : 0L; }, IFL_ERROR_ARGUMENT},
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.name);
        // IFL_RGBToDIB returns a pointer, so its lambda turns a null result into IFL_ERROR to fit
        // this same check.
        EXPECT_EQ(bad.call(), IFL_ERROR);
        char reason[256];
        EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), bad.error);
        EXPECT_GT(std::strlen(reason), 0u);
    }
}

}  // namespace
