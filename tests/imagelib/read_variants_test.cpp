// Every stored variant becomes the working layout: grey, palette and 1-bit pictures, 16 bits
// per channel, transparency over white, CMYK, interlaced and progressive files, the first
// page or frame of multi-picture files. Fixtures are made at test time by ImageMagick,
// netpbm and libtiff's tools from pictures the test writes itself.
#include "read_support.h"

#include <functional>

namespace orvantix::imagelib::readtest {
namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Opacity per block column: opaque, opaque, half, none.
constexpr uint8_t kColumnAlpha[4] = {255, 255, 128, 0};
// Opacity per block column for formats with on/off transparency only.
constexpr uint8_t kColumnCutout[4] = {255, 255, 255, 0};

uint8_t overWhite(uint8_t value, uint8_t alpha) {
    return static_cast<uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// A PAM with the block pattern and the given opacity per block column.
void writeRgbaPam(const fs::path& path, const uint8_t (&columnAlpha)[4]) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const Rgb c = blockColour(x, y, kWidth, kHeight);
            const char pixel[4] = {static_cast<char>(c.r), static_cast<char>(c.g),
                                   static_cast<char>(c.b), static_cast<char>(columnAlpha[x * 4 / kWidth])};
            out.write(pixel, 4);
        }
}

Picture overWhitePattern(const uint8_t (&columnAlpha)[4]) {
    Picture picture = blockPattern(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            for (int c = 0; c < 3; ++c) p[c] = overWhite(p[c], columnAlpha[x * 4 / kWidth]);
        }
    return picture;
}

Picture inverted(Picture picture) {
    for (uint8_t& v : picture.rgb) v = static_cast<uint8_t>(255 - v);
    return picture;
}

