#include "support/application_fixture.h"
#include "document/picture_reader.h"
#include "files/data_folder.h"
#include "shell/batch_dialog_form.h"
#include "shell/status_texts.h"

#include <fstream>

namespace orvantix::shell::testing {
namespace {

using namespace command;
using files::BatchBox;
using files::BatchSaveOption;

class BatchCommandTest : public ApplicationTest {
protected:
    struct PictureSize {
        int width = 0;
        int height = 0;
        friend bool operator==(const PictureSize&, const PictureSize&) = default;
    };

    /// The dialog answered by `steps` (on the form, with the platform behind it), then OK.
    void runWith(const std::vector<std::string>& chosen,
                 const std::function<void(files::BatchForm&)>& steps = {}) {
        platform.openResults.push_back(FakePlatform::chosenFiles(chosen));
        platform.dialogScript = [steps](DialogForm& form) {
            auto& dialog = static_cast<BatchDialogForm&>(form);
            dialog.selectFiles();
            if (steps) steps(dialog.form());
            return dialog.accept() ? DialogOutcome::Accepted : DialogOutcome::Cancelled;
        };
        app->command(kBatchProcessing);
    }

    PictureSize sizeOf(const std::filesystem::path& file) const {
        const PictureRead read = readPicture(app->library(), file);
        EXPECT_TRUE(read.ok()) << file << ": " << read.error;
        return {read.image.width(), read.image.height()};
    }

