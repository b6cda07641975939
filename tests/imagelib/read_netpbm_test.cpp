// PBM, PGM and PPM: what the reader decides itself for raw 8-bit files (strict header,
// comments, whole raster present, sizes checked before allocating, bit order and padding of
// bilevel rows), what libnetpbm decides for the rest, and agreement with MagickCore's decoding
// of real files written by the netpbm tools.
#include "read/format_readers.h"
#include "read_support.h"

#include <orvantix/ifl.h>

namespace orvantix::imagelib::readtest {
namespace {

// Header text followed by raw raster bytes, with nothing added between them.
std::vector<uint8_t> bytesOf(const std::string& header, const std::vector<uint8_t>& raster = {}) {
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), raster.begin(), raster.end());
    return bytes;
}

// Appends two bytes past the raster, which the reader must ignore.
std::vector<uint8_t> withTrailer(std::vector<uint8_t> raster) {
    raster.insert(raster.end(), {9, 9});
    return raster;
}

ReadOutcome readBytes(const std::vector<uint8_t>& bytes) {
    TempFolder folder;
    writeBytes(folder / "picture", bytes);
    return readThroughLibrary(folder / "picture");
}

TEST(ReadNetpbm, HeadersAndRastersAreDecidedStrictly) {
    // 3 x 2 pixels at 3 bytes each make 18 bytes.
    const std::vector<uint8_t> sixPixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Expected values scale as round(v * 255 / maxval): with maxval 15, 1 gives 17, 7 gives 119
    // and 8 gives 136. A 16-bit 0x8000 is 32768 * 255 / 65535 = 127.5, which rounds to 128.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int error;                  // IFL_OK when the file decodes
        Picture expected;           // when it decodes
        const char* messagePart;    // when it fails
    } cases[] = {
        {"P6 with comments between every field",
         bytesOf("P6 # by hand\n#whole line\r3# w\n2 #h\n255\n", sixPixels), IFL_OK, {3, 2, sixPixels}, ""},
        {"P6 bytes after the raster are ignored", bytesOf("P6 3 2 255\n", withTrailer(sixPixels)),
         IFL_OK, {3, 2, sixPixels}, ""},
        {"P6 raster one byte short", bytesOf("P6 3 2 255\n", {sixPixels.begin(), sixPixels.end() - 1}),
         IFL_ERROR_CORRUPT, {}, "17 of 18 bytes"},
        {"P6 header only", bytesOf("P6 3 2 255\n"), IFL_ERROR_CORRUPT, {}, "0 of 18 bytes"},
        {"P5 grey goes to all three channels", bytesOf("P5 2 1 255\n", {0, 200}), IFL_OK,
         {2, 1, {0, 0, 0, 200, 200, 200}}, ""},
        {"P5 raster short", bytesOf("P5 4 4 255\n", {1, 2, 3}), IFL_ERROR_CORRUPT, {}, "3 of 16 bytes"},
        // Width 10: two bytes a row, the last six bits of each row are padding. 1 is black.
        {"P4 width not a multiple of 8", bytesOf("P4\n10 2\n", {0xA0, 0xFF, 0x00, 0x40}), IFL_OK,
         {10, 2, [] {
              std::vector<uint8_t> rgb(10 * 2 * 3, 255);
              // Bits are read most significant first. 0xA0 blacks out pixels 0 and 2; 0xFF blacks
              // out 8 and 9, and its remaining six bits are padding. In row 1, 0x40 blacks out
              // pixel 9, index 10 + 9 = 19.
              for (int black : {0, 2, 8, 9, 19}) rgb[black * 3] = rgb[black * 3 + 1] = rgb[black * 3 + 2] = 0;
              return rgb;
          }()}, ""},
        {"P4 raster short of its padded rows", bytesOf("P4 10 2\n", {0xA0, 0xFF, 0x00}), IFL_ERROR_CORRUPT, {},
         "3 of 4 bytes"},
        {"P6 maxval 0", bytesOf("P6 1 1 0\n", {0, 0, 0}), IFL_ERROR_CORRUPT, {}, ""},
        {"P6 maxval 65536", bytesOf("P6 1 1 65536\n", {0, 0, 0, 0, 0, 0}), IFL_ERROR_CORRUPT, {}, ""},
        // Other maxvals scale as round(v * 255 / maxval).
        {"P6 maxval 15", bytesOf("P6 2 1 15\n", {0, 1, 7, 8, 14, 15}), IFL_OK, {2, 1, {0, 17, 119, 136, 238, 255}}, ""},
        {"P5 16-bit", bytesOf("P5 3 1 65535\n", {0, 0, 0x80, 0x00, 0xFF, 0xFF}), IFL_OK,
         {3, 1, {0, 0, 0, 128, 128, 128, 255, 255, 255}}, ""},
        {"P3 plain short of samples", bytesOf("P3 2 1 255\n1 2 3 4\n"), IFL_ERROR_CORRUPT, {}, ""},
        {"P1 plain", bytesOf("P1 3 1\n1 0 1\n"), IFL_OK, {3, 1, {0, 0, 0, 255, 255, 255, 0, 0, 0}}, ""},
        {"P6 1e14 wide in a tiny header", bytesOf("P6 100000000000000 1 255\n", {1, 2, 3}), IFL_ERROR_TOO_LARGE,
         {}, "too large"},
        {"P4 2^31 square behind a comment", bytesOf("P4 #\n2147483648 2147483648\n", {0xFF}), IFL_ERROR_TOO_LARGE,
         {}, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.bytes);
        // The error code is compared for every case, including the ones expected to decode.
        EXPECT_EQ(read.error, c.error) << read.message;
        if (c.error == IFL_OK) {
            ASSERT_TRUE(read.ok);
            EXPECT_EQ(read.picture.width, c.expected.width);
            EXPECT_EQ(read.picture.height, c.expected.height);
            EXPECT_EQ(read.picture.rgb, c.expected.rgb);
        } else {
            EXPECT_FALSE(read.ok);
            // An empty messagePart matches any message, so those cases check only the error code.
            EXPECT_NE(read.message.find(c.messagePart), std::string::npos) << read.message;
        }
    }
}

