// orvantix-cli convert applies each operation as the editor's own code does, in the order given.
#include "support/cli_support.h"
#include "document/picture_reader.h"
#include "enhance/balance/auto_balance.h"
#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/transcription/manual_noise_reduction.h"
#include "enhance/noise/manual_noise_session.h"
#include "enhance/red_eye/red_eye_correction.h"
#include "geometry/picture_transform.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvantix {
namespace {

using test::runCli;
using test::ScratchFolder;
using test::shellQuote;

// Loads the image library and keeps the test JPEG decoded in-process as the reference. It also has
// the CLI convert the same JPEG to a PPM that every run starts from. The comparisons assume that
// PPM holds exactly the pixels readPicture decoded.
class CliOperations : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader's message callback ignores both strings, so a failed load shows only as
        // false.
        ASSERT_TRUE(m_loader.load(ORVANTIX_BIN_DIR, [](const std::string&, const std::string&) {}));
        PictureRead photo = readPicture(library(), std::filesystem::path(ORVANTIX_TEST_DATA) / "cli/garden-320x200.jpg");
        ASSERT_TRUE(photo.ok()) << photo.error;
        m_photo = std::move(photo.image);
        m_input = m_folder / "photo.ppm";
        ASSERT_EQ(runCli("convert " + shellQuote(std::string(ORVANTIX_TEST_DATA) + "/cli/garden-320x200.jpg") + " " +
                         shellQuote(m_input))
                      .status,
                  0);
    }

    const ImageLibrary& library() const { return m_loader.library(); }

    Image convertWith(const std::string& operations) {
        const auto output = m_folder / "out.ppm";
        // The previous output is removed first, so a run that writes nothing cannot be read back
        // as the last case's file.
        std::filesystem::remove(output);
        const auto run = runCli("convert " + shellQuote(m_input) + " " + shellQuote(output) + " " + operations);
        EXPECT_EQ(run.status, 0) << run.output;
        PictureRead read = readPicture(library(), output);
        EXPECT_TRUE(read.ok()) << read.error;
        // A failed run or read only records a failure and returns what the read gave, so the loop
        // goes on to the next case.
        return std::move(read.image);
    }

    ImageLibraryLoader m_loader;
    ScratchFolder m_folder{"orvantix-cli-operations"};
    std::filesystem::path m_input;
    Image m_photo;
};

TEST_F(CliOperations, EachOperationGivesTheBytesOfTheEditorsOwnCode) {
    NullProgress progress;
    struct Case {
        const char* options;
        std::function<void(Image&)> expected;
    };
    const Case cases[] = {
        {"--auto-balance", [&](Image& p) { enhance::autoBalance(p, progress); }},
        {"--grey", [&](Image& p) { enhance::convertToGrey(p, progress); }},
        {"--sepia", [&](Image& p) { enhance::convertToSepia(p, progress); }},
        {"--auto-noise", [&](Image& p) { enhance::autoNoiseReduction(p, progress); }},
        {"--manual-noise=30,70",
         [&](Image& p) {
             // This follows the dialog's sequence: one precompute, then each position given in the
             // option applied as a slider release, in order.
             enhance::ManualNoiseSession session(p);
             session.precompute(progress);
             session.releaseSlider(30, progress);
             session.releaseSlider(70, progress);
         }},
        {"--balance=10,-20,15,40",
         [&](Image& p) { enhance::applyManualBalance(p, enhance::BalanceSliders{10, -20, 15, 40}, progress); }},
        {"--adjust-histogram=g",
         [&](Image& p) { enhance::adjustHistogram(p, enhance::Distribution::Green, progress); }},
        {"--red-eye=160,100", [&](Image& p) { enhance::correctRedEye(p, 160, 100, progress); }},
        {"--rotate-left --crop=11,21,110,70",
         [&](Image& p) {
             // Options run in the order written. Rotating first moves the crop onto different
             // pixels than cropping first.
             ASSERT_EQ(rotatePicture(library(), p, TurnDirection::Left), "");
             ASSERT_EQ(cropPicture(library(), p, InclusiveRect{11, 21, 110, 70}), "");
         }},
        {"--crop=11,21,110,70 --rotate-right",
         [&](Image& p) {
             ASSERT_EQ(cropPicture(library(), p, InclusiveRect{11, 21, 110, 70}), "");
             ASSERT_EQ(rotatePicture(library(), p, TurnDirection::Right), "");
         }},
        {"--resize=123x77,fast --auto-balance",
         [&](Image& p) {
             // ",fast" selects IFL_RESIZE_FAST, and the balance runs on the resized picture.
             ASSERT_EQ(resizePicture(library(), p, 123, 77, IFL_RESIZE_FAST), "");
             enhance::autoBalance(p, progress);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Each case starts from an untouched copy, since the expected lambdas change the picture
        // in place.
        Image expected = m_photo.copy();
        c.expected(expected);
        const Image actual = convertWith(c.options);
        EXPECT_EQ(actual.width(), expected.width());
        EXPECT_EQ(actual.height(), expected.height());
        // Whole-picture equality, not just matching dimensions, is what proves the bytes agree.
        EXPECT_TRUE(actual == expected);
    }
}

// The dialog computes nothing for a first release at 0; asked for position 0, the tool applies
// the weakest filter, once per position given.
TEST_F(CliOperations, ManualNoiseAtZeroAppliesTheWeakestFilter) {
    Image expected = m_photo.copy();
    enhance::transcription::ManualNoiseReduction reference(expected);
    reference.precompute();
    reference.compute(0);
    // The filter must change the photo at 0, or the run could pass by doing nothing.
    ASSERT_FALSE(expected == m_photo);
    EXPECT_TRUE(convertWith("--manual-noise=0") == expected);

    // Computing again on the already filtered copy gives the result for two positions, so "0,0"
    // must filter twice.
    reference.compute(0);
    EXPECT_TRUE(convertWith("--manual-noise=0,0") == expected);
}

TEST_F(CliOperations, BadValuesAreUsageErrorsAndPointsOutsideThePictureFail) {
    const auto output = m_folder / "never.ppm";
    struct Case {
        const char* options;
        int status;
    };
    // Malformed values exit with 2: values out of range, a wrong count, an inverted crop, a zero
    // size, a size without a height, or a value on --grey. Well-formed points outside the 320 x
    // 200 photo exit with 1: x 321 for red eye, or a crop starting at 400,300.
    const Case cases[] = {
        {"--manual-noise=101", 2}, {"--manual-noise=", 2},     {"--balance=1,2,3", 2},
        {"--balance=0,0,0,101", 2}, {"--adjust-histogram=x", 2}, {"--crop=5,5,1,1", 2},
        {"--resize=0x10", 2},      {"--resize=10", 2},        {"--grey=1", 2},
        {"--red-eye=321,1", 1},    {"--crop=400,300,500,400", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto run = runCli("convert " + shellQuote(m_input) + " " + shellQuote(output) + " " + c.options);
        EXPECT_EQ(run.status, c.status) << run.output;
        // No refused run may leave an output file behind.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

}  // namespace
}  // namespace orvantix
