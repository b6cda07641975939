// Tools / Manual Balance over the fake platform: what the dialog's computations show in the view,
// OK and Cancel, the history step, the switches in the values file, and running short of memory.
#include "support/application_fixture.h"
#include "enhance/balance/manual_balance.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"
#include "shell/manual_balance_dialog_form.h"

#include <functional>
#include <optional>

namespace orvantix::shell::testing {
namespace {

using namespace command;

class ManualBalanceCommandTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        openThroughDialog(addPicture("photo.ppm", 40, 30));
        ASSERT_FALSE(app->picture().empty());
        opened = app->picture().copy();
    }

    std::filesystem::path valuesFile() const {
        return files::DataFolder(folder / "data").dialogValuesFile();
    }
    std::string undoLabel() const {
        const auto text = platform.menuTexts.find(kUndo);
        return text == platform.menuTexts.end() ? std::string() : text->second;
    }

    /// Answers the next dialog with `act` on its form, then `outcome`.
    void answerDialog(std::function<void(ManualBalanceDialogForm&)> act, DialogOutcome outcome) {
        platform.dialogScript = [act, outcome](DialogForm& form) {
            EXPECT_EQ(form.kind(), DialogKind::ManualBalance);
            act(static_cast<ManualBalanceDialogForm&>(form));
            return outcome;
        };
    }

    /// Runs a computation as the dialog does, on this thread.
    static void run(ManualBalanceDialogForm& form,
                    const ManualBalanceDialogForm::Computation& computation) {
        ASSERT_TRUE(computation);
        NullProgress progress;
        computation(progress);
        form.computationFinished();
    }

    static Image balanced(const Image& picture, enhance::BalanceSliders sliders) {
        Image result = picture.copy();
        NullProgress progress;
        enhance::applyManualBalance(result, sliders, progress);
        return result;
    }

    Image opened;
};

TEST_F(ManualBalanceCommandTest, EachReleaseShowsTheBaseWithTheSlidersAndOkKeepsItAsOneStep) {
    const int invalidationsBefore = platform.invalidations;
    const int refreshesBefore = platform.toolWindowRefreshes;
    std::vector<Image> shown;
    std::vector<int> invalidations;
    answerDialog(
        [&](ManualBalanceDialogForm& f) {
            const auto release = [&](BalanceSlider slider, int value) {
                const std::uint64_t revision = app->buffers().workingRevision();
                run(f, f.sliderReleased(slider, value));
                EXPECT_NE(app->buffers().workingRevision(), revision);
                shown.push_back(app->picture().copy());
                invalidations.push_back(platform.invalidations);
            };
            release(BalanceSlider::Brightness, 10);
            release(BalanceSlider::Contrast, -20);
            release(BalanceSlider::Saturation, 30);
        },
        DialogOutcome::Accepted);
    app->command(kManualBalance);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], balanced(opened, {10, 0, 0, 0}));
    EXPECT_EQ(shown[1], balanced(opened, {10, 0, -20, 0}));
    EXPECT_EQ(shown[2], balanced(opened, {10, 30, -20, 0}));
    EXPECT_EQ(invalidations, (std::vector<int>{invalidationsBefore + 1, invalidationsBefore + 2,
                                               invalidationsBefore + 3}));
    EXPECT_GE(platform.toolWindowRefreshes, refreshesBefore + 4) << "each computation and OK";

    EXPECT_EQ(app->picture(), shown[2]);
    EXPECT_EQ(app->history().position(), 2);
    EXPECT_EQ(undoLabel(), "Undo (Manual Balance)");
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_TRUE(app->history().pendingPicture().empty()) << "the pending copy is let go";
    EXPECT_EQ(platform.statusTexts[1].rfind("File *: ", 0), 0u);

    // Undo brings back the picture from before the dialog; Redo the dialog's result.
    app->command(kUndo);
    EXPECT_EQ(app->picture(), opened);
    EXPECT_EQ(app->history().position(), 1);
    app->command(kRedo);
    EXPECT_EQ(app->picture(), shown[2]);
    EXPECT_EQ(app->history().position(), 2);
}

