// One pixel budget for every reader: a quarter of the memory in RGB pixels unless
// ORVANTIX_PIXEL_LIMIT or IFL_SetMaxPixels says otherwise, checked before anything is
// allocated, with a message naming the size and the limit. Interlaced PNG with alpha is read
// without a second copy of the picture, and a GIF's empty logical screen is not a picture.
#include "address_space.h"
#include "core/pixel_budget.h"
#include "read_support.h"

#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

using readtest::Picture;
using readtest::readThroughLibrary;
using readtest::TempFolder;
using test::addressSpaceInUse;
namespace fs = std::filesystem;

constexpr uint64_t kGiB = uint64_t{1} << 30;

TEST(PixelBudget, IsAQuarterOfTheMemoryInRgbPixelsUnlessTheEnvironmentSaysOtherwise) {
    const struct {
        const char* environment;
        uint64_t memory;
        int64_t pixels;
    } cases[] = {
        {nullptr, 4 * kGiB, 357913941},  // 4 GiB / 4 / 3
        {nullptr, 1 * kGiB, 89478485},
        {nullptr, 64 * kGiB, kLargestPixelLimit},  // width x height x 3 stays a 32-bit count
        {nullptr, 0, kLargestPixelLimit},          // memory unknown
        {"5000000", 4 * kGiB, 5000000},
        {"5000000", 0, 5000000},
        {"1", 4 * kGiB, 1},
        {"99999999999", 4 * kGiB, kLargestPixelLimit},
        // Not a positive number of pixels: ignored.
        {"0", 4 * kGiB, 357913941},
        {"-5", 4 * kGiB, 357913941},
        {"12k", 4 * kGiB, 357913941},
        {"", 4 * kGiB, 357913941},
        {"123456789012345678901234567890", 4 * kGiB, 357913941},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment != nullptr ? c.environment : "(unset)") + ", " +
                     std::to_string(c.memory) + " bytes");
        EXPECT_EQ(pixelBudget(c.environment, c.memory), c.pixels);
    }
    EXPECT_GT(usableMemoryBytes(), 0u);
}

TEST(PixelBudget, TheEnvironmentVariableSetsTheLimitOfAFreshProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder;
    readtest::writePpm(folder / "small.ppm", readtest::blockPattern(37, 23));
    // The child process starts afresh, so the budget is worked out after the variable is set.
    EXPECT_EXIT(
        {
            setenv("ORVANTIX_PIXEL_LIMIT", "800", 1);
            const readtest::ReadOutcome read = readThroughLibrary(folder / "small.ppm");
            std::fprintf(stderr, "%s\n", read.message.c_str());
            std::_Exit(read.error);
        },
        ::testing::ExitedWithCode(IFL_ERROR_TOO_LARGE),
        "the picture is 37 x 23 pixels, too large: at most 800 pixels can be opened "
        "\\(ORVANTIX_PIXEL_LIMIT\\)");
    EXPECT_EXIT(
        {
            setenv("ORVANTIX_PIXEL_LIMIT", "851", 1);
            std::_Exit(readThroughLibrary(folder / "small.ppm").error);
        },
        ::testing::ExitedWithCode(IFL_OK), "");
}

