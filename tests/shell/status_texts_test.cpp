/*
 * Checks the shell's status-bar and caption texts: the picture line in its three forms, menu help
 * and tooltips looked up by command number, the window caption and the save-changes question. The
 * expected strings are exact, so their padding spaces are part of what is tested.
 */
#include "shell/commands.h"
#include "shell/status_texts.h"

#include <gtest/gtest.h>

namespace orvantix::shell {
namespace {

// The status bar gets the whole name and size: it elides what does not fit, never a count of
// characters ("holiday.photo.jpg" once showed as "holiday.pho").
TEST(StatusTexts, PictureTextInItsThreeFormsKeepsTheWholeName) {
    EXPECT_EQ(pictureText(PictureTextForm::Original, "holiday.photo.jpg", 640, 480),
              "Original File: holiday.photo.jpg       Picture size: 640x480 pixels. ");
    EXPECT_EQ(pictureText(PictureTextForm::Modified, "my.holiday.photo.ppm", 5640, 3760),
              "File *: my.holiday.photo.ppm      Picture size: 5640x3760 pixels. ");
    // The Empty form gives an empty string whatever title and size it is passed.
    EXPECT_EQ(pictureText(PictureTextForm::Empty, "holiday.pho", 640, 480), "");
    const std::string longTitle(150, 'n');
    // Only the name and size are pinned here, so the check searches for them rather than comparing
    // the whole line.
    EXPECT_NE(pictureText(PictureTextForm::Original, longTitle, 12345, 6789)
                  .find(longTitle + "       Picture size: 12345x6789 pixels. "),
              std::string::npos);
}

TEST(StatusTexts, MenuHelpAndTooltips) {
    // Numbers without their own help text fall back to " Ready", with its leading space.
    EXPECT_EQ(menuHelpText(0), " Ready");
    EXPECT_EQ(menuHelpText(199), " Ready");
    EXPECT_EQ(menuHelpText(command::kAutoBalance), "Auto Balance");
    EXPECT_EQ(menuHelpText(30002), "Ready ");
    EXPECT_EQ(buttonTooltip(command::kManualNoiseReduction), "Manual Noise Reduction .");
    EXPECT_EQ(buttonTooltip(command::kPrevious), "Previous image");
    EXPECT_EQ(buttonTooltip(command::kBlackAndWhite), "BlackAndWhite/Sepia");
}

TEST(StatusTexts, CaptionAndSaveQuestionTrimAndCutTheTitle) {
    EXPECT_EQ(pictureCaption("  out.png  "), " Orvantix:   out.png ");
    // Trailing spaces of the title are dropped before the question mark.
    EXPECT_EQ(saveChangesQuestion("beach.jpg   "), "Do you want to save changes to beach.jpg?");
    const std::string longTitle(80, 'q');
    // An 80-character title is cut to its first 69 characters.
    EXPECT_EQ(saveChangesQuestion(longTitle),
              "Do you want to save changes to " + std::string(69, 'q') + "?");
}

}  // namespace
}  // namespace orvantix::shell
