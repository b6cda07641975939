// Tools / Resize over the fake platform: the dialog's result, the history step, the values file.
#include "support/application_fixture.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"
#include "shell/resize_dialog_form.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace orvantix::shell::testing {
namespace {

using namespace command;
using geometry::PictureSize;
using geometry::ResizeField;
using geometry::SizeMode;

// Answers the Resize dialog through a scripted form and reads back the dialog values file that the
// application writes.
class ResizeCommandTest : public ApplicationTest {
protected:
    std::filesystem::path valuesFile() const {
        // The values file lives in the data folder under the test's own folder, so each run starts
        // from its own copy.
        return files::DataFolder(folder / "data").dialogValuesFile();
    }
    files::ResizeDialogValues storedValues() const {
        const auto stored = files::readDialogValuesFile(valuesFile());
        // A missing or unreadable file fails the test, and default values are returned so the
        // comparison that follows can still run.
        EXPECT_TRUE(stored.has_value());
        return stored ? stored->resize : files::ResizeDialogValues{};
    }
    /// Answers the next dialog with `act` on its form, then `outcome`.
    void answerDialog(std::function<void(ResizeDialogForm&)> act, DialogOutcome outcome) {
        // The kind is checked before the cast to ResizeDialogForm, so a different dialog fails the
        // check instead of being driven as a Resize form.
        platform.dialogScript = [act, outcome](DialogForm& form) {
            EXPECT_EQ(form.kind(), DialogKind::Resize);
            act(static_cast<ResizeDialogForm&>(form));
            return outcome;
        };
    }
    std::string undoLabel() const {
        const auto text = platform.menuTexts.find(kUndo);
        // Empty when the platform never received a text for Undo.
        return text == platform.menuTexts.end() ? std::string() : text->second;
    }
};

TEST_F(ResizeCommandTest, StepInTheHistoryOnlyWhenTheDialogAsksForAnotherSize) {
    struct Case {
        const char* name;
        std::function<void(ResizeDialogForm&)> act;
        DialogOutcome outcome;
        PictureSize expectedSize;
        bool recorded;
    };
    // Enters the field before typing into it, the way a user would focus it first.
    const auto type = [](ResizeField field, const char* text) {
        return [field, text](ResizeDialogForm& f) {
            f.focusEntered(field);
            f.textEdited(field, text);
        };
    };
    // Switches to fitting into a rectangle and then picks one of the listed rectangles by its
    // number.
    const auto fit = [](int choice) {
        return [choice](ResizeDialogForm& f) {
            f.sizeModeClicked(SizeMode::FitToRectangle);
            f.rectangleChosen(choice);
        };
    };
    // On 16 x 8: width 8 keeps the 2:1 aspect, giving 8 x 4; 150 percent gives 24 x 12; fitting
    // into 400 x 300 scales by 400 / 16 = 25, giving 400 x 200, which fits under 300.
    const std::vector<Case> cases = {
        {"exact size, aspect kept", type(ResizeField::Width, "8"), DialogOutcome::Accepted,
         {8, 4}, true},
        {"percent of 150", type(ResizeField::WidthPercent, "150"), DialogOutcome::Accepted,
         {24, 12}, true},
        {"exact size unchanged", [](ResizeDialogForm&) {}, DialogOutcome::Accepted, {16, 8}, false},
        {"a size typed and cancelled", type(ResizeField::Width, "8"), DialogOutcome::Cancelled,
         {16, 8}, false},
        {"fit into 400 x 300: the width decides", fit(3), DialogOutcome::Accepted, {400, 200},
         true},
        {"percent at 100 still records a step",
         [](ResizeDialogForm& f) { f.sizeModeClicked(SizeMode::Percent); },
         DialogOutcome::Accepted, {16, 8}, true},
        {"fit to a rectangle choice outside 1 to 4 records a step too", fit(9),
         DialogOutcome::Accepted, {16, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the application and the platform, so dialog values and history left
        // by one case cannot shape the next.
        app.reset();
        platform = FakePlatform();
        SetUp();
        openThroughDialog(addPicture("a.ppm", 16, 8));
        // A step made before the resize gives the Undo menu a label of its own, so a resize that
        // records nothing can be seen to leave it untouched.
        app->command(kAutoBalance);
        const Image before = app->picture().copy();
        const std::string labelBefore = undoLabel();
        const int positionBefore = app->history().position();

        answerDialog(c.act, c.outcome);
        app->command(kResize);

        EXPECT_EQ(platform.dialogsShown, std::vector<DialogKind>{DialogKind::Resize});
        EXPECT_EQ((PictureSize{app->picture().width(), app->picture().height()}), c.expectedSize);
        EXPECT_EQ(app->history().position(), positionBefore + (c.recorded ? 1 : 0));
        if (!c.recorded) {
            EXPECT_TRUE(app->picture() == before);
            EXPECT_EQ(undoLabel(), labelBefore);
            continue;
        }
        EXPECT_EQ(undoLabel(), "Undo (Resize)");
        EXPECT_EQ(app->history().level(app->history().position()).code, command_codes::kResize);
        // A recorded step sets the save suffix to the configured one.
        EXPECT_EQ(app->saveSuffix(), app->configuration().saveSuffix);
        EXPECT_TRUE(app->flags().pictureModified);
        // Cases at 100 percent or with a choice outside 1 to 4 record a step while leaving the
        // pixels unchanged.
        if (c.expectedSize == PictureSize{16, 8}) {
            EXPECT_TRUE(app->picture() == before);
        }
        // Undo must bring back exactly the picture from before the resize.
        app->command(kUndo);
        EXPECT_TRUE(app->picture() == before);
    }
}

TEST_F(ResizeCommandTest, DialogValuesFileFollowsMethodClicksOkAndCancel) {
    openThroughDialog(addPicture("a.ppm", 16, 8));
    // What the file held when the method was clicked, before the dialog closed.
    files::ResizeDialogValues atClick;
    answerDialog(
        [&](ResizeDialogForm& f) {
            f.methodChosen(1);
            // Reading the file inside the action shows that the method click writes it at once,
            // before the dialog closes.
            atClick = storedValues();
            f.sizeModeClicked(SizeMode::Percent);
            f.sliderMoved(0);
        },
        DialogOutcome::Cancelled);
    app->command(kResize);
    EXPECT_EQ(atClick.method, 1);
    EXPECT_EQ(atClick.sizeMode, 0) << "the click stores the settings as they were then";
    // Cancel still stores the settings left in the dialog, including the Percent mode clicked
    // after the method.
    EXPECT_EQ(storedValues(), (files::ResizeDialogValues{1, 2, 3, 600, 400, 1}));
    EXPECT_EQ(app->dialogValues().resize, storedValues());

    // The next opening starts from the file, which may have changed in between.
    files::DialogValues edited = *files::readDialogValuesFile(valuesFile());
    edited.resize = {2, 1, 4, 300, 200, 55};
    ASSERT_TRUE(files::writeDialogValuesFile(valuesFile(), edited).ok());
    geometry::ResizeSettings seen;
    answerDialog(
        [&](ResizeDialogForm& f) {
            // Taken before any edit, so these are the settings the dialog opened with.
            seen = f.settings();
            f.focusEntered(ResizeField::CustomWidth);
            f.textEdited(ResizeField::CustomWidth, "12");
        },
        DialogOutcome::Accepted);
    app->command(kResize);
    EXPECT_EQ(seen.choice.rectangleChoice, 4);
    EXPECT_EQ(seen.choice.customWidth, 300);
    EXPECT_EQ(storedValues(), (files::ResizeDialogValues{2, 1, 4, 12, 200, 55}));
    // 16 x 8 into 12 x 200: 12 x 8 > 200 x 16 is false, so the width is fixed.
    EXPECT_EQ((PictureSize{app->picture().width(), app->picture().height()}), (PictureSize{12, 6}));
    EXPECT_EQ(storedValues().customWidth, 12);
}

TEST_F(ResizeCommandTest, ActiveFieldIsKeptFromOneUseToTheNext) {
    openThroughDialog(addPicture("a.ppm", 16, 8));
    answerDialog([](ResizeDialogForm& f) { f.focusEntered(ResizeField::HeightPercent); },
                 DialogOutcome::Cancelled);
    app->command(kResize);
    std::optional<ResizeField> active;
    // The second opening starts in the field that was active when the first one closed.
    answerDialog([&](ResizeDialogForm& f) { active = f.activeField(); }, DialogOutcome::Cancelled);
    app->command(kResize);
    EXPECT_EQ(active, ResizeField::HeightPercent);
}

TEST_F(ResizeCommandTest, ValuesFileThatCannotBeWrittenIsNamedAndKeptIntact) {
    openThroughDialog(addPicture("a.ppm", 16, 8));
    const std::string before = *files::readDataFile(valuesFile());
    // A file-size limit below the file's length makes every write fail, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit drops, to 16 bytes; the hard limit stays, so the old limit can be set
    // back.
    const rlimit small{16, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    answerDialog([](ResizeDialogForm& f) { f.methodChosen(1); }, DialogOutcome::Cancelled);
    app->command(kResize);
    // Restored before any check, so later writes by the test run are not cut short.
    setrlimit(RLIMIT_FSIZE, &limit);

    ASSERT_EQ(platform.messages.size(), 2u) << "the method click and Cancel";
    for (const FakePlatform::Message& message : platform.messages) {
        EXPECT_NE(message.text.find(valuesFile().string()), std::string::npos) << message.text;
        EXPECT_NE(message.text.find("File too large"), std::string::npos) << message.text;
    }
    // A failed write leaves the old contents of the file in place.
    EXPECT_EQ(*files::readDataFile(valuesFile()), before);
    EXPECT_EQ(app->dialogValues().resize.method, 1) << "the run goes on with the user's choice";
}

TEST_F(ResizeCommandTest, AtOriginalSizeTheScrollBarsFollowTheNewSize) {
    openThroughDialog(addPicture("a.ppm", 16, 8));
    app->command(kOriginalSize);
    answerDialog(
        [](ResizeDialogForm& f) {
            f.focusEntered(ResizeField::Width);
            f.textEdited(ResizeField::Width, "2000");
        },
        DialogOutcome::Accepted);
    app->command(kResize);
    ASSERT_EQ(app->picture().width(), 2000);
    EXPECT_EQ(app->viewMode(), ViewMode::OriginalSize);
    // 16 x 8 at width 2000 keeps its aspect, giving 2000 x 1000, and the ranges are those for 2000
    // in an 800-pixel client width and 1000 in a 600-pixel client height below the toolbar.
    EXPECT_EQ(platform.scrollBars[Orientation::Horizontal].maximum,
              geometry::horizontalScrollRange(2000, 800).maximum);
    EXPECT_EQ(platform.scrollBars[Orientation::Vertical].maximum,
              geometry::verticalScrollRange(1000, 600, app->toolbarBottom()).maximum);
}

TEST_F(ResizeCommandTest, SizeBeyondAnyPictureIsRefusedAndChangesNothing) {
    openThroughDialog(addPicture("a.ppm", 16, 8));
    const Image before = app->picture().copy();
    answerDialog(
        [](ResizeDialogForm& f) {
            f.focusEntered(ResizeField::WidthPercent);
            f.textEdited(ResizeField::WidthPercent, "9999");
            f.focusEntered(ResizeField::Width);
            // Width 99999 on a 16 x 8 picture asks for 99999 x 49999 or so, which is refused
            // before any step is made.
            f.textEdited(ResizeField::Width, "99999");
        },
        DialogOutcome::Accepted);
    app->command(kResize);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("could not be resized"), std::string::npos);
    EXPECT_TRUE(app->picture() == before);
    // Position 1 is the opening, so the refused resize left no step of its own.
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_FALSE(app->flags().pictureModified);
}

TEST_F(ResizeCommandTest, SizeThatDoesNotFitInMemoryLeavesNoTrace) {
    openThroughDialog(addPicture("big.ppm", 3000, 2000));
    ASSERT_FALSE(app->picture().empty());
    const Image before = app->picture().copy();
    // The picture's status text, which must come out of the failed resize unchanged.
    const std::string statusBefore = platform.statusTexts[1];
    answerDialog(
        [](ResizeDialogForm& f) {
            f.focusEntered(ResizeField::Width);
            f.textEdited(ResizeField::Width, "9000");
        },
        DialogOutcome::Accepted);
    // Ends the process: 0 when all is as before and the user was told, else which part failed.
    const auto runShortOfMemory = [&]() -> int {
        // Room for the frame's copy of the picture (18 MB) but not for 9000 x 6000.
        if (!limitAddressSpaceGrowth(rlim_t{60} << 20)) return 100;
        app->command(kResize);
        if (platform.messages.empty() ||
            platform.messages.back().text.find("not enough memory") == std::string::npos)
            return 1;
        if (!(app->picture() == before)) return 2;
        // This is the Undo label when there is nothing to undo, so no step was added even briefly.
        if (app->history().position() != 1 || undoLabel() != "Undo Last Command") return 3;
        if (app->flags().pictureModified || platform.statusTexts[1] != statusBefore) return 4;
        return 0;
    };
    // The limit is set only inside the child that EXPECT_EXIT starts, and each return code names
    // the check that failed, 100 meaning the limit could not be set.
    EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::shell::testing