// Writes `picture` through the library as `type`; grey and bilevel types get its grey levels.
bool writeType(const fs::path& path, int type, const Picture& p) {
    IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
    if (dest == nullptr) return false;
    const int w = p.width;
    const int h = p.height;
    std::vector<uint8_t> grey(std::size_t(w) * h);
    IFL_ImageToGrayScale8Bit(p.rgb.data(), w, h, 3, w * 3, grey.data(), w, 0);
    std::vector<uint8_t> palette(768);
    std::vector<uint8_t> indices(std::size_t(w) * h);
    int written = IFL_ERROR;
    switch (type) {
    case IFL_TYPE_BMP: written = IFL_WriteBMP(dest, p.rgb.data(), w, h, 24, w * 3, nullptr, 0, 0, 0); break;
    case IFL_TYPE_GIF:
        IFL_QuantizeRGBTo8Bit(p.rgb.data(), w, h, w * 3, indices.data(), w, 256, palette.data(), 0, 20, 0);
        written = IFL_WriteGIF(dest, indices.data(), w, h, w, 0, -1, 8, palette.data(), 0);
        break;
    case IFL_TYPE_JPEG: written = IFL_WriteJPG(dest, p.rgb.data(), w, h, 24, w * 3, 90, 0, 0); break;
    case IFL_TYPE_PNG: written = IFL_WritePNG(dest, p.rgb.data(), w, h, w * 3, 8, nullptr, 0, 2, 0, 0, 0); break;
    case IFL_TYPE_PCX: written = IFL_WritePCX(dest, p.rgb.data(), w, h, 24, w * 3, nullptr, 0, 0); break;
    case IFL_TYPE_TIFF: written = IFL_WriteTIFF(dest, p.rgb.data(), w, h, 24, w * 3, nullptr, 1, 0, 0); break;
    case IFL_TYPE_PSD: written = IFL_WritePSD(dest, p.rgb.data(), w, h, 24, w * 3, nullptr, 0); break;
    case IFL_TYPE_TGA: written = IFL_WriteTGA(dest, p.rgb.data(), w, h, 24, w * 3, nullptr, 0, 0); break;
    case IFL_TYPE_PPM: written = IFL_WritePNM(dest, p.rgb.data(), w, h, 24, w * 3, 255, 0); break;
    case IFL_TYPE_PGM: written = IFL_WritePNM(dest, grey.data(), w, h, 8, w, 255, 0); break;
    case IFL_TYPE_PBM: written = IFL_WritePNM(dest, grey.data(), w, h, 1, w, 255, 0); break;
    case IFL_TYPE_WBMP: written = IFL_WriteWBMP(dest, grey.data(), w, h, w, 0); break;
    case IFL_TYPE_EMF: written = IFL_WriteRGBToMetafile(dest, p.rgb.data(), w, h, w * 3, 1, 0); break;
    case IFL_TYPE_WMF: written = IFL_WriteRGBToMetafile(dest, p.rgb.data(), w, h, w * 3, 0, 0); break;
    default: break;
    }
    return IFL_CloseDest(dest) == 0 && written == 0;
}

// Puts the default back however the test ends.
struct PixelLimit {
    explicit PixelLimit(int64_t pixels) { IFL_SetMaxPixels(pixels); }
    ~PixelLimit() { IFL_SetMaxPixels(0); }
};

TEST(PixelBudget, EveryReaderChecksTheLimitWithTheSizeInItsMessage) {
    const TempFolder folder;
    const Picture picture = readtest::blockPattern(200, 100);
    const int types[] = {IFL_TYPE_BMP, IFL_TYPE_GIF, IFL_TYPE_JPEG, IFL_TYPE_PNG,
                         IFL_TYPE_PCX, IFL_TYPE_TIFF, IFL_TYPE_PSD, IFL_TYPE_TGA,
                         IFL_TYPE_PPM, IFL_TYPE_PGM, IFL_TYPE_PBM, IFL_TYPE_WBMP,
                         IFL_TYPE_EMF, IFL_TYPE_WMF};
    for (int type : types) {
        SCOPED_TRACE(type);
        const fs::path path = folder / ("picture." + std::to_string(type));
        ASSERT_TRUE(writeType(path, type, picture));
        {
            const PixelLimit limit(19999);
            const readtest::ReadOutcome refused = readThroughLibrary(path);
            EXPECT_FALSE(refused.ok);
            EXPECT_EQ(refused.error, IFL_ERROR_TOO_LARGE) << refused.message;
            EXPECT_NE(refused.message.find("the picture is 200 x 100 pixels, too large: at most "
                                           "19999 pixels can be opened (ORVANTIX_PIXEL_LIMIT)"),
                      std::string::npos)
                << refused.message;
        }
        const PixelLimit limit(20000);
        const readtest::ReadOutcome read = readThroughLibrary(path);
        EXPECT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, 200);
    }
}

// ---- PNG --------------------------------------------------------------------------------

struct PngPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Colour and opacity both change from pixel to pixel and no two passes look alike.
PngPixels translucent(int32_t width, int32_t height) {
    PngPixels p{width, height, std::vector<uint8_t>(std::size_t(width) * height * 4)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* q = &p.rgba[(std::size_t(y) * width + x) * 4];
            q[0] = uint8_t(x * 13 + y * 3);
            q[1] = uint8_t(y * 17 + x);
            q[2] = uint8_t((x ^ y) * 29);
            q[3] = uint8_t((x * 7 + y * 11) % 256);
        }
    return p;
}