    std::filesystem::path dialogValuesFile() const {
        return files::DataFolder(folder / "data").dialogValuesFile();
    }
};

// A run over good, unreadable and unsupported files: the good ones are written into the
// subfolder at the fitted size, each shown as it is finished with the bar moving once per
// accepted file; the picture is closed at the end and one message names every file not
// written and why.
TEST_F(BatchCommandTest, RunWritesReportsAndClosesThePicture) {
    openThroughDialog(addPicture("open.ppm", 30, 20));
    const std::string wide = addPicture("wide.ppm", 800, 400);
    const std::string tall = addPicture("tall.ppm", 100, 200);
    const std::string broken = picturePath("broken.ppm").string();
    std::ofstream(broken) << "P6\n40 40\n255\nshort";
    const std::string notes = picturePath("notes.txt").string();
    std::ofstream(notes) << "not a picture";

    std::vector<std::pair<int, int>> shown;
    std::vector<std::string> pictureTexts;
    platform.onImmediateRepaint = [&] {
        shown.emplace_back(app->picture().width(), app->picture().height());
        pictureTexts.push_back(platform.statusTexts[1]);
    };
    runWith({tall, notes, wide, broken});

    EXPECT_EQ(platform.dialogsShown, std::vector<DialogKind>{DialogKind::BatchProcessing});
    const std::filesystem::path out = folder / "pictures" / "Small Copy";
    EXPECT_EQ(sizeOf(out / "wide.ppm"), (PictureSize{400, 200}));
    EXPECT_EQ(sizeOf(out / "tall.ppm"), (PictureSize{150, 300}));
    EXPECT_FALSE(std::filesystem::exists(out / "broken.ppm"));
    EXPECT_FALSE(std::filesystem::exists(out / "notes.txt"));

    // The window is painted whole once the dialog has gone, then each picture read at once, in
    // name order: broken (not read) is not.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 0}, {150, 300}, {400, 200}}));
    ASSERT_EQ(pictureTexts.size(), 3u);
    EXPECT_NE(pictureTexts[1].find("tall.ppm"), std::string::npos) << pictureTexts[1];
    EXPECT_NE(pictureTexts[2].find("400x200"), std::string::npos) << pictureTexts[2];
    EXPECT_EQ(platform.progressPositions, (std::vector<int>{0, 33, 67, 100}));
    EXPECT_FALSE(platform.progressOpen);
    EXPECT_EQ(platform.waitDepth, 0);

    EXPECT_TRUE(app->picture().empty());
    EXPECT_EQ(platform.caption, kEmptyCaption);
    ASSERT_EQ(platform.messages.size(), 1u);
    const FakePlatform::Message& report = platform.messages.back();
    EXPECT_EQ(report.caption, "Batch Processing");
    EXPECT_EQ(report.icon, MessageIcon::Warning);
    EXPECT_NE(report.text.find("2 written, 1 skipped, 1 failed."), std::string::npos)
        << report.text;
    EXPECT_NE(report.text.find(broken), std::string::npos) << report.text;
    EXPECT_NE(report.text.find(notes + ": not a supported file type"), std::string::npos)
        << report.text;
    EXPECT_EQ(report.text.find(wide), std::string::npos) << report.text;
}

// The picture on display goes even when no file of the run could be shown: the window ends
// empty, with no picture command left to run on a picture that is not there.
TEST_F(BatchCommandTest, ARunThatShowsNoPictureLeavesTheWindowEmpty) {
    openThroughDialog(addPicture("open.ppm", 30, 20));
    const std::string broken = picturePath("broken.ppm").string();
    std::ofstream(broken) << "P6\n40 40\n255\nshort";
    runWith({broken});
    EXPECT_TRUE(app->picture().empty());
    EXPECT_EQ(platform.caption, kEmptyCaption);
    EXPECT_FALSE(menuEnabled(kAutoBalance));
    EXPECT_FALSE(menuEnabled(kSaveAs));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("0 written, 0 skipped, 1 failed."), std::string::npos);
}

// When every file is written there is nothing to say; the choices of the dialog are stored.
TEST_F(BatchCommandTest, ARunThatWritesEverythingSaysNothing) {
    const std::string a = addPicture("a.ppm", 40, 30);
    const std::string b = addPicture("b.ppm", 40, 30);
    runWith({b, a}, [](files::BatchForm& form) {
        form.saveOptionClicked(BatchSaveOption::CreateSubfolder);
        form.saveOptionClicked(BatchSaveOption::UseSuffix);
        form.edited(BatchBox::Suffix, "_half");
        form.percentClicked();
        form.sliderMoved(50);
        form.convertChosen();
        form.convertEntryChosen(7);  // *.PNG
    });
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(sizeOf(picturePath("a_half.png")), (PictureSize{20, 15}));
    EXPECT_EQ(sizeOf(picturePath("b_half.png")), (PictureSize{20, 15}));
    const std::optional<files::DialogValues> stored = files::readDialogValuesFile(dialogValuesFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->batch.percent, 50);
    EXPECT_EQ(stored->batch.convertToPattern.substr(0, 5), "*.PNG");
}

// The run lets the picture on display go: one with unsaved changes is offered for saving
// first. Cancel there runs nothing and keeps it; No runs and closes it without asking again.
TEST_F(BatchCommandTest, AnUnsavedPictureIsOfferedForSavingBeforeTheRun) {
    const std::string input = addPicture("in.ppm", 40, 30);
    const std::filesystem::path output = folder / "pictures" / "Small Copy" / "in.ppm";
    openThroughDialog(addPicture("edited.ppm"));
    app->command(kAutoBalance);
    ASSERT_TRUE(app->flags().pictureModified);

    platform.answers.push_back(MessageAnswer::Cancel);
    runWith({input});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, saveChangesQuestion("edited.ppm"));
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(app->picture().empty());
    EXPECT_TRUE(app->flags().pictureModified);

    platform.answers.push_back(MessageAnswer::No);
    runWith({input});
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, saveChangesQuestion("edited.ppm"));
    EXPECT_TRUE(std::filesystem::exists(output));
    EXPECT_TRUE(app->picture().empty());
    EXPECT_FALSE(app->flags().pictureModified);
}