TEST_F(ManualBalanceCommandTest, OkUntouchedKeepsThePictureAndLeavesTheValuesFileAlone) {
    std::filesystem::remove(valuesFile());
    answerDialog([](ManualBalanceDialogForm&) {}, DialogOutcome::Accepted);
    app->command(kManualBalance);
    EXPECT_EQ(app->picture(), opened);
    EXPECT_FALSE(std::filesystem::exists(valuesFile())) << "the switches did not change";
    EXPECT_EQ(app->history().position(), 2);
}

TEST_F(ManualBalanceCommandTest, OnlyAReleaseAtAnotherValueComputes) {
    std::uint64_t revisionOpened = 0;
    answerDialog(
        [&](ManualBalanceDialogForm& f) {
            revisionOpened = app->buffers().workingRevision();
            // Dragged away and back to 0 before the release: nothing to compute.
            f.sliderMoved(BalanceSlider::Contrast, 30);
            EXPECT_EQ(f.valueText(BalanceSlider::Contrast), "30");
            f.sliderMoved(BalanceSlider::Contrast, 0);
            EXPECT_FALSE(f.sliderReleased(BalanceSlider::Contrast, 0));
            EXPECT_EQ(app->buffers().workingRevision(), revisionOpened);

            // Released at a new value, then released again there: one computation.
            run(f, f.sliderReleased(BalanceSlider::DarkArea, 60));
            EXPECT_FALSE(f.sliderReleased(BalanceSlider::DarkArea, 60));
            EXPECT_EQ(app->picture(), balanced(opened, {0, 0, 0, 60}));

            // Back to 0 rebuilds the base exactly.
            run(f, f.sliderReleased(BalanceSlider::DarkArea, 0));
            EXPECT_EQ(app->picture(), opened);
            EXPECT_EQ(f.valueText(BalanceSlider::DarkArea), "0");
        },
        DialogOutcome::Accepted);
    app->command(kManualBalance);
    EXPECT_EQ(app->picture(), opened);
}

TEST_F(ManualBalanceCommandTest, CancelAfterAdjustHistogramPutsBackThePictureAsOpened) {
    const std::string statusBefore = platform.statusTexts[1];
    answerDialog(
        [&](ManualBalanceDialogForm& f) {
            run(f, f.sliderReleased(BalanceSlider::Brightness, -12));
            run(f, f.adjustHistogramPressed());
            EXPECT_NE(app->picture(), opened);
            for (const BalanceSlider slider : {BalanceSlider::Brightness, BalanceSlider::Saturation,
                                               BalanceSlider::Contrast, BalanceSlider::DarkArea})
                EXPECT_EQ(f.sliderPosition(slider), 0) << "the sliders start again from 0";
            // The new base: a release and its return to 0 come back to the adjusted picture.
            const Image adjusted = app->picture().copy();
            run(f, f.sliderReleased(BalanceSlider::Saturation, 20));
            run(f, f.sliderReleased(BalanceSlider::Saturation, 0));
            EXPECT_EQ(app->picture(), adjusted);
        },
        DialogOutcome::Cancelled);
    const int refreshesBefore = platform.toolWindowRefreshes;
    app->command(kManualBalance);
    EXPECT_EQ(app->picture(), opened);
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_EQ(app->history().top(), 1);
    EXPECT_EQ(undoLabel(), "Undo Last Command");
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_EQ(platform.statusTexts[1], statusBefore);
    EXPECT_TRUE(app->history().pendingPicture().empty());
    EXPECT_GT(platform.toolWindowRefreshes, refreshesBefore);
}

TEST_F(ManualBalanceCommandTest, SwitchesAreWrittenWhenTheyChangedWhetherOkOrCancel) {
    struct Case {
        const char* name;
        std::function<void(ManualBalanceDialogForm&)> act;
        DialogOutcome outcome;
        std::optional<files::ManualBalanceSwitches> written;
    };
    const std::vector<Case> cases = {
        {"R, then Cancel", [](ManualBalanceDialogForm& f) { f.channelClicked(Distribution::Red); },
         DialogOutcome::Cancelled, files::ManualBalanceSwitches{0, 1, 0, 0, 0}},
        {"B and Show All, then OK",
         [](ManualBalanceDialogForm& f) {
             f.channelClicked(Distribution::Blue);
             f.showAllClicked();
         },
         DialogOutcome::Accepted, files::ManualBalanceSwitches{0, 0, 0, 1, 1}},
        {"G and back to BW, Show All twice: as opened",
         [](ManualBalanceDialogForm& f) {
             f.channelClicked(Distribution::Green);
             f.channelClicked(Distribution::Brightness);
             f.showAllClicked();
             f.showAllClicked();
         },
         DialogOutcome::Accepted, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts afresh with the default switches, BW on.
        app.reset();
        platform = FakePlatform();
        ApplicationTest::SetUp();
        openThroughDialog(addPicture("photo.ppm", 40, 30));
        std::filesystem::remove(valuesFile());
        answerDialog(c.act, c.outcome);
        app->command(kManualBalance);
        if (!c.written) {
            EXPECT_FALSE(std::filesystem::exists(valuesFile()));
            continue;
        }
        const auto stored = files::readDialogValuesFile(valuesFile());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->balance, *c.written);
        EXPECT_EQ(app->dialogValues().balance, *c.written);
    }
}

