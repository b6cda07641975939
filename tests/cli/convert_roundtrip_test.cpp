// A real photo through orvantix-cli into every writable type and back.
#include "support/cli_support.h"
#include "document/picture_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvantix {
namespace {

using test::runCli;
using test::ScratchFolder;
using test::shellQuote;

// How closely each type's readback must match the photo, from byte-equal down to one bit per
// pixel.
enum class Fidelity { Exact, Photo, Palette, Grey, BlackWhite };

struct WritableType {
    const char* extension;
    int typeCode;
    Fidelity fidelity;
};

// The type code is the number that info must print first for a file of that extension.
constexpr WritableType kWritableTypes[] = {
    {"bmp", 1, Fidelity::Exact},   {"emf", 8, Fidelity::Exact},
    {"gif", 2, Fidelity::Palette}, {"jpg", 3, Fidelity::Photo},
    {"pbm", 20, Fidelity::BlackWhite}, {"pcx", 5, Fidelity::Exact},
    {"pgm", 21, Fidelity::Grey},   {"png", 4, Fidelity::Exact},
    {"ppm", 22, Fidelity::Exact},  {"psd", 10, Fidelity::Exact},
    {"tga", 14, Fidelity::Exact},  {"tif", 6, Fidelity::Exact},
    {"wbmp", 13, Fidelity::BlackWhite}, {"wmf", 7, Fidelity::Exact},
};

// Peak signal-to-noise ratio in decibels over every byte. The loop reads b at a's indices, so
// callers first check the sizes. A mean squared error of 1 gives 10 log10(65025), about 48.1.
// Identical images return 99 rather than dividing by zero.
double psnr(const Image& a, const Image& b) {
    double squares = 0;
    for (std::size_t i = 0; i < a.byteCount(); ++i) {
        const double d = double(a.data()[i]) - double(b.data()[i]);
        squares += d * d;
    }
    const double mse = squares / double(a.byteCount());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

int luma(const std::uint8_t* p) {
    // Rec. 601 weights, rounded to the nearest level. A pure red pixel 255,0,0 gives 76.
    return static_cast<int>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
}

class CliConvert : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_loader.load(ORVANTIX_BIN_DIR, [](const std::string&, const std::string&) {}));
        m_source = readPicture(m_loader.library(), m_photo);
        ASSERT_TRUE(m_source.ok()) << m_source.error;
    }

    PictureRead read(const std::filesystem::path& path) {
        return readPicture(m_loader.library(), path);
    }

    // Compares what a type gives back with the photo, as far as the type can hold it.
    void expectFaithful(const WritableType& type, const Image& back) {
        const Image& photo = m_source.image;
        // Dimensions are asserted first, so the byte and pixel comparisons below stay within both
        // pictures.
        ASSERT_EQ(back.width(), photo.width());
        ASSERT_EQ(back.height(), photo.height());
        switch (type.fidelity) {
        case Fidelity::Exact:
            EXPECT_TRUE(back == photo);
            break;
        case Fidelity::Photo:
            // A lossy photo type must reach 38 dB; palette reduction only has to reach 28.
            EXPECT_GT(psnr(back, photo), 38.0);
            break;
        case Fidelity::Palette:
            EXPECT_GT(psnr(back, photo), 28.0);
            break;
        case Fidelity::Grey:
        case Fidelity::BlackWhite: {
            int misses = 0;
            for (std::int32_t y = 0; y < photo.height(); ++y)
                for (std::int32_t x = 0; x < photo.width(); ++x) {
                    const std::uint8_t* p = back.pixel(x, y);
                    // Every pixel must have three equal channels, or the test stops at the first
                    // offender.
                    ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "not grey at " << x << "," << y;
                    // A grey type must match the luma within one level. A black-and-white type
                    // must be white where the luma exceeds 127 and black otherwise.
                    const int expected = type.fidelity == Fidelity::Grey
                                             ? luma(photo.pixel(x, y))
                                             : (luma(photo.pixel(x, y)) > 127 ? 255 : 0);
                    if (std::abs(p[0] - expected) > 1) ++misses;
                }
            // Rounding of the grey level may move a pixel at the threshold to the other side.
            EXPECT_LT(misses, photo.width() * photo.height() / 100);
            break;
        }
        }
    }

    const std::filesystem::path m_photo = std::filesystem::path(ORVANTIX_TEST_DATA) / "cli/garden-320x200.jpg";
    ImageLibraryLoader m_loader;
    PictureRead m_source;
};

TEST_F(CliConvert, RealPhotoIntoEveryWritableTypeAndBack) {
    ScratchFolder folder("orvantix-cli-convert");
    for (const WritableType& type : kWritableTypes) {
        SCOPED_TRACE(type.extension);
        const auto written = folder / (std::string("photo.") + type.extension);
        // The output type is chosen from the extension alone.
        const auto run = runCli("convert " + shellQuote(m_photo) + " " + shellQuote(written));
        ASSERT_EQ(run.status, 0) << run.output;

        const auto info = runCli("info " + shellQuote(written));
        EXPECT_EQ(info.status, 0);
        // The first line; a TIFF's own orientation field follows it.
        EXPECT_EQ(info.output.substr(0, info.output.find('\n') + 1),
                  std::to_string(type.typeCode) + " 320x200\n");

        const PictureRead back = read(written);
        ASSERT_TRUE(back.ok()) << back.error;
        expectFaithful(type, back.image);

        // And back again: the written file converts to a lossless type unchanged.
        const auto again = folder / (std::string("again-") + type.extension + ".png");
        // PNG is lossless, so the second read must equal the first byte for byte.
        ASSERT_EQ(runCli("convert " + shellQuote(written) + " " + shellQuote(again)).status, 0);
        const PictureRead reread = read(again);
        ASSERT_TRUE(reread.ok()) << reread.error;
        EXPECT_TRUE(reread.image == back.image);
    }
}

TEST_F(CliConvert, UsageAndFileErrorsHaveTheirExitStatus) {
    ScratchFolder folder("orvantix-cli-errors");
    const std::string garbage = (folder / "garbage.png").string();
    // A file whose content is not a picture, under a picture extension.
    std::FILE* file = std::fopen(garbage.c_str(), "w");
    std::fputs("this is not a picture", file);
    std::fclose(file);

    struct Case {
        const char* name;
        std::string arguments;
        int status;
        std::string mentions;
    };
    // Usage mistakes exit with 2 and file problems with 1. Each output must mention the word or
    // file name given.
    const Case cases[] = {
        {"no command", "", 2, "Usage"},
        {"unknown command", "shrink a b", 2, "unknown command"},
        {"info without file", "info", 2, "Usage"},
        {"convert without output", "convert " + shellQuote(m_photo), 2, "Usage"},
        {"missing input", "info " + shellQuote(folder / "missing.jpg"), 1, "missing.jpg"},
        {"garbage input", "convert " + shellQuote(garbage) + " " + shellQuote(folder / "x.png"), 1,
         "garbage.png"},
        {"unknown output type", "convert " + shellQuote(m_photo) + " " + shellQuote(folder / "x.xyz"), 2,
         "x.xyz"},
        {"unwritable folder",
         "convert " + shellQuote(m_photo) + " " + shellQuote(folder / "no/such/folder/x.png"), 1,
         "x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
    // Neither the garbage input nor the unwritable-folder case may leave x.png behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "x.png"));
}

}  // namespace
}  // namespace orvantix