// Cancel runs nothing, keeps the picture and stores the changed choices; a failed file dialog
// is reported by its code and the platform's reason and leaves the dialog without files.
TEST_F(BatchCommandTest, CancelStoresTheChoicesAndRunsNothing) {
    openThroughDialog(addPicture("open.ppm"));
    FileDialogResult failed;
    failed.outcome = FileDialogResult::Outcome::Failed;
    failed.errorCode = 12290;
    failed.errorText = "The name has a character the folder does not take.";
    platform.openResults.push_back(failed);
    bool refused = false;
    platform.dialogScript = [&](DialogForm& form) {
        auto& dialog = static_cast<BatchDialogForm&>(form);
        dialog.selectFiles();
        refused = !dialog.accept();
        dialog.form().edited(BatchBox::Prefix, "Web_");
        return DialogOutcome::Cancelled;
    };
    app->command(kBatchProcessing);

    EXPECT_TRUE(refused);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "A filename is invalid.\n\n" + failed.errorText);
    EXPECT_EQ(platform.messages[0].caption, "Cannot Open This Dialog");
    EXPECT_EQ(platform.messages[1].text, files::kNoFilesSelectedText);
    ASSERT_EQ(platform.openRequests.size(), 2u);  // the picture's Open, then the batch's
    const FileDialogRequest& request = platform.openRequests.back();
    EXPECT_TRUE(request.multipleFiles);
    EXPECT_EQ(request.filters.size(), 16u);
    EXPECT_EQ(request.filters[0].description, "All available formats (*.*)");
    EXPECT_EQ(request.selectedFilter, 1);
    EXPECT_TRUE(request.initialFolder.empty());
    EXPECT_FALSE(app->picture().empty());
    const std::optional<files::DialogValues> stored = files::readDialogValuesFile(dialogValuesFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->batch.prefix.substr(0, 4), "Web_");
    EXPECT_EQ(stored->batch.usePrefix, 0);
}

// "Overwrite original files" is stored with the dialog's values, so every run that would replace
// originals asks first, defaulting to No: the stored tick of an earlier run replaces nothing
// until the user says Yes to this run.
TEST_F(BatchCommandTest, EveryRunThatReplacesOriginalsAsksFirst) {
    const std::string a = addPicture("a.ppm", 40, 30);
    const std::string b = addPicture("b.ppm", 40, 30);
    const std::string notes = picturePath("notes.txt").string();
    std::ofstream(notes) << "not a picture";
    const auto tickOverwrite = [](files::BatchForm& form) { form.saveOptionClicked(BatchSaveOption::Overwrite); };
    struct Run {
        const char* name;
        std::function<void(files::BatchForm&)> steps;
        MessageAnswer answer;
        PictureSize afterwards;
    };
    const std::vector<Run> runs = {
        {"ticked now, answered No", tickOverwrite, MessageAnswer::No, {40, 30}},
        {"ticked from the stored values, answered No", {}, MessageAnswer::No, {40, 30}},
        {"ticked from the stored values, answered Yes", {}, MessageAnswer::Yes, {400, 300}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        platform.messages.clear();
        platform.answers = {run.answer};
        runWith({a, b, notes}, [&](files::BatchForm& form) {
            if (run.steps) run.steps(form);
            form.fitClicked();
            form.presetChosen(3);
            ASSERT_TRUE(form.saveOptionChecked(BatchSaveOption::Overwrite));
        });
        ASSERT_FALSE(platform.messages.empty());
        const FakePlatform::Message& question = platform.messages.front();
        EXPECT_EQ(question.buttons, MessageButtons::YesNoDefaultNo);
        EXPECT_EQ(question.caption, "Batch Processing");
        EXPECT_NE(question.text.find("replace 2 original files"), std::string::npos) << question.text;
        EXPECT_EQ(sizeOf(a), run.afterwards);
        EXPECT_EQ(sizeOf(b), run.afterwards);
        const std::optional<files::DialogValues> stored = files::readDialogValuesFile(dialogValuesFile());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->batch.overwrite, 1);
    }
}

// A run that writes copies elsewhere asks nothing.
TEST_F(BatchCommandTest, CopiesBesideTheOriginalsAreWrittenWithoutAQuestion) {
    const std::string a = addPicture("a.ppm", 40, 30);
    runWith({a}, [](files::BatchForm& form) { form.saveOptionClicked(BatchSaveOption::UseSuffix); });
    EXPECT_TRUE(platform.messages.empty());
}

// Batch Processing is there with and without a picture.
TEST_F(BatchCommandTest, IsAvailableWithAndWithoutAPicture) {
    EXPECT_TRUE(menuEnabled(kBatchProcessing));
    openThroughDialog(addPicture("a.ppm"));
    EXPECT_TRUE(menuEnabled(kBatchProcessing));
}

}  // namespace
}  // namespace orvantix::shell::testing
