// JPEG specifics: CMYK as Adobe applications store it (inverted) and as others do, and the
// Exif orientation tag turning the picture upright. Files are made here with libjpeg, so
// the markers are exactly the ones under test.
#include "core/error.h"
#include "read/format_readers.h"
#include "read_support.h"

#include <cstdio>

#include <jpeglib.h>

namespace orvantix::imagelib::readtest {
namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

enum class Ink { rgb, cmykAdobeInverted, cmykPlain };

// Compresses the block pattern at quality 100. CMYK carries grey blocks on the black
// channel alone and colours on C, M and Y alone, so both paths of the conversion count.
std::vector<uint8_t> jpegOfPattern(Ink ink) {
    const Picture pattern = blockPattern(kWidth, kHeight);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = ink == Ink::rgb ? 3 : 4;
    info.in_color_space = ink == Ink::rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (ink == Ink::cmykPlain) info.write_Adobe_marker = FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(kWidth) * 4);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const Rgb c = pattern.at(x, y);
            if (ink == Ink::rgb) {
                row[3 * x] = c.r;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.b;
                continue;
            }
            const bool grey = c.r == c.g && c.g == c.b;
            uint8_t cmyk[4] = {static_cast<uint8_t>(grey ? 0 : 255 - c.r),
                               static_cast<uint8_t>(grey ? 0 : 255 - c.g),
                               static_cast<uint8_t>(grey ? 0 : 255 - c.b),
                               static_cast<uint8_t>(grey ? 255 - c.r : 0)};
            for (int i = 0; i < 4; ++i)
                row[4 * x + i] = ink == Ink::cmykAdobeInverted ? 255 - cmyk[i] : cmyk[i];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

ReadOutcome readBytes(const std::vector<uint8_t>& bytes) {
    TempFolder folder;
    writeBytes(folder / "picture.jpg", bytes);
    return readThroughLibrary(folder / "picture.jpg");
}

TEST(ReadJpeg, CmykBecomesRgbWhetherStoredInvertedOrNot) {
    for (Ink ink : {Ink::cmykAdobeInverted, Ink::cmykPlain}) {
        SCOPED_TRACE(ink == Ink::cmykAdobeInverted ? "Adobe, inverted" : "plain ink amounts");
        const ReadOutcome read = readBytes(jpegOfPattern(ink));
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.type, IFL_TYPE_JPEG);
        EXPECT_LE(blockCentreError(read.picture), 3);
    }
}

// Where the stored picture's top-left and top-right corners appear once upright.
enum Corner { topLeft, topRight, bottomLeft, bottomRight };
struct OrientationCase {
    int orientation;
    Corner storedTopLeft;
    Corner storedTopRight;
};
constexpr OrientationCase kOrientations[] = {
    {1, topLeft, topRight},    {2, topRight, topLeft},       {3, bottomRight, bottomLeft},
    {4, bottomLeft, bottomRight}, {5, topLeft, bottomLeft},  {6, topRight, bottomRight},
    {7, bottomRight, topRight}, {8, bottomLeft, topLeft},
};

Rgb cornerOf(const Picture& picture, Corner corner) {
    const int32_t inset = 8;  // the middle of a corner block, away from JPEG's block edges
    const int32_t x = corner == topLeft || corner == bottomLeft ? inset : picture.width - 1 - inset;
    const int32_t y = corner == topLeft || corner == topRight ? inset : picture.height - 1 - inset;
    return picture.at(x, y);
}

void expectNear(Rgb got, Rgb want) {
    EXPECT_NEAR(got.r, want.r, 3);
    EXPECT_NEAR(got.g, want.g, 3);
    EXPECT_NEAR(got.b, want.b, 3);
}

TEST(ReadJpeg, ExifOrientationTurnsThePictureUpright) {
    const std::vector<uint8_t> plain = jpegOfPattern(Ink::rgb);
    const Picture stored = blockPattern(kWidth, kHeight);
    for (bool bigEndian : {false, true})
        for (const OrientationCase& row : kOrientations) {
            SCOPED_TRACE("orientation " + std::to_string(row.orientation) +
                         (bigEndian ? ", Motorola order" : ", Intel order"));
            const ReadOutcome read = readBytes(withExifOrientation(plain, row.orientation, bigEndian));
            ASSERT_TRUE(read.ok) << read.message;
            const bool turned = row.orientation >= 5;
            EXPECT_EQ(read.picture.width, turned ? kHeight : kWidth);
            EXPECT_EQ(read.picture.height, turned ? kWidth : kHeight);
            expectNear(cornerOf(read.picture, row.storedTopLeft), cornerOf(stored, topLeft));
            expectNear(cornerOf(read.picture, row.storedTopRight), cornerOf(stored, topRight));
        }
}

