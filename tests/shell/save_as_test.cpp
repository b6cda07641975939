#include "application_fixture.h"

#include "document/picture_reader.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

TEST_F(ApplicationTest, BalanceUndoRedoThenSaveAsPngReadsBackTheSamePixels) {
    openThroughDialog(addPicture("beach.ppm", 24, 16));
    const Image loaded = app->picture().copy();
    app->command(kAutoBalance);
    const Image balanced = app->picture().copy();
    ASSERT_FALSE(balanced == loaded);
    app->command(kUndo);
    app->command(kRedo);
    ASSERT_TRUE(app->picture() == balanced);

    // The user picks the PNG entry and types another extension: the PNG extension wins.
    const std::string typed = picturePath("out.bmp").string();
    platform.saveResults.push_back(FakePlatform::chosen(typed, 8));
    app->command(kSaveAs);

    ASSERT_EQ(platform.saveRequests.size(), 1u);
    const FileDialogRequest& request = platform.saveRequests[0];
    EXPECT_EQ(request.initialPath, picturePath("beach_Opt").string());
    EXPECT_EQ(request.filters.size(), 14u);
    EXPECT_EQ(request.selectedFilter, 9);  // the PPM entry of the current type
    EXPECT_EQ(request.filters[7].description, "PNG Files (*.PNG)");

    const std::filesystem::path written = picturePath("out.png");
    EXPECT_EQ(app->currentFilePath(), written.string());
    EXPECT_EQ(app->currentFileTitle(), "out.png");
    EXPECT_EQ(app->currentFileType(), 4);
    EXPECT_EQ(platform.caption, " Orvantix:   out.png ");
    EXPECT_EQ(platform.statusTexts[1], "Original File: out.png       Picture size: 24x16 pixels. ");
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_EQ(app->saveSuffix(), "");
    EXPECT_FALSE(menuEnabled(kUndo));
    EXPECT_FALSE(menuEnabled(kRedo));
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo Last Command");
    EXPECT_EQ(platform.cursor, CursorShape::Normal);
    EXPECT_FALSE(std::filesystem::exists(picturePath("out.bmp")));

    const PictureRead back = readPicture(app->library(), written);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.fileType, 4);
    EXPECT_TRUE(back.image == balanced);
    EXPECT_TRUE(app->picture() == balanced);
}

TEST_F(ApplicationTest, SaveAsWhileTheOriginalIsShownWritesTheEditedPicture) {
    openThroughDialog(addPicture("p.ppm", 10, 6));
    app->command(kRotateLeft);
    const Image turned = app->picture().copy();
    app->command(kViewOriginalImage);
    platform.saveResults.push_back(FakePlatform::chosen(picturePath("q").string(), 9));
    app->command(kSaveAs);
    const PictureRead back = readPicture(app->library(), picturePath("q.ppm"));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_TRUE(back.image == turned);
}

TEST_F(ApplicationTest, AFailedWriteKeepsTheChangesAndTheHistory) {
    const std::string source = addPicture("p.ppm");
    openThroughDialog(source);
    app->command(kAutoBalance);
    platform.saveResults.push_back(
        FakePlatform::chosen((folder / "no such folder" / "x.png").string(), 8));
    app->command(kSaveAs);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("not saved"), std::string::npos);
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_TRUE(menuEnabled(kUndo));
    EXPECT_EQ(app->currentFilePath(), source);
    EXPECT_EQ(platform.caption, " Orvantix:   p.ppm ");
    EXPECT_EQ(platform.cursor, CursorShape::Normal);
}

TEST_F(ApplicationTest, ACancelledSaveChangesNothing) {
    openThroughDialog(addPicture("p.ppm"));
    app->command(kAutoBalance);
    app->command(kSaveAs);  // no scripted result: cancelled
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_TRUE(menuEnabled(kUndo));
    EXPECT_EQ(app->saveSuffix(), "_Opt ");

    FileDialogResult failed;
    failed.outcome = FileDialogResult::Outcome::Failed;
    failed.errorCode = 0x3003;
    platform.saveResults.push_back(failed);
    app->command(kSaveAs);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Cannot Open This Dialog");
    EXPECT_TRUE(app->flags().pictureModified);
}

TEST_F(ApplicationTest, YesToTheSaveQuestionSavesBeforeMovingOn) {
    addPicture("b.ppm");
    openThroughDialog(addPicture("a.ppm"));
    app->command(kBlackAndWhite);
    const Image grey = app->picture().copy();

    // Yes, then cancel the Save dialog: Next stops.
    platform.answers.push_back(MessageAnswer::Yes);
    app->command(kNext);
    EXPECT_EQ(app->currentFileTitle(), "a.ppm");
    EXPECT_TRUE(app->flags().pictureModified);

    // Yes and save: Next goes on once the file is written.
    platform.answers.push_back(MessageAnswer::Yes);
    platform.saveResults.push_back(FakePlatform::chosen(picturePath("a_Opt").string(), 9));
    app->command(kNext);
    EXPECT_EQ(app->currentFileTitle(), "b.ppm");
    EXPECT_EQ(platform.cursor, CursorShape::Normal);
    const PictureRead saved = readPicture(app->library(), picturePath("a_Opt.ppm"));
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_TRUE(saved.image == grey);
}

}  // namespace
}  // namespace orvantix::shell::testing

namespace orvantix::shell::testing {
namespace {

TEST_F(ApplicationTest, SaveAsAfterAnUndoLeavesNothingToUndoOrRedo) {
    openThroughDialog(addPicture("p.ppm"));
    app->command(command::kAutoBalance);
    app->command(command::kRotateLeft);
    app->command(command::kUndo);
    ASSERT_TRUE(menuEnabled(command::kRedo));
    platform.saveResults.push_back(FakePlatform::chosen(picturePath("p_Opt.ppm").string(), 9));
    app->command(command::kSaveAs);
    EXPECT_FALSE(menuEnabled(command::kUndo));
    EXPECT_FALSE(menuEnabled(command::kRedo));
    EXPECT_FALSE(menuEnabled(command::kRevert));
    EXPECT_FALSE(platform.button(command::kRedo)->enabled);
    EXPECT_FALSE(platform.button(command::kUndo)->enabled);
    EXPECT_EQ(platform.menuTexts.at(command::kRedo), "Redo Last Command");
}

}  // namespace
}  // namespace orvantix::shell::testing
