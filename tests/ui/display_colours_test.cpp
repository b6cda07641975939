// The screen shows a picture with a colour profile in sRGB, as LittleCMS's own transicc
// converts it, while the picture keeps its file's numbers; a profile the display cannot use
// sensibly leaves the numbers as they are.
#include "support/command_output.h"
#include "support/metadata_fixture.h"
#include "ui/display_copy.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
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

test::Bytes saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    test::Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

/// sRGB (version 4) with `table` as its colour table under `tag`: LittleCMS builds a transform
/// from such a table rather than from sRGB's own curves and matrix.
test::Bytes srgbWithTable(cmsTagSignature tag, cmsPipeline* table) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, 4.3);
    cmsWriteTag(profile, tag, table);
    cmsPipelineFree(table);
    return saved(profile);
}

void appendBigEndian(test::Bytes& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// sRGB (version 4) whose DToB0 table chains `count` identity matrices, written as the bytes
/// of the table type: every entry of the position table names the one matrix element, so the
/// fixture stays small however long the chain.
test::Bytes chainOfIdentityMatrices(std::uint32_t count) {
    test::Bytes table;
    appendBigEndian(table, cmsSigMultiProcessElementType, 4);
    appendBigEndian(table, 0, 4);
    appendBigEndian(table, 3, 2);
    appendBigEndian(table, 3, 2);
    appendBigEndian(table, count, 4);
    const std::uint32_t elementOffset = 16 + 8 * count;
    const std::uint32_t elementSize = 12 + 12 * 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        appendBigEndian(table, elementOffset, 4);
        appendBigEndian(table, elementSize, 4);
    }
    appendBigEndian(table, cmsSigMatrixElemType, 4);
    appendBigEndian(table, 0, 4);
    appendBigEndian(table, 3, 2);
    appendBigEndian(table, 3, 2);
    for (const float value : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        appendBigEndian(table, bits, 4);
    }
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, 4.3);
    cmsWriteRawTag(profile, cmsSigDToB0Tag, table.data(), static_cast<cmsUInt32Number>(table.size()));
    return saved(profile);
}

cmsInt32Number copyInputs16(const cmsUInt16Number in[], cmsUInt16Number out[], void* channels) {
    std::memcpy(out, in, sizeof(cmsUInt16Number) * *static_cast<cmsUInt32Number*>(channels));
    return TRUE;
}

cmsInt32Number copyInputsFloat(const cmsFloat32Number in[], cmsFloat32Number out[], void* channels) {
    std::memcpy(out, in, sizeof(cmsFloat32Number) * *static_cast<cmsUInt32Number*>(channels));
    return TRUE;
}

/// An AToB0 table around an identity grid of `points` a side (the table type wants curves on
/// both sides of a grid; these are identities too).
test::Bytes identityGrid(cmsUInt32Number points) {
    cmsUInt32Number channels = 3;
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, points, channels, channels, nullptr);
    cmsStageSampleCLut16bit(grid, copyInputs16, &channels, 0);
    cmsPipeline* table = cmsPipelineAlloc(nullptr, channels, channels);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, channels, nullptr));
    cmsPipelineInsertStage(table, cmsAT_END, grid);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, channels, nullptr));
    return srgbWithTable(cmsSigAToB0Tag, table);
}

/// True when `profile` holds the colour table under `tag` (a fixture whose table could not be
/// written would be plain sRGB, whose numbers are shown as they are anyway).
bool holdsTable(const test::Bytes& profile, cmsTagSignature tag) {
    cmsHPROFILE opened = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    const bool holds = opened != nullptr && cmsIsTag(opened, tag);
    if (opened != nullptr) cmsCloseProfile(opened);
    return holds;
}

/// A DToB0 table of three elements that costs a long time per colour: the colour spread over 15
/// channels, a 15-input grid of 2 points a side (each colour interpolated between 32768
/// corners), and back to 3 channels.
test::Bytes fifteenChannelDetour() {
    cmsUInt32Number wide = 15;
    std::vector<double> spread(wide * 3, 0.0);
    std::vector<double> gather(3 * wide, 0.0);
    for (int c = 0; c < 3; ++c) {
        spread[c * 3 + c] = 1.0;
        gather[c * wide + c] = 1.0;
    }
    cmsStage* grid = cmsStageAllocCLutFloat(nullptr, 2, wide, wide, nullptr);
    cmsStageSampleCLutFloat(grid, copyInputsFloat, &wide, 0);
    cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocMatrix(nullptr, wide, 3, spread.data(), nullptr));
    cmsPipelineInsertStage(table, cmsAT_END, grid);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, wide, gather.data(), nullptr));
    return srgbWithTable(cmsSigDToB0Tag, table);
}

/// Red, green and blue curves that take every value to 0.
test::Bytes everythingToBlack() {
    const cmsUInt16Number zeros[2] = {0, 0};
    cmsToneCurve* zero = cmsBuildTabulatedToneCurve16(nullptr, 2, zeros);
    cmsToneCurve* curves[3] = {zero, zero, zero};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsFreeToneCurve(zero);
    return saved(profile);
}

TEST(DisplayColours, AProfileTheDisplayCannotUseSensiblyLeavesTheNumbersAsTheyAre) {
    struct Case {
        const char* name;
        test::Bytes profile;
        cmsTagSignature table;  // 0: none, the curves and matrix are used
    };
    const Case cases[] = {
        {"a chain of 50,000 processing elements", chainOfIdentityMatrices(50000), cmsSigDToB0Tag},
        {"a grid of 102 x 102 x 102 points", identityGrid(102), cmsSigAToB0Tag},
        {"a table that takes a long time a colour", fifteenChannelDetour(), cmsSigDToB0Tag},
        {"curves that take every colour to black", everythingToBlack(), cmsTagSignature{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.table != cmsTagSignature{}) {
            ASSERT_TRUE(holdsTable(c.profile, c.table));
        }
        for (const Colour colour : kColours) {
            const Image picture = filled(8, 8, colour);
            DisplayCopy copy;
            copy.setColourProfile(c.profile);
            EXPECT_EQ(copy.scaled(picture, 1, QSize(4, 4)).pixel(2, 2), qRgb(colour.red, colour.green, colour.blue));
        }
    }
}

TEST(DisplayColours, TablesWithinTheBoundsAreStillUsed) {
    // The same kinds of table as above, within each bound: a chain of 4 elements, grids of 33
    // and of 101 points a side (the largest allowed). Read as XYZ, their identity numbers come
    // out as other colours in sRGB.
    struct Case {
        const char* name;
        test::Bytes profile;
    };
    const Case cases[] = {
        {"a chain of 4 processing elements", chainOfIdentityMatrices(4)},
        {"a grid of 33 x 33 x 33 points", identityGrid(33)},
        {"a grid of 101 x 101 x 101 points", identityGrid(101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Colour colour = kColours[5];
        const Image picture = filled(8, 8, colour);
        DisplayCopy copy;
        copy.setColourProfile(c.profile);
        EXPECT_NE(copy.scaled(picture, 1, QSize(4, 4)).pixel(2, 2), qRgb(colour.red, colour.green, colour.blue));
    }
}

}  // namespace
}  // namespace orvantix::ui
