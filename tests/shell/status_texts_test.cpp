#include "shell/commands.h"
#include "shell/status_texts.h"

#include <gtest/gtest.h>

namespace orvantix::shell {
namespace {

TEST(StatusTexts, ShortenedTitleKeepsThreeCharactersAfterTheFirstDot) {
    struct Case {
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {"holiday.photo.jpg", "holiday.pho"},
        {"beach.jpg", "beach.jpg"},
        {"a.tiff", "a.tif"},
        {"x.b", "x.b"},
        {"README", "REA"},
        {"ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(shortenedTitle(c.title), c.expected);
    }
}

TEST(StatusTexts, PictureTextInItsThreeForms) {
    EXPECT_EQ(pictureText(PictureTextForm::Original, "holiday.pho", 640, 480),
              "Original File: holiday.pho       Picture size: 640x480 pixels. ");
    EXPECT_EQ(pictureText(PictureTextForm::Modified, "holiday.pho", 640, 480),
              "File *: holiday.pho      Picture size: 640x480 pixels. ");
    EXPECT_EQ(pictureText(PictureTextForm::Empty, "holiday.pho", 640, 480), "");
}

TEST(StatusTexts, PictureTextIsCutToTheStatusBuffer) {
    const std::string longTitle(150, 'n');
    EXPECT_EQ(pictureText(PictureTextForm::Original, longTitle, 1, 1).size(), 100u);
}

TEST(StatusTexts, MenuHelpAndTooltips) {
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
    EXPECT_EQ(saveChangesQuestion("beach.jpg   "), "Do you want to save changes to beach.jpg?");
    const std::string longTitle(80, 'q');
    EXPECT_EQ(saveChangesQuestion(longTitle),
              "Do you want to save changes to " + std::string(69, 'q') + "?");
}

}  // namespace
}  // namespace orvantix::shell