void writeRgbaPng(const fs::path& path, const PngPixels& p, bool interlaced,
                  int compressionLevel = 1) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows(p.height);
    for (int32_t y = 0; y < p.height; ++y)
        rows[y] = const_cast<png_bytep>(&p.rgba[std::size_t(y) * p.width * 4]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST(PixelBudget, InterlacedPngWithAlphaPutsEveryPassInPlace) {
    const TempFolder folder;
    // Narrow and short pictures leave some of the seven passes empty.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 9}, std::pair{9, 2},
                                        std::pair{5, 5}, std::pair{37, 23}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const PngPixels pixels = translucent(width, height);
        writeRgbaPng(folder / "adam7.png", pixels, true);
        writeRgbaPng(folder / "plain.png", pixels, false);
        const readtest::ReadOutcome interlaced = readThroughLibrary(folder / "adam7.png");
        const readtest::ReadOutcome plain = readThroughLibrary(folder / "plain.png");
        ASSERT_TRUE(interlaced.ok) << interlaced.message;
        ASSERT_TRUE(plain.ok) << plain.message;
        std::vector<uint8_t> overWhite(std::size_t(width) * height * 3);
        for (std::size_t i = 0; i < overWhite.size() / 3; ++i)
            for (int c = 0; c < 3; ++c) {
                const unsigned value = pixels.rgba[4 * i + c];
                const unsigned alpha = pixels.rgba[4 * i + 3];
                overWhite[3 * i + c] = uint8_t((value * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        EXPECT_TRUE(interlaced.picture.rgb == overWhite);
        EXPECT_TRUE(plain.picture.rgb == overWhite);
    }
}

TEST(PixelBudget, InterlacedPngWithAlphaNeedsNoMoreThanThePictureAndARow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder;
    constexpr int32_t kWidth = 3000;
    constexpr int32_t kHeight = 2000;
    constexpr rlim_t kRgbBytes = rlim_t{kWidth} * kHeight * 3;  // 18 MB
    writeRgbaPng(folder / "large.png", translucent(kWidth, kHeight), true);
    // Room for the picture and 16 MB besides (the file, a row, a thread's stack): the whole
    // picture with alpha (24 MB) on top of it does not fit.
    const auto readUnderTightMemory = [&] {
        const rlim_t bound = addressSpaceInUse() + kRgbBytes + (rlim_t{16} << 20);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
        // Straight through the entry points: the test keeps no copy of its own.
        const std::string path = (folder / "large.png").string();
        IflSource* source = IFL_OpenFileSource(path.c_str(), 1000);
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = source != nullptr ? IFL_ReadImage(source, &width, &height, 0, 0) : nullptr;
        char message[512] = "";
        const int error = IFL_GetLastError(message, sizeof message);
        std::fprintf(stderr, "%s\n", message);
        std::_Exit(pixels != nullptr && width == kWidth ? 0 : error);
    };
    EXPECT_EXIT(readUnderTightMemory(), ::testing::ExitedWithCode(0), "");
}

TEST(PixelBudget, APngDeclaringMoreThanItsDataCouldHoldIsRefusedBeforeAllocating) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder;
    // One colour throughout, at zlib's best: about as small as deflate makes a picture.
    const PngPixels flat{3000, 3000, std::vector<uint8_t>(std::size_t{3000} * 3000 * 4, 0)};
    writeRgbaPng(folder / "flat.png", flat, false, 9);
    const readtest::ReadOutcome read = readThroughLibrary(folder / "flat.png");
    EXPECT_TRUE(read.ok) << read.message;

    // The same file declaring 20000 x 20000 pixels (1.2 GB to read into) and cut to its
    // first 50 KB.
    std::vector<uint8_t> bytes = readtest::fileBytes(folder / "flat.png");
    std::vector<uint8_t> bomb(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 50000));
    for (int i = 0; i < 2; ++i) {  // width and height in IHDR, then its CRC
        bomb[16 + 4 * i] = 0;
        bomb[17 + 4 * i] = 0;
        bomb[18 + 4 * i] = 0x4E;
        bomb[19 + 4 * i] = 0x20;
    }
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &bomb[12], 17));
    for (int i = 0; i < 4; ++i) bomb[29 + i] = uint8_t(crc >> (24 - 8 * i));
    readtest::writeBytes(folder / "bomb.png", bomb);
    const auto readWithLittleRoom = [&] {
        const rlim_t bound = addressSpaceInUse() + (rlim_t{64} << 20);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
        const readtest::ReadOutcome refused = readThroughLibrary(folder / "bomb.png");
        std::fprintf(stderr, "%s\n", refused.message.c_str());
        std::_Exit(refused.error);
    };
    EXPECT_EXIT(readWithLittleRoom(), ::testing::ExitedWithCode(IFL_ERROR_CORRUPT),
                "the PNG file is truncated: its 20000 x 20000 picture needs at least "
                "1550387 bytes of compressed data");
}

// ---- GIF --------------------------------------------------------------------------------