TEST(ReadJpeg, DamagedOrMissingExifLeavesThePictureAsStored) {
    const std::vector<uint8_t> plain = jpegOfPattern(Ink::rgb);
    std::vector<uint8_t> pointsOutside = withExifOrientation(plain, 6, false);
    pointsOutside[2 + 4 + 6 + 4] = 0xF0;  // first IFD offset far beyond the segment
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"no Exif", plain},
                 {"orientation 9", withExifOrientation(plain, 9, true)},
                 {"IFD outside the segment", pointsOutside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.bytes);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, kWidth);
        EXPECT_LE(blockCentreError(read.picture), 3);
    }
}

// The same decoder settings as libjpeg-turbo's djpeg: identical bytes, on our pattern
// (4:2:0, fancy upsampling) and on a real photograph when one is installed.
TEST(ReadJpeg, DecodesExactlyAsDjpegDoes) {
    TempFolder folder;
    writePpm(folder / "pattern.ppm", blockPattern(kWidth, kHeight));
    ASSERT_TRUE(run("cjpeg -quality 75 " + quoted(folder / "pattern.ppm") + " > " + quoted(folder / "pattern.jpg")));
    std::vector<fs::path> files{folder / "pattern.jpg"};
    const fs::path photo = "/usr/share/backgrounds/mate/abstract/Elephants.jpg";
    if (fs::exists(photo)) files.push_back(photo);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(run("djpeg -ppm " + quoted(file) + " > " + quoted(folder / "djpeg.ppm")));
        const std::vector<uint8_t> ppm = fileBytes(folder / "djpeg.ppm");
        const ReadOutcome read = readThroughLibrary(file);
        ASSERT_TRUE(read.ok) << read.message;
        ASSERT_GE(ppm.size(), read.picture.rgb.size());
        const std::vector<uint8_t> djpegPixels(ppm.end() - static_cast<std::ptrdiff_t>(read.picture.rgb.size()), ppm.end());
        EXPECT_TRUE(djpegPixels == read.picture.rgb);
    }
}

// An APP2 segment of `size` payload bytes (as an ICC profile is stored) after the start-of-image
// marker: the decoder skips it without reading it.
std::vector<uint8_t> withLargeSegment(std::vector<uint8_t> jpeg, std::size_t size) {
    std::vector<uint8_t> segment;
    for (std::size_t left = size; left > 0;) {
        const std::size_t part = std::min<std::size_t>(left, 65533);
        segment.insert(segment.end(), {0xFF, 0xE2, uint8_t((part + 2) >> 8), uint8_t(part + 2)});
        segment.insert(segment.end(), part, 0x5A);
        left -= part;
    }
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// From a file the decoder is fed a block at a time; the result must be the one of decoding the
// whole content in memory, for files of many blocks, skipped segments longer than a block and
// files cut anywhere (a damaged or truncated file fails the same way).
TEST(ReadJpeg, ReadingFromTheFileMatchesReadingFromMemory) {
    TempFolder folder;
    Picture noisy{600, 400, {}};
    uint32_t state = 7;
    for (int i = 0; i < 600 * 400 * 3; ++i) {
        state = state * 1664525u + 1013904223u;
        noisy.rgb.push_back(static_cast<uint8_t>(i / 3 % 600 / 4 + (state >> 25)));
    }
    writePpm(folder / "noisy.ppm", noisy);
    struct Variant {
        const char* name;
        const char* options;
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const Variant& v : {Variant{"baseline", "-quality 95"}, Variant{"progressive", "-quality 95 -progressive"},
                             Variant{"restart markers", "-restart 1 -quality 90"}}) {
        ASSERT_TRUE(run(std::string("cjpeg ") + v.options + " " + quoted(folder / "noisy.ppm") +
                        " > " + quoted(folder / "made.jpg")));
        const std::vector<uint8_t> jpeg = fileBytes(folder / "made.jpg");
        ASSERT_GT(jpeg.size(), 2u * 65536);  // several blocks
        files.emplace_back(v.name, jpeg);
        for (const std::size_t cut : {std::size_t{300}, std::size_t{65536 + 5}, jpeg.size() / 2, jpeg.size() - 2})
            files.emplace_back(std::string(v.name) + " cut at " + std::to_string(cut),
                               std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    files.emplace_back("segment of 150 000 bytes skipped", withLargeSegment(files.front().second, 150000));
    files.emplace_back("Exif orientation 3", withExifOrientation(files.front().second, 3, false));

    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        RgbImage inMemory;
        clearError();
        const bool memoryOk = readJpeg(bytes, inMemory);
        const IflError memoryError = lastErrorCode();
        const ReadOutcome fromFile = readBytes(bytes);
        ASSERT_EQ(fromFile.ok, memoryOk) << fromFile.message;
        EXPECT_EQ(fromFile.error, memoryError);
        if (!memoryOk) continue;
        ASSERT_EQ(fromFile.picture.width, inMemory.width);
        ASSERT_EQ(fromFile.picture.height, inMemory.height);
        EXPECT_TRUE(std::equal(fromFile.picture.rgb.begin(), fromFile.picture.rgb.end(), inMemory.pixels.get()));
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