TEST(ReadNetpbm, RealFilesGiveMagickCoresPixels) {
    TempFolder folder;
    // Runs a shell command with the temporary folder as its working directory and returns whether
    // it succeeded.
    const auto inFolder = [&](const std::string& command) {
        return run("cd " + quoted(folder.path()) + " && " + command);
    };
    // 37 x 23: bilevel rows end mid-byte.
    writePpm(folder / "colour.ppm", blockPattern(37, 23));
    writePpm(folder / "greyrgb.ppm", blockPattern(37, 23, kGreyBlocks));
    // The grey blocks go through ppmtopgm, giving a real PGM.
    ASSERT_TRUE(inFolder("ppmtopgm greyrgb.ppm > grey.pgm"));
    // A simple threshold turns the grey file into bilevel, and pamtopnm writes it out as PBM. At
    // width 37, each row ends partway through a byte.
    ASSERT_TRUE(inFolder("pamthreshold -simple grey.pgm | pamtopnm > bilevel.pbm"));
    const struct {
        const char* file;
        const char* kind;
        const char* command;
    } cases[] = {
        {"raw.ppm", "PPM", "cp colour.ppm raw.ppm"},
        {"raw.pgm", "PGM", "cp grey.pgm raw.pgm"},
        {"raw.pbm", "PBM", "cp bilevel.pbm raw.pbm"},
        {"plain.ppm", "PPM", "pnmtoplainpnm colour.ppm > plain.ppm"},
        {"plain.pgm", "PGM", "pnmtoplainpnm grey.pgm > plain.pgm"},
        {"plain.pbm", "PBM", "pnmtoplainpnm bilevel.pbm > plain.pbm"},
        {"deep.ppm", "PPM", "pamdepth 65535 colour.ppm > deep.ppm"},
        {"shallow.pgm", "PGM", "pamdepth 15 grey.pgm > shallow.pgm"},
        {"shallow.ppm", "PPM", "pamdepth 100 colour.ppm > shallow.ppm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case first writes its own file, raw or plain or at a different maxval, with the
        // netpbm tools.
        ASSERT_TRUE(inFolder(c.command));
        const ReadOutcome ours = readThroughLibrary(folder / c.file);
        ASSERT_TRUE(ours.ok) << ours.message;
        const std::vector<uint8_t> content = fileBytes(folder / c.file);
        RgbImage magick;
        // `kind` tells MagickCore which format to decode the same bytes as.
        ASSERT_TRUE(readWithMagick(content, c.kind, magick));
        ASSERT_EQ(ours.picture.width, magick.width);
        ASSERT_EQ(ours.picture.height, magick.height);
        // The whole buffer is copied and compared as one vector, so MagickCore's rows must be
        // exactly width * 3 bytes long for the comparison to pass.
        const std::vector<uint8_t> magickRgb(magick.pixels.get(),
                                             magick.pixels.get() + magick.rowBytes() * magick.height);
        EXPECT_EQ(ours.picture.rgb, magickRgb);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
