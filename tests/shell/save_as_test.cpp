/*
 * Drives Save As through the application over the fake platform, with the file dialog's results
 * and the answers to questions scripted beforehand. The tests check the request shown to the user,
 * the extension that the chosen filter forces on the typed name, and the state after a write:
 * title, caption, status, an empty history and a cleared save suffix. Failed, cancelled and
 * refused saves must leave the changes and the history in place. A byte listing of the pictures
 * folder, taken before and after, shows that only the file named in the replace question is
 * written.
 */
#include "support/application_fixture.h"

#include "document/picture_reader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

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
    // Filter 8 is the PNG entry, and filters[7] holds its description below, so filter numbers
    // count from 1.
    platform.saveResults.push_back(FakePlatform::chosen(typed, 8));
    app->command(kSaveAs);

    ASSERT_EQ(platform.saveRequests.size(), 1u);
    const FileDialogRequest& request = platform.saveRequests[0];
    // The suggested name is the picture's name plus the save suffix, with no extension.
    EXPECT_EQ(request.initialPath, picturePath("beach_Opt").string());
    EXPECT_EQ(request.filters.size(), 14u);
    EXPECT_EQ(request.selectedFilter, 9);  // the PPM entry of the current type
    EXPECT_EQ(request.filters[7].description, "PNG Files (*.PNG)");

    // The PNG entry replaces the typed extension, so out.bmp is written as out.png.
    const std::filesystem::path written = picturePath("out.png");
    EXPECT_EQ(app->currentFilePath(), written.string());
    EXPECT_EQ(app->currentFileTitle(), "out.png");
    EXPECT_EQ(app->currentFileType(), 4);
    EXPECT_EQ(platform.caption, " Orvantix:   out.png ");
    EXPECT_EQ(platform.statusTexts[1], "Original File: out.png       Picture size: 24x16 pixels. ");
    EXPECT_FALSE(app->flags().pictureModified);
    // A written file clears the suffix, which is "_Opt " while the picture has unsaved changes.
    EXPECT_EQ(app->saveSuffix(), "");
    EXPECT_FALSE(menuEnabled(kUndo));
    EXPECT_FALSE(menuEnabled(kRedo));
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo Last Command");
    // Every wait begun during the save was also ended.
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_FALSE(std::filesystem::exists(picturePath("out.bmp")));

    const PictureRead back = readPicture(app->library(), written);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.fileType, 4);
    // The file read back and the picture still shown are both the balanced pixels that undo and
    // redo brought back.
    EXPECT_TRUE(back.image == balanced);
    EXPECT_TRUE(app->picture() == balanced);
}

TEST_F(ApplicationTest, SaveAsWhileTheOriginalIsShownWritesTheEditedPicture) {
    openThroughDialog(addPicture("p.ppm", 10, 6));
    app->command(kRotateLeft);
    const Image turned = app->picture().copy();
    app->command(kViewOriginalImage);
    // Filter 9 is the PPM entry; the name has no extension, so q.ppm is written.
    platform.saveResults.push_back(FakePlatform::chosen(picturePath("q").string(), 9));
    app->command(kSaveAs);
    // The file holds the rotated picture even though the original was on screen when saving.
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
    // The file path and caption still name the source, so a failed write is not taken as a new
    // current file.
    EXPECT_EQ(app->currentFilePath(), source);
    EXPECT_EQ(platform.caption, " Orvantix:   p.ppm ");
    EXPECT_EQ(platform.waitDepth, 0);
}

TEST_F(ApplicationTest, ACancelledSaveChangesNothing) {
    openThroughDialog(addPicture("p.ppm"));
    app->command(kAutoBalance);
    app->command(kSaveAs);  // no scripted result: cancelled
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_TRUE(menuEnabled(kUndo));
    EXPECT_EQ(app->saveSuffix(), "_Opt ");

    // A dialog failure with a code of its own is shown under the caption for a dialog that could
    // not open.
    FileDialogResult failed;
    failed.outcome = FileDialogResult::Outcome::Failed;
    failed.errorCode = 0x3003;
    platform.saveResults.push_back(failed);
    app->command(kSaveAs);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Cannot Open This Dialog");
    EXPECT_TRUE(app->flags().pictureModified);

    // A failure without a code of its own is told by the platform's reason.
    failed.errorCode = 0xFFFF;
    failed.errorText = "The dialog reported a file type that is not one of its own.";
    platform.saveResults.push_back(failed);
    app->command(kSaveAs);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, failed.errorText);
    EXPECT_TRUE(app->flags().pictureModified);
}

// The first Yes is followed by no scripted save result, so the Save dialog is cancelled and Next
// must stay on a.ppm.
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
    // Next moves on only once a_Opt.ppm is written, and the saved file holds the grey picture.
    app->command(kNext);
    EXPECT_EQ(app->currentFileTitle(), "b.ppm");
    EXPECT_EQ(platform.waitDepth, 0);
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
    // Undo leaves a step to redo, which the save must also clear.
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

