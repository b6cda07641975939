#include "support/application_fixture.h"

#include <functional>
#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;

struct Step {
    int command;
    const char* undoText;  // the Undo item's text once the command ran
};

// Eleven picture-changing commands; the noise reduction labels itself differently when it runs.
const Step kElevenSteps[] = {
    {kAutoBalance, "Undo (Auto Balance)"},
    {kRotateLeft, "Undo (Rotate Left)"},
    {kBlackAndWhite, "Undo (BlackAndWhite/Sepia)"},
    {kAutoNoiseReduction, "Undo (Noise Reduction)"},
    {kRotateRight, "Undo (Rotate Right)"},
    {kBlackAndWhite, "Undo (BlackAndWhite/Sepia)"},
    {kRotateLeft, "Undo (Rotate Left)"},
    {kAutoBalance, "Undo (Auto Balance)"},
    {kRotateRight, "Undo (Rotate Right)"},
    {kRotateLeft, "Undo (Rotate Left)"},
    {kRotateLeft, "Undo (Rotate Left)"},
};

TEST_F(ApplicationTest, ElevenCommandsKeepTenStepsOfUndo) {
    openThroughDialog(addPicture("p.ppm", 16, 10));
    std::vector<Image> after;  // the picture after each command
    for (const Step& step : kElevenSteps) {
        SCOPED_TRACE(step.command);
        app->command(step.command);
        EXPECT_EQ(platform.menuTexts.at(kUndo), step.undoText);
        after.push_back(app->picture().copy());
    }
    EXPECT_EQ(app->history().position(), 11);

    // Undo walks back through the labels the history keeps (the noise step by its full name).
    const char* expectedRedo[] = {"Redo (Rotate Left)",         "Redo (Rotate Left)",
                                  "Redo (Rotate Right)",        "Redo (Auto Balance)",
                                  "Redo (Rotate Left)",         "Redo (BlackAndWhite/Sepia)",
                                  "Redo (Rotate Right)",        "Redo (Auto Noise Reduction)",
                                  "Redo (BlackAndWhite/Sepia)", "Redo (Rotate Left)"};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(menuEnabled(kUndo));
        app->command(kUndo);
        EXPECT_EQ(platform.menuTexts.at(kRedo), expectedRedo[i]);
        EXPECT_TRUE(app->picture() == after[9 - i]);
    }
    // The first command's result is as far back as it goes.
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_FALSE(menuEnabled(kUndo));
    // Level 1 still names the first command, though it cannot be undone any more.
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo (Auto Balance)");
    // A relabelled item keeps its mnemonic.
    EXPECT_EQ(platform.menuTextsMarked.at(kUndo), "&Undo (Auto Balance)");
    app->command(kUndo);  // greyed: nothing happens
    EXPECT_TRUE(app->picture() == after[0]);

    // That picture still holds the first command's edit: it counts as changed, and every way of
    // leaving it asks first (Next with a second picture in the folder to go to).
    addPicture("q.ppm", 4, 4);
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_EQ(platform.statusTexts[1].rfind("File *: ", 0), 0u);
    struct Leaving {
        const char* name;
        std::function<void()> leave;
    };
    const Leaving ways[] = {{"Close", [&] { app->command(kClose); }},
                            {"Next", [&] { app->command(kNext); }},
                            {"Exit", [&] { EXPECT_FALSE(app->closeRequested()); }}};
    for (const Leaving& way : ways) {
        SCOPED_TRACE(way.name);
        platform.messages.clear();
        platform.answers.push_back(MessageAnswer::Cancel);
        way.leave();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages.back().text, "Do you want to save changes to p.ppm?");
        EXPECT_TRUE(app->picture() == after[0]);
    }
}

TEST_F(ApplicationTest, TenCommandsAndTenUndosBringBackTheLoadedPicture) {
    openThroughDialog(addPicture("p.ppm", 12, 7));
    const Image loaded = app->picture().copy();
    for (int i = 0; i < 10; ++i) app->command(kElevenSteps[i].command);
    for (int i = 0; i < 10; ++i) app->command(kUndo);
    EXPECT_TRUE(app->picture() == loaded);
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_TRUE(app->closeRequested());
    EXPECT_TRUE(platform.messages.empty());  // no save prompt
}