// A GIF of one frame of `frameWidth` x `frameHeight` pixels, colour index 1 (red) on a
// palette of black and red, placed at (left, top) on a screen of screenWidth x screenHeight.
void writeGifOnScreen(const fs::path& path, int32_t frameWidth, int32_t frameHeight,
                      int32_t left, int32_t top, int32_t screenWidth, int32_t screenHeight) {
    std::vector<uint8_t> indices(std::size_t(frameWidth) * frameHeight, 1);
    const uint8_t palette[6] = {0, 0, 0, 255, 0, 0};
    IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    ASSERT_EQ(IFL_WriteGIF(dest, indices.data(), frameWidth, frameHeight, frameWidth, 0, -1, 1,
                           palette, 0),
              0);
    ASSERT_EQ(IFL_CloseDest(dest), 0);
    // The writer puts the frame at the origin of a screen its own size: header and screen
    // (13 bytes), two palette entries, then the image descriptor.
    std::vector<uint8_t> bytes = readtest::fileBytes(path);
    constexpr std::size_t kDescriptor = 13 + 6;
    ASSERT_EQ(bytes[kDescriptor], ',');
    const auto put16 = [&](std::size_t at, int32_t value) {
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
    };
    put16(6, screenWidth);
    put16(8, screenHeight);
    put16(kDescriptor + 1, left);
    put16(kDescriptor + 3, top);
    readtest::writeBytes(path, bytes);
}

TEST(PixelBudget, AGifFrameDeclaringMoreThanItsDataCouldHoldIsRefusedBeforeAllocating) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder;
    // A flat frame is about as small as LZW makes one, and still reads.
    writeGifOnScreen(folder / "flat.gif", 3000, 3000, 0, 0, 3000, 3000);
    EXPECT_TRUE(readThroughLibrary(folder / "flat.gif").ok);

    // One pixel's data under a descriptor declaring 20000 x 20000 (1.2 GB to read into).
    writeGifOnScreen(folder / "bomb.gif", 1, 1, 0, 0, 20000, 20000);
    std::vector<uint8_t> bytes = readtest::fileBytes(folder / "bomb.gif");
    for (std::size_t at : {std::size_t{19 + 5}, std::size_t{19 + 7}}) {
        bytes[at] = 0x20;
        bytes[at + 1] = 0x4E;
    }
    readtest::writeBytes(folder / "bomb.gif", bytes);
    const auto readWithLittleRoom = [&] {
        const rlim_t bound = addressSpaceInUse() + (rlim_t{64} << 20);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
        const readtest::ReadOutcome refused = readThroughLibrary(folder / "bomb.gif");
        std::fprintf(stderr, "%s\n", refused.message.c_str());
        std::_Exit(refused.error);
    };
    EXPECT_EXIT(readWithLittleRoom(), ::testing::ExitedWithCode(IFL_ERROR_CORRUPT),
                "the GIF file is truncated: its 20000 x 20000 frame needs at least 24415 bytes "
                "of image data");
}

TEST(PixelBudget, AGifScreenThatIsMostlyEmptyMarginIsDropped) {
    const TempFolder folder;
    const struct {
        const char* name;
        int32_t frameWidth, frameHeight, left, top, screenWidth, screenHeight;
        int32_t width, height;  // the picture read
        int32_t frameX, frameY;  // where the frame's top-left pixel lands in it
    } cases[] = {
        {"35 bytes declaring a 20000 x 20000 screen", 1, 1, 0, 0, 20000, 20000, 1, 1, 0, 0},
        {"a small frame far out on a huge screen", 10, 10, 9000, 9000, 12000, 12000, 10, 10, 0, 0},
        {"a frame filling a quarter of a large screen", 2100, 2100, 2100, 2100, 4200, 4200,
         4200, 4200, 2100, 2100},
        {"a small frame on an ordinary screen", 10, 10, 5, 7, 2000, 1000, 2000, 1000, 5, 7},
        {"a screen declared smaller than its frame", 30, 20, 4, 3, 10, 10, 34, 23, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "screen.gif";
        writeGifOnScreen(path, c.frameWidth, c.frameHeight, c.left, c.top, c.screenWidth,
                         c.screenHeight);
        const readtest::ReadOutcome read = readThroughLibrary(path);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, c.width);
        EXPECT_EQ(read.picture.height, c.height);
        const readtest::Rgb corner = read.picture.at(c.frameX, c.frameY);
        EXPECT_EQ(corner.r, 255);
        EXPECT_EQ(corner.g, 0);
        if (c.frameX > 0) {
            const readtest::Rgb margin = read.picture.at(c.frameX - 1, c.frameY);
            EXPECT_EQ(margin.g, 255);  // uncovered screen is white
        }
    }
}

}  // namespace
}  // namespace orvantix::imagelib