namespace orvantix::shell::testing {
namespace {

using Listing = std::map<std::string, std::string>;

// Every file of the folder with its bytes.
Listing folderListing(const std::filesystem::path& folder) {
    // Maps each file name in the folder, not its subfolders, to all its bytes, so two listings
    // compare both names and contents.
    Listing listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        listing[entry.path().filename().string()] = std::string(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return listing;
}

bool startsWith(const std::string& bytes, std::string_view magic) {
    // False when the bytes are shorter than the magic, since only a substring that long could
    // compare equal.
    return bytes.compare(0, magic.size(), magic) == 0;
}

TEST_F(ApplicationTest, SaveAsAsksAboutTheFileItWritesAndWritesOnlyThatFile) {
    constexpr std::string_view kJpeg = "\xFF\xD8\xFF";
    constexpr std::string_view kTiff = "II*";
    constexpr std::string_view kPng = "\x89PNG";
    // One round of the Save dialog: the name typed, the filter number, the answer to the replace
    // question if one comes, and the name the question must be about.
    struct Step {
        const char* typed;
        int filter;
        /// The answer to the replace question, when one is expected.
        std::optional<MessageAnswer> answer;
        const char* askedAbout;
    };
    struct Case {
        const char* name;
        std::vector<std::string> present;
        std::vector<Step> steps;
        /// Null: the save ends cancelled and nothing is written.
        const char* written;
        std::string_view magic;
    };
    // holiday.photo.jpg with filter 4 is written as holiday.jpg, which replaces only the last
    // extension, so the question is about holiday.jpg and the typed file stays as it was.
    const Case cases[] = {
        {"typed extension differs: asks about the file written",
         {"holiday.photo.jpg", "holiday.jpg"},
         {{"holiday.photo.jpg", 4, MessageAnswer::Yes, "holiday.jpg"}},
         "holiday.jpg", kJpeg},
        {"only the typed name exists: no question, it stays",
         {"holiday.photo.jpg"},
         {{"holiday.photo.jpg", 4, std::nullopt, nullptr}},
         "holiday.jpg", kJpeg},
        {"the suggested name gets its extension, then is asked about",
         {"photo_Opt.jpg"},
         {{"photo_Opt", 4, MessageAnswer::Yes, "photo_Opt.jpg"}},
         "photo_Opt.jpg", kJpeg},
        {"No brings the dialog back; another name is written",
         {"e5.tif"},
         {{"e5", 12, MessageAnswer::No, "e5.tif"}, {"e6", 12, std::nullopt, nullptr}},
         "e6.tif", kTiff},
        {"No, then the dialog is cancelled: nothing is written",
         {"e5.tif"},
         {{"e5", 12, MessageAnswer::No, "e5.tif"}},
         nullptr, {}},
        {"another type of the same name is no reason to ask",
         {"new.jpg"},
         {{"new.jpg", 8, std::nullopt, nullptr}},
         "new.png", kPng},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path pictures = folder / "pictures";
        // A fresh, empty pictures folder for each case, so files from one case are not present in
        // the next.
        std::filesystem::remove_all(pictures);
        std::filesystem::create_directories(pictures);
        // Opening another picture while the last one is modified asks whether to save, and No lets
        // it open without a save.
        if (app->flags().pictureModified) platform.answers.push_back(MessageAnswer::No);
        openThroughDialog(addPicture("photo.ppm", 12, 8));
        app->command(command::kAutoBalance);
        // Reset after the opening and the balance, so the messages and requests seen below come
        // from this save alone.
        platform = FakePlatform();  // record this save alone
        for (const std::string& name : c.present)
            std::ofstream(picturePath(name), std::ios::binary) << "old " << name;
        const Listing before = folderListing(pictures);

        for (const Step& step : c.steps) {
            platform.saveResults.push_back(
                FakePlatform::chosen(picturePath(step.typed).string(), step.filter));
            if (step.answer) platform.answers.push_back(*step.answer);
        }
        // One Save As goes through every scripted step: each No brings the dialog back with the
        // next result.
        app->command(command::kSaveAs);

        // One question for every step that expects one, about the final name.
        std::vector<std::string> expectedQuestions;
        for (const Step& step : c.steps)
            if (step.askedAbout != nullptr)
                expectedQuestions.push_back(std::string(step.askedAbout) +
                                            " already exists.\nDo you want to replace it?");
        std::vector<std::string> questions;
        for (const FakePlatform::Message& message : platform.messages) {
            questions.push_back(message.text);
            EXPECT_EQ(message.caption, "Confirm Save As");
            EXPECT_EQ(message.buttons, MessageButtons::YesNo);
            EXPECT_EQ(message.icon, MessageIcon::Warning);
        }
        EXPECT_EQ(questions, expectedQuestions);
        EXPECT_TRUE(platform.answers.empty());

        // No shows the dialog again with what the user had chosen.
        ASSERT_EQ(platform.saveRequests.size(), c.written ? c.steps.size() : c.steps.size() + 1);
        // Each reopened dialog starts from the name and filter of the step before it.
        for (std::size_t i = 1; i < platform.saveRequests.size(); ++i) {
            EXPECT_EQ(platform.saveRequests[i].initialPath,
                      picturePath(c.steps[i - 1].typed).string());
            EXPECT_EQ(platform.saveRequests[i].selectedFilter, c.steps[i - 1].filter);
        }

        Listing after = folderListing(pictures);
        // Only the written file may change: all other files match the listing from before, byte
        // for byte.
        if (c.written != nullptr) {
            ASSERT_EQ(after.count(c.written), 1u);
            EXPECT_TRUE(startsWith(after.at(c.written), c.magic));
            EXPECT_EQ(app->currentFilePath(), picturePath(c.written).string());
            EXPECT_FALSE(app->flags().pictureModified);
            after.erase(c.written);
            Listing expectedRest = before;
            expectedRest.erase(c.written);
            EXPECT_EQ(after, expectedRest);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(app->flags().pictureModified);
            EXPECT_EQ(app->currentFilePath(), picturePath("photo.ppm").string());
        }
    }
}

}  // namespace
}  // namespace orvantix::shell::testing