// The block colours a pattern was made of, read at its block centres.
BlockColours blockColoursOf(const Picture& pattern) {
    BlockColours colours{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            colours[static_cast<std::size_t>(row * 4 + column)] =
                pattern.at((2 * column + 1) * pattern.width / 8, (2 * row + 1) * pattern.height / 6);
    return colours;
}

struct Variant {
    std::string name;
    // Makes the file from the folder's ready-made sources; returns the command's success.
    std::string command;
    Picture expected;
    int tolerance = 0;  // largest channel difference allowed anywhere
    bool lossy = false;  // compare block centres only: edges ring in lossy formats
};

// Sources every command may use: colour.ppm, grey.pgm, bilevel.pbm, second.ppm (the colour
// pattern inverted), alpha.pam (half and fully transparent columns), cutout.pam (one fully
// transparent column), colour16.ppm (16 bits per channel). Every target is "out".
std::vector<Variant> variants() {
    const std::string im = imageMagick() + " ";
    const Picture colour = blockPattern(kWidth, kHeight);
    const Picture grey = blockPattern(kWidth, kHeight, kGreyBlocks);
    const Picture bilevel = blockPattern(kWidth, kHeight, kBilevelBlocks);
    const Picture alpha = overWhitePattern(kColumnAlpha);
    const Picture cutout = overWhitePattern(kColumnCutout);
    return {
        {"png grey", im + "grey.pgm -type Grayscale PNG:out", grey},
        {"png grey 2-bit", im + "bilevel.pbm -depth 2 -type Grayscale PNG:out", bilevel},
        {"png 1-bit", im + "bilevel.pbm -type Bilevel PNG:out", bilevel},
        {"png palette", im + "colour.ppm PNG8:out", colour},
        {"png 16-bit", im + "colour16.ppm PNG48:out", colour},
        {"png interlaced", im + "colour.ppm -interlace PNG PNG24:out", colour},
        {"png alpha", im + "alpha.pam PNG32:out", alpha, 1},
        {"png 16-bit alpha", im + "alpha.pam -depth 16 PNG64:out", alpha, 1},
        {"png interlaced alpha", im + "alpha.pam -interlace PNG PNG32:out", alpha, 1},
        {"png palette transparency", im + "cutout.pam PNG8:out", cutout},
        {"png grey alpha", "pamtopng -transparent=white grey.pgm > out", grey},
        {"jpeg grey", im + "grey.pgm -quality 95 JPEG:out", grey, 6, true},
        {"jpeg progressive", im + "colour.ppm -quality 95 -interlace JPEG JPEG:out", colour, 16, true},
        {"jpeg baseline", "cjpeg -quality 95 colour.ppm > out", colour, 16, true},
        {"gif interlaced", im + "colour.ppm -interlace GIF GIF:out", colour},
        {"gif transparency", im + "cutout.pam GIF:out", cutout},
        {"gif first frame", im + "colour.ppm second.ppm GIF:out", colour},
        {"tiff grey", im + "grey.pgm -type Grayscale TIFF:out", grey},
        {"tiff 1-bit", im + "bilevel.pbm -type Bilevel TIFF:out", bilevel},
        {"tiff palette", im + "colour.ppm -type Palette TIFF:out", colour},
        {"tiff 16-bit", im + "colour16.ppm -depth 16 TIFF:out", colour},
        {"tiff cmyk", im + "colour.ppm -colorspace CMYK TIFF:out", colour, 1},
        {"tiff alpha", im + "alpha.pam TIFF:out", alpha, 1},
        {"tiff lzw tiled", "pnmtotiff -lzw colour.ppm > strips.tif && tiffcp -t -w 16 -l 16 strips.tif out",
         colour},
        {"tiff first page", im + "colour.ppm second.ppm TIFF:out", colour},
        {"tiff mirrored (orientation 2)", "pamflip -lr colour.ppm | pnmtotiff > flipped.tif && "
         "tiffset -s 274 2 flipped.tif && mv flipped.tif out", colour},
        {"tiff stored turned (orientation 6)", "pamflip -ccw colour.ppm | pnmtotiff > turned.tif && "
         "tiffset -s 274 6 turned.tif && mv turned.tif out", colour},
        {"psd grey", im + "grey.pgm -type Grayscale PSD:out", grey},
        {"psd cmyk", im + "colour.ppm -colorspace CMYK PSD:out", colour, 1},
        {"bmp palette", im + "colour.ppm -type Palette BMP3:out", colour},
        {"bmp 1-bit", im + "bilevel.pbm -type Bilevel BMP3:out", bilevel},
        {"bmp rle", im + "colour.ppm -type Palette -compress RLE BMP3:out", colour},
        {"bmp alpha", im + "alpha.pam BMP:out", alpha, 1},
        // netpbm stores the bottom row first, as most Targa writers do. ImageMagick 6 stores
        // the top row first yet marks the file bottom-up unless told the rows' origin.
        {"tga rle", "ppmtotga -rgb colour.ppm > out", colour},
        {"tga alpha", im + "alpha.pam -orient top-left TGA:out", alpha, 1},
        {"tga palette", "ppmtotga -cmap colour.ppm > out", colour},
        {"pcx palette", im + "colour.ppm -type Palette PCX:out", colour},
        {"pcx 1-bit", im + "bilevel.pbm -type Bilevel PCX:out", bilevel},
        {"pbm plain", "pnmtoplainpnm bilevel.pbm > out", bilevel},
        {"pgm plain", "pnmtoplainpnm grey.pgm > out", grey},
        {"ppm 16-bit", "cp colour16.ppm out", colour},
        {"pgm 16-bit", "pamdepth 65535 grey.pgm > out", grey},
    };
}

class ReadVariants : public ::testing::Test {
protected:
    void SetUp() override {
        writePpm(m_folder / "colour.ppm", blockPattern(kWidth, kHeight));
        writePpm(m_folder / "second.ppm", inverted(blockPattern(kWidth, kHeight)));
        writePpm(m_folder / "greyrgb.ppm", blockPattern(kWidth, kHeight, kGreyBlocks));
        writePpm(m_folder / "bilevelrgb.ppm", blockPattern(kWidth, kHeight, kBilevelBlocks));
        writeRgbaPam(m_folder / "alpha.pam", kColumnAlpha);
        writeRgbaPam(m_folder / "cutout.pam", kColumnCutout);
        ASSERT_TRUE(inFolder("ppmtopgm greyrgb.ppm > grey.pgm"));
        ASSERT_TRUE(inFolder("ppmtopgm bilevelrgb.ppm | pamthreshold -simple > bilevel.pbm"));
        ASSERT_TRUE(inFolder("pamdepth 65535 colour.ppm > colour16.ppm"));
    }

    bool inFolder(const std::string& command) const {
        return run("cd " + quoted(m_folder.path()) + " && " + command);
    }

    TempFolder m_folder;
};

TEST_F(ReadVariants, EveryVariantBecomesUprightRgb) {
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.name);
        std::error_code ignored;
        fs::remove(m_folder / "out", ignored);
        if (!inFolder(variant.command)) {
            ADD_FAILURE() << "could not make the file: " << variant.command;
            continue;
        }
        const ReadOutcome read = readThroughLibrary(m_folder / "out");
        EXPECT_TRUE(read.ok) << read.message;
        if (variant.lossy)
            EXPECT_LE(blockCentreError(read.picture, blockColoursOf(variant.expected)), variant.tolerance);
        else
            EXPECT_LE(maxDifference(read.picture, variant.expected), variant.tolerance);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
