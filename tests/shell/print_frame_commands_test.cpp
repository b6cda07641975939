// Print_3x5, Print_4x6, Print Custom Size, Rotate Selection and Crop while a frame is shown,
// through the application over the fake platform.
#include "support/application_fixture.h"
#include "files/configuration.h"
#include "files/data_folder.h"

#include <cstring>

namespace orvantix::shell::testing {
namespace {

using namespace command;

class PrintFrameCommandsTest : public ApplicationTest {
protected:
    /// Starts the application again over a configuration file with these changes.
    void restartWith(const std::function<void(files::Configuration&)>& change) {
        files::Configuration configuration;
        change(configuration);
        const files::DataFolder dataFolder(folder / "data");
        ASSERT_TRUE(files::writeConfigurationFile(dataFolder.configurationFile(), configuration).ok());
        restart();
    }

    void openPicture(int width, int height) {
        openThroughDialog(addPicture("p.ppm", width, height));
        ASSERT_EQ(app->picture().width(), width);
    }

    bool buttonEnabled(int number) const { return platform.button(number)->enabled; }
};

TEST_F(PrintFrameCommandsTest, EachPrintSizePlacesItsLargestCentredFrame) {
    struct Case {
        int command;
        int width, height;
        const char* status;
    };
    const Case cases[] = {
        {kPrint4x6, 300, 200, "Selection (1,1:300,200)"},
        {kPrint4x6, 200, 300, "Selection (1,1:200,300)"},
        {kPrint3x5, 100, 100, "Selection (1,21:100,80)"},
        // The default custom size is 9 x 12: 12 units along the longer side.
        {kPrintCustomSize, 250, 100, "Selection (60,1:191,99)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(menuHelpText(c.command) + " " + std::to_string(c.width));
        openPicture(c.width, c.height);
        app->command(c.command);
        EXPECT_EQ(platform.statusTexts[2], c.status);
    }
}

TEST_F(PrintFrameCommandsTest, FrameCommandsSetTheCropAndRotateStates) {
    openPicture(300, 200);
    EXPECT_FALSE(menuEnabled(kRotateSelection));
    EXPECT_FALSE(menuEnabled(kCrop));

    app->command(kAutoBalance);
    app->command(kViewOriginalImage);  // the edited picture comes back with the frame
    app->command(kPrint4x6);
    EXPECT_TRUE(app->flags().frameCropEnabled);
    EXPECT_TRUE(menuEnabled(kRotateSelection));
    EXPECT_TRUE(menuEnabled(kCrop));
    EXPECT_TRUE(buttonEnabled(kRotateSelection));
    EXPECT_TRUE(buttonEnabled(kCrop));
    // Comparing stays available, in the menu as on the toolbar: it takes the frame away.
    EXPECT_TRUE(menuEnabled(kViewOriginalImage));
    EXPECT_TRUE(buttonEnabled(kViewOriginalImage));
    EXPECT_FALSE(app->buffers().originalShown());
    EXPECT_FALSE(platform.overlay.empty());

    // Any picture command forgets the frame, its outline and its buttons.
    app->command(kRotateLeft);
    EXPECT_FALSE(app->flags().frameCropEnabled);
    EXPECT_TRUE(platform.overlay.empty());
    EXPECT_FALSE(menuEnabled(kRotateSelection));
    EXPECT_FALSE(buttonEnabled(kRotateSelection));
    EXPECT_FALSE(buttonEnabled(kCrop));
}

TEST_F(PrintFrameCommandsTest, RotateSelectionTurnsTheFrameAndBack) {
    // 2000 x 3000 portrait: the 4x6 frame covers it; turned it is 6 units across.
    openPicture(2000, 3000);
    app->command(kPrint4x6);
    EXPECT_EQ(platform.statusTexts[2], "Selection (1,1:2000,3000)");
    app->command(kRotateSelection);
    EXPECT_EQ(platform.statusTexts[2], "Selection (2,835:1999,2166)");
    EXPECT_TRUE(app->flags().frameOrientation);
    app->command(kRotateSelection);
    EXPECT_EQ(platform.statusTexts[2], "Selection (1,1:2000,3000)");
    // A new print-size command starts unturned.
    app->command(kRotateSelection);
    app->command(kPrint4x6);
    EXPECT_EQ(platform.statusTexts[2], "Selection (1,1:2000,3000)");
}

TEST_F(PrintFrameCommandsTest, PrintSizeFromOriginalSizeFitsTheViewFirst) {
    openPicture(300, 200);
    app->command(kOriginalSize);
    app->command(kPrint3x5);
    EXPECT_EQ(app->viewMode(), ViewMode::FitToWindow);
    EXPECT_TRUE(platform.statusBarVisible);
    EXPECT_TRUE(app->flags().frameCropEnabled);
    EXPECT_GE(platform.immediateRepaints, 1);
}

TEST_F(PrintFrameCommandsTest, FrameCropWithoutMatchingKeepsThePixelsAndTakesTheSuffix) {
    restartWith([](files::Configuration& c) { c.suffix3x5 = "_pr35"; });
    openPicture(100, 100);
    const Image before = app->picture().copy();
    app->command(kPrint3x5);  // (1, 21) to (100, 80)
    app->command(kCrop);
    ASSERT_EQ(app->picture().width(), 100);
    ASSERT_EQ(app->picture().height(), 60);
    for (int y = 0; y < 60; ++y)
        ASSERT_EQ(0, std::memcmp(app->picture().row(y), before.row(y + 20), 300)) << "row " << y;
    EXPECT_EQ(app->history().current().code, command_codes::kFrameCrop);
    EXPECT_EQ(platform.menuTexts[kUndo], "Undo (Crop)");
    EXPECT_EQ(app->saveSuffix(), "_pr35");
    EXPECT_FALSE(app->flags().frameCropEnabled);
    EXPECT_EQ(platform.statusTexts[2], " ");

    const Image cropped = app->picture().copy();
    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == cropped);
}

TEST_F(PrintFrameCommandsTest, FrameCropMatchedToThePrinterScalesTheLongerSide) {
    restartWith([](files::Configuration& c) {
        c.matchPrinterResolution = 1;
        c.printingResolution = 300.0;
    });
    openPicture(3000, 2000);
    const Image before = app->picture().copy();
    app->command(kPrint4x6);
    app->command(kCrop);
    EXPECT_EQ(app->picture().width(), 1800);
    EXPECT_EQ(app->picture().height(), 1200);
    EXPECT_EQ(app->history().current().code, command_codes::kFrameCrop);
    EXPECT_TRUE(platform.messages.empty());
    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
}

TEST_F(PrintFrameCommandsTest, FrameCropTooLargeToScaleLeavesPictureAndHistory) {
    // A 60 x 40 inch print at 999.99 dpi: about 60000 x 40000 pixels, more than a picture holds.
    restartWith([](files::Configuration& c) {
        c.matchPrinterResolution = 1;
        c.printingResolution = 999.99;
        c.customPrintWidth = 40;
        c.customPrintHeight = 60;
    });
    openPicture(120, 80);
    const Image before = app->picture().copy();
    const std::string undoBefore = app->toolbarTooltip(kUndo);
    app->command(kPrintCustomSize);
    app->command(kCrop);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("could not be resized"), std::string::npos);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_EQ(app->toolbarTooltip(kUndo), undoBefore);
    EXPECT_FALSE(app->flags().pictureModified);
}

TEST_F(PrintFrameCommandsTest, FrameCropShortOfMemoryLeavesPictureAndHistory) {
    // The child runs this test alone from its start, and every block of a megabyte or more
    // gets address space of its own and gives it back when freed: no picture freed earlier is
    // left for the allocations under test to reuse.
    const ShortOfMemoryRun run;
    struct Case {
        const char* name;
        double dotsPerInch;
        rlim_t headroom;
    };
    // A 1200 x 800 picture (2.9 MB) cut to itself: with 4 MB to spare the copy for Undo fits
    // and the cut does not; enlarged for a 6-inch print at 999 dpi to 5994 x 3996 (72 MB), the
    // enlargement does not fit in 30 MB.
    for (const Case c : {Case{"crop", 300.0, rlim_t{4} << 20}, Case{"enlargement", 999.0, rlim_t{30} << 20}}) {
        SCOPED_TRACE(c.name);
        restartWith([&](files::Configuration& configuration) {
            configuration.matchPrinterResolution = 1;
            configuration.printingResolution = c.dotsPerInch;
        });
        openPicture(1200, 800);
        const Image before = app->picture().copy();
        const std::string undoBefore = app->toolbarTooltip(kUndo);
        app->command(kPrint4x6);
        const auto runShortOfMemory = [&]() -> int {
            if (!limitAddressSpaceGrowth(c.headroom)) return 100;
            app->command(kCrop);
            if (platform.messages.empty() ||
                platform.messages.back().text.find("not enough memory") == std::string::npos)
                return 1;
            if (!(app->picture() == before)) return 2;
            if (app->history().position() != 1 || app->toolbarTooltip(kUndo) != undoBefore)
                return 3;
            if (app->flags().pictureModified) return 4;
            return 0;
        };
        EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(PrintFrameCommandsTest, PictureSmallerThanOneUnitIsNotCropped) {
    openPicture(5, 3);
    const Image before = app->picture().copy();
    app->command(kPrint4x6);  // 4 x 6 units do not fit 5 x 3 pixels
    app->command(kCrop);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 1);
}

}  // namespace
}  // namespace orvantix::shell::testing