TEST_F(ApplicationTest, UndoRedoAcrossAQuarterTurn) {
    openThroughDialog(addPicture("p.ppm", 16, 10));
    const Image loaded = app->picture().copy();
    app->command(kRotateLeft);
    EXPECT_EQ(app->picture().width(), 10);
    const Image turned = app->picture().copy();
    app->command(kAutoBalance);
    const Image balanced = app->picture().copy();

    app->command(kUndo);
    app->command(kUndo);
    EXPECT_TRUE(app->picture() == loaded);
    EXPECT_EQ(platform.lastProgress(), 83);  // five advances of 100 / 6
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == turned);
    EXPECT_EQ(platform.lastProgress(), 100);  // five advances of 20
    EXPECT_TRUE(menuEnabled(kRedo));
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == balanced);
    EXPECT_FALSE(menuEnabled(kRedo));
    EXPECT_FALSE(platform.button(kRedo)->enabled);
    EXPECT_EQ(platform.statusTexts[1].rfind("File *: ", 0), 0u);

    // A new command after an Undo drops what could have been redone.
    app->command(kUndo);
    EXPECT_TRUE(menuEnabled(kRedo));
    app->command(kBlackAndWhite);
    EXPECT_FALSE(menuEnabled(kRedo));
    app->command(kRedo);
    EXPECT_EQ(app->history().position(), 3);
}

TEST_F(ApplicationTest, RevertRestoresTheLoadedPictureAndEmptiesTheHistory) {
    openThroughDialog(addPicture("p.ppm", 16, 10));
    const Image loaded = app->picture().copy();
    app->command(kAutoBalance);
    app->command(kRotateRight);
    app->command(kUndo);
    app->command(kRevert);
    EXPECT_TRUE(app->picture() == loaded);
    EXPECT_TRUE(app->picture() == app->buffers().original());
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo Last Command");
    EXPECT_EQ(platform.menuTexts.at(kRedo), "Redo Last Command");
    EXPECT_FALSE(menuEnabled(kUndo));
    EXPECT_FALSE(menuEnabled(kRedo));
    EXPECT_FALSE(menuEnabled(kRevert));
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_FALSE(platform.progressOpen);
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_EQ(platform.statusTexts[1].rfind("Original File: ", 0), 0u);
}

TEST_F(ApplicationTest, ViewOriginalThenACommandWorksOnTheEditedPicture) {
    openThroughDialog(addPicture("p.ppm", 16, 10));
    const Image loaded = app->picture().copy();
    app->command(kRotateLeft);
    const Image turned = app->picture().copy();

    app->command(kViewOriginalImage);
    EXPECT_TRUE(app->picture() == loaded);
    EXPECT_EQ(platform.statusTexts[1].rfind("Original File: ", 0), 0u);
    EXPECT_TRUE(app->flags().pictureModified);  // showing the original changes nothing
    app->command(kViewOriginalImage);           // a second time changes nothing either
    EXPECT_TRUE(app->buffers().stash() == turned);

    app->command(kRotateRight);
    // The edited (turned) picture was brought back and turned back.
    EXPECT_TRUE(app->picture() == loaded);
    EXPECT_FALSE(app->buffers().originalShown());
    app->command(kUndo);
    EXPECT_TRUE(app->picture() == turned);
}

TEST_F(ApplicationTest, PictureCommandsKeepTheCursorAndSetTheSuffix) {
    openThroughDialog(addPicture("p.ppm"));
    EXPECT_EQ(app->saveSuffix(), "");
    app->command(kBlackAndWhite);
    EXPECT_EQ(app->saveSuffix(), "_Opt ");
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_FALSE(platform.progressOpen);
    EXPECT_EQ(platform.statusTexts[2], " ");
    // Grey first: every pixel's channels are equal.
    const Image& picture = app->picture();
    for (int x = 0; x < picture.width(); ++x) {
        const std::uint8_t* p = picture.pixel(x, 3);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
}

}  // namespace
}  // namespace orvantix::shell::testing
