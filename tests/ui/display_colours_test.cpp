// The screen shows a picture with a colour profile in sRGB, as LittleCMS's own transicc
// converts it, while the picture keeps its file's numbers.
#include "support/command_output.h"
#include "support/metadata_fixture.h"
#include "ui/display_copy.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvantix::ui {
namespace {

namespace fs = std::filesystem;

struct Colour {
    int red, green, blue;
};

constexpr std::array<Colour, 6> kColours = {
    {{200, 30, 30}, {30, 200, 60}, {10, 20, 240}, {128, 128, 128}, {250, 240, 10}, {60, 90, 120}}};

Image filled(int width, int height, Colour colour) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(colour.red);
            p[1] = static_cast<std::uint8_t>(colour.green);
            p[2] = static_cast<std::uint8_t>(colour.blue);
        }
    return picture;
}

// transicc's sRGB values for each colour of kColours, through `profile`, clipped to the
// screen's range (-s) as 8-bit pixels are.
std::vector<std::array<double, 3>> transiccValues(const test::Bytes& profile) {
    const fs::path file = fs::temp_directory_path() / ("orvantix-profile-" + std::to_string(getpid()) + ".icc");
    test::writeBytes(file, profile);
    std::string input;
    for (const Colour& c : kColours)
        input += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + "\\n";
    const std::string output = test::runCommand("printf '" + input + "' | transicc -n -s -t0 -i '" +
                                                file.string() + "' -o '*sRGB' 2>/dev/null");
    fs::remove(file);
    std::vector<std::array<double, 3>> values;
    std::istringstream lines(output);
    for (std::array<double, 3> v{}; lines >> v[0] >> v[1] >> v[2];) values.push_back(v);
    return values;
}

void expectWithinTwoLevels(QRgb shown, const std::array<double, 3>& expected) {
    EXPECT_LE(std::abs(qRed(shown) - expected[0]), 2.0) << expected[0];
    EXPECT_LE(std::abs(qGreen(shown) - expected[1]), 2.0) << expected[1];
    EXPECT_LE(std::abs(qBlue(shown) - expected[2]), 2.0) << expected[2];
}

TEST(DisplayColours, AnAdobeRgbPictureIsShownInSrgbAsTransiccConvertsIt) {
    const test::Bytes profile = test::adobeRgbProfile();
    const auto expected = transiccValues(profile);
    ASSERT_EQ(expected.size(), kColours.size());
    DisplayCopy copy;
    copy.setColourProfile(profile);
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        SCOPED_TRACE(i);
        const Image picture = filled(64, 48, kColours[i]);
        const Image before = picture.copy();
        // Fitted.
        const auto revision = static_cast<std::uint64_t>(i + 1);
        expectWithinTwoLevels(copy.scaled(picture, revision, QSize(32, 24)).pixel(16, 12),
                              expected[i]);
        // Original size: only the exposed part is converted.
        QImage screen(20, 20, QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            QPainter painter(&screen);
            copy.drawAtOriginalSize(painter, QPoint(5, 5), picture, QRect(10, 10, 10, 10));
        }
        expectWithinTwoLevels(screen.pixel(8, 8), expected[i]);
        EXPECT_EQ(screen.pixel(2, 2), qRgb(0, 0, 0));
        // The picture keeps its own numbers.
        EXPECT_TRUE(picture == before);
    }
}

TEST(DisplayColours, WithoutAProfileOrWithOneThatCannotBeUsedTheNumbersAreShownAsTheyAre) {
    const Colour colour = kColours[0];
    const Image picture = filled(64, 48, colour);
    test::Bytes broken = test::adobeRgbProfile();
    broken.resize(100);
    for (const test::Bytes& profile : {test::Bytes(), broken, test::greyProfile()}) {
        DisplayCopy copy;
        copy.setColourProfile(profile);
        EXPECT_EQ(copy.scaled(picture, 1, QSize(32, 24)).pixel(16, 12),
                  qRgb(colour.red, colour.green, colour.blue));
    }
}

TEST(DisplayColours, ANewProfileRedrawsTheKeptCopy) {
    const Image picture = filled(64, 48, kColours[0]);
    DisplayCopy copy;
    const QRgb plain = copy.scaled(picture, 1, QSize(32, 24)).pixel(16, 12);
    copy.setColourProfile(test::adobeRgbProfile());
    EXPECT_NE(copy.scaled(picture, 1, QSize(32, 24)).pixel(16, 12), plain);
    copy.setColourProfile({});
    EXPECT_EQ(copy.scaled(picture, 1, QSize(32, 24)).pixel(16, 12), plain);
}

}  // namespace
}  // namespace orvantix::ui