TEST_F(ManualBalanceCommandTest, TheDialogOpensWithTheSwitchesLastChosen) {
    answerDialog(
        [](ManualBalanceDialogForm& f) {
            f.channelClicked(Distribution::Green);
            f.showAllClicked();
        },
        DialogOutcome::Cancelled);
    app->command(kManualBalance);
    const auto seen = [&] {
        std::optional<files::ManualBalanceSwitches> switches;
        answerDialog([&](ManualBalanceDialogForm& f) { switches = f.switches(); },
                     DialogOutcome::Cancelled);
        app->command(kManualBalance);
        return switches;
    };
    const files::ManualBalanceSwitches chosen{0, 0, 1, 0, 1};
    EXPECT_EQ(seen(), chosen);

    // And in the next run of the program, from the values file.
    app = std::make_unique<Application>(
        platform, ApplicationSetup{folder / "data", std::filesystem::path(ORVANTIX_BIN_DIR)});
    app->start();
    app->layout(800, 600);
    openThroughDialog(picturePath("photo.ppm").string());
    EXPECT_EQ(seen(), chosen);
}

TEST_F(ManualBalanceCommandTest, OpensOnTheEditedPictureWhenTheOriginalIsOnDisplay) {
    app->command(kAutoBalance);
    const Image edited = app->picture().copy();
    app->command(kViewOriginalImage);
    ASSERT_EQ(app->picture(), opened);
    answerDialog([](ManualBalanceDialogForm&) {}, DialogOutcome::Cancelled);
    app->command(kManualBalance);
    EXPECT_EQ(app->picture(), edited);
    EXPECT_EQ(app->history().position(), 2);
}

// 4000 x 3000 pixels: 36 MB a copy, more than malloc takes from its heap's top, so each copy
// is mapped afresh. The dialog needs three (its preview and base, then the history's pending
// copy, which Cancel puts back); with room for none or one of them it must not open. (Room for
// two and a half is not among the cases: there the third copy finds room in memory freed
// earlier inside the heap.)
TEST_F(ManualBalanceCommandTest, PictureTooLargeForTheCopiesLeavesNoTraceAndSaysSo) {
    openThroughDialog(addPicture("big.ppm", 4000, 3000));
    ASSERT_EQ(app->picture().width(), 4000);
    const Image before = app->picture().copy();
    const std::string statusBefore = platform.statusTexts[1];
    for (const rlim_t headroomMegabytes : {20, 55}) {
        SCOPED_TRACE(headroomMegabytes);
        // Ends the process: 0 when all is as before and the user was told, else which part
        // failed.
        const auto runShortOfMemory = [&]() -> int {
            if (!limitAddressSpaceGrowth(headroomMegabytes << 20)) return 100;
            app->command(kManualBalance);
            if (platform.messages.empty() ||
                platform.messages.back().text.find("not enough memory") == std::string::npos)
                return 1;
            if (!(app->picture() == before)) return 2;
            if (app->history().position() != 1 || app->history().top() != 1 ||
                !app->history().pendingPicture().empty() || undoLabel() != "Undo Last Command")
                return 3;
            if (app->flags().pictureModified || platform.statusTexts[1] != statusBefore) return 4;
            if (!platform.dialogsShown.empty()) return 5;
            return 0;
        };
        EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
    }
    // With room for all four the dialog opens.
    app->command(kManualBalance);
    EXPECT_EQ(platform.dialogsShown.size(), 1u);
}

}  // namespace
}  // namespace orvantix::shell::testing
