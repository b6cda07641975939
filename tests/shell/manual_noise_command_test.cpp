// Tools / Manual Noise Reduction through the fake platform: the dialog's form driven by a script
// as the Qt dialog drives it (shown, work, work done, releases, OK or Cancel).
#include "support/application_fixture.h"
#include "enhance/noise/manual_noise_session.h"
#include "shell/manual_noise_dialog_form.h"

#include <functional>
#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;
using Stage = ManualNoiseDialogForm::Stage;

/// Drives the form as the dialog does; `releases` are slider releases in order, then `ending`.
/// Records the picture on display after each release.
struct DialogScript {
    std::vector<int> releases;
    DialogOutcome ending = DialogOutcome::Accepted;
    const Application* app = nullptr;
    std::vector<Image> shownAfterRelease;
    std::vector<bool> computed;

    DialogOutcome operator()(DialogForm& dialogForm) {
        auto& form = static_cast<ManualNoiseDialogForm&>(dialogForm);
        NullProgress progress;
        if (form.shown()) {
            form.work(progress);
            form.workDone();
        }
        for (const int position : releases) {
            form.sliderMoved(position);
            const bool computes = form.sliderReleased(position);
            computed.push_back(computes);
            if (computes) {
                form.work(progress);
                form.workDone();
            }
            shownAfterRelease.push_back(app->picture().copy());
        }
        return ending;
    }
};

/// The synchronous engine's result for `releases`.
Image engineResult(const Image& picture, const std::vector<int>& releases) {
    Image result = picture.copy();
    NullProgress progress;
    enhance::runManualNoiseReduction(result, releases, progress);
    return result;
}

class ManualNoiseCommandTest : public ApplicationTest {
protected:
    /// Runs the command with a script of releases and its ending; returns the script.
    DialogScript run(std::vector<int> releases, DialogOutcome ending) {
        auto script = std::make_shared<DialogScript>();
        script->releases = std::move(releases);
        script->ending = ending;
        script->app = app.get();
        platform.dialogScript = [script](DialogForm& form) { return (*script)(form); };
        app->command(kManualNoiseReduction);
        platform.dialogScript = nullptr;
        return std::move(*script);
    }
};

TEST_F(ManualNoiseCommandTest, OkWithoutComputationKeepsThePictureButCompletesTheStep) {
    openThroughDialog(addPicture("a.ppm", 24, 18));
    const Image before = app->picture().copy();
    // The first release at 0 is where the slider already stood: nothing is computed.
    const DialogScript script = run({0}, DialogOutcome::Accepted);
    EXPECT_EQ(script.computed, std::vector<bool>{false});
    EXPECT_EQ(platform.dialogsShown.back(), DialogKind::ManualNoiseReduction);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 2);
    EXPECT_EQ(platform.menuTexts[kUndo], "Undo (Manual Noise Reduction)");
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_TRUE(app->history().pendingPicture().empty());

    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 1);
}

TEST_F(ManualNoiseCommandTest, EachReleaseShowsTheEnginesResultAndUndoRedoRestoreExactPixels) {
    openThroughDialog(addPicture("a.ppm", 40, 30));
    const Image before = app->picture().copy();
    const int refreshesBefore = platform.toolWindowRefreshes;
    const DialogScript script = run({40, 40, 90, 0}, DialogOutcome::Accepted);
    EXPECT_EQ(script.computed, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(script.shownAfterRelease[0] == engineResult(before, {40}));
    EXPECT_TRUE(script.shownAfterRelease[2] == engineResult(before, {40, 90}));
    // Back at 0 is the weakest filter, not the unfiltered picture.
    const Image after = engineResult(before, {40, 90, 0});
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(app->picture() == after);
    // The magnifying glass hears of each computation and of OK.
    EXPECT_EQ(platform.toolWindowRefreshes - refreshesBefore, 4);

    app->command(kUndo);
    EXPECT_TRUE(app->picture() == before);
    app->command(kRedo);
    EXPECT_TRUE(app->picture() == after);
    EXPECT_EQ(platform.menuTexts[kUndo], "Undo (Manual Noise Reduction)");
}

TEST_F(ManualNoiseCommandTest, CancelAfterComputationsRestoresTheBytesAndLeavesNoStep) {
    openThroughDialog(addPicture("a.ppm", 40, 30));
    app->command(kAutoBalance);  // one step already there, with its label
    const Image before = app->picture().copy();
    const std::string undoLabel = platform.menuTexts[kUndo];
    const std::string statusText = platform.statusTexts[1];
    const int refreshesBefore = platform.toolWindowRefreshes;
    const DialogScript script = run({30, 100}, DialogOutcome::Cancelled);
    EXPECT_FALSE(script.shownAfterRelease[1] == before);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 2);
    EXPECT_EQ(app->history().top(), 2);
    EXPECT_EQ(platform.menuTexts[kUndo], undoLabel);
    EXPECT_EQ(platform.statusTexts[1], statusText);
    EXPECT_EQ(platform.toolWindowRefreshes - refreshesBefore, 3);  // two releases and Cancel
    app->command(kUndo);  // the Auto Balance step, not a noise step
    EXPECT_EQ(app->history().position(), 1);
}

TEST_F(ManualNoiseCommandTest, TheViewKeepsItsPictureWhileTheWorkRuns) {
    openThroughDialog(addPicture("a.ppm", 40, 30));
    const Image before = app->picture().copy();
    platform.dialogScript = [&](DialogForm& dialogForm) {
        auto& form = static_cast<ManualNoiseDialogForm&>(dialogForm);
        NullProgress progress;
        EXPECT_TRUE(form.shown());
        EXPECT_FALSE(form.shown());
        EXPECT_EQ(form.progressBar()->width, ManualNoiseDialogForm::kPrecomputeBarWidth);
        EXPECT_EQ(form.waitText(), "          Please wait ...");
        form.work(progress);
        form.workDone();
        EXPECT_FALSE(form.waitTextShown());
        EXPECT_FALSE(form.progressBar());
        EXPECT_TRUE(form.sliderReleased(60));
        EXPECT_EQ(form.progressBar()->width, ManualNoiseDialogForm::kComputeBarWidth);
        // While the work is pending nothing else is taken.
        EXPECT_FALSE(form.sliderReleased(70));
        EXPECT_FALSE(form.accept());
        EXPECT_FALSE(form.cancel());
        const std::uint64_t revision = app->buffers().workingRevision();
        form.work(progress);
        // Written into the dialog's own picture: the view still has the one it painted.
        EXPECT_TRUE(app->picture() == before);
        EXPECT_EQ(app->buffers().workingRevision(), revision);
        form.workDone();
        EXPECT_GT(app->buffers().workingRevision(), revision);
        EXPECT_TRUE(app->picture() == engineResult(before, {60}));
        EXPECT_EQ(form.sliderPosition(), 60);
        return DialogOutcome::Accepted;
    };
    app->command(kManualNoiseReduction);
    EXPECT_EQ(app->history().position(), 2);
}

// Grey 100 with a black top-left and a white bottom-right pixel: only the centre is filtered,
// and the corners keep the stretch from moving anything else.
TEST_F(ManualNoiseCommandTest, SevenBySevenCentreFollowsTheSlider) {
    struct Case {
        std::uint8_t centre;
        int position;
        std::uint8_t expected;
    };
    const Case cases[] = {{150, 0, 137}, {150, 20, 123}, {150, 50, 118}, {150, 100, 116},
                          {110, 0, 102}, {110, 20, 101}, {110, 50, 100}, {110, 100, 100}};
    for (const Case& c : cases) {
        Image picture = Image::allocate(7, 7);
        std::fill(picture.data(), picture.data() + picture.byteCount(), std::uint8_t{100});
        std::fill(picture.pixel(0, 0), picture.pixel(0, 0) + 3, std::uint8_t{0});
        std::fill(picture.pixel(6, 6), picture.pixel(6, 6) + 3, std::uint8_t{255});
        std::fill(picture.pixel(3, 3), picture.pixel(3, 3) + 3, c.centre);
        const std::string name = "seven" + std::to_string(c.centre) + "_" + std::to_string(c.position) + ".ppm";
        writePpm(picturePath(name), picture);
        if (app->flags().pictureModified) platform.answers.push_back(MessageAnswer::No);
        openThroughDialog(picturePath(name).string());
        // 0 is where the slider starts: move away first, then back.
        run(c.position == 0 ? std::vector<int>{20, 0} : std::vector<int>{c.position},
            DialogOutcome::Accepted);
        Image expected = picture.copy();
        std::fill(expected.pixel(3, 3), expected.pixel(3, 3) + 3, c.expected);
        EXPECT_TRUE(app->picture() == expected)
            << "centre " << int{c.centre} << " at " << c.position << " became "
            << int{app->picture().pixel(3, 3)[0]};
    }
}

TEST_F(ManualNoiseCommandTest, PictureWithoutInteriorIsOnlyStretched) {
    for (const auto& [width, height] : {std::pair{6, 4}, std::pair{4, 6}, std::pair{1, 1}}) {
        const std::string name = "small" + std::to_string(width) + "x" + std::to_string(height) + ".ppm";
        if (app->flags().pictureModified) platform.answers.push_back(MessageAnswer::No);
        openThroughDialog(addPicture(name, width, height));
        const Image before = app->picture().copy();
        run({50}, DialogOutcome::Accepted);
        const Image& after = app->picture();
        EXPECT_EQ(*std::min_element(after.data(), after.data() + after.byteCount()), 0) << name;
        EXPECT_EQ(*std::max_element(after.data(), after.data() + after.byteCount()), 255) << name;
        EXPECT_TRUE(after == engineResult(before, {50})) << name;
        EXPECT_EQ(app->history().position(), 2) << name;
    }
}

TEST_F(ManualNoiseCommandTest, WorkThatRanOutOfMemoryPutsThePictureBackAndSaysSo) {
    openThroughDialog(addPicture("a.ppm", 40, 30));
    const Image before = app->picture().copy();
    platform.dialogScript = [](DialogForm& dialogForm) {
        auto& form = static_cast<ManualNoiseDialogForm&>(dialogForm);
        NullProgress progress;
        form.shown();
        form.work(progress);
        form.workDone();
        form.sliderReleased(50);
        form.work(progress);
        form.workDone();
        form.sliderReleased(80);
        form.fail();  // as the dialog does when the work throws std::bad_alloc
        return DialogOutcome::Cancelled;
    };
    app->command(kManualNoiseReduction);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_FALSE(app->flags().pictureModified);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_NE(platform.messages.back().text.find("not enough memory"), std::string::npos);
}

// The session needs about 90 bytes a pixel (540 MB here): with room for the copies it makes at
// once (about 130 MB) but not for the ring sums its precomputation allocates later (430 MB), or
// with room for little more than the picture, the dialog is never shown and nothing changes.
TEST_F(ManualNoiseCommandTest, PictureTooLargeForTheDialogLeavesEverythingAsItWas) {
    openThroughDialog(addPicture("big.ppm", 3000, 2000));
    ASSERT_FALSE(app->picture().empty());
    const Image before = app->picture().copy();
    const std::string statusBefore = platform.statusTexts[1];
    const auto runShortOfMemory = [&](rlim_t headroom) -> int {
        if (!limitAddressSpaceGrowth(headroom)) return 100;
        bool shown = false;
        platform.dialogScript = [&](DialogForm&) {
            shown = true;
            return DialogOutcome::Accepted;
        };
        app->command(kManualNoiseReduction);
        if (shown) return 1;
        if (platform.messages.empty() ||
            platform.messages.back().text.find("not enough memory for Manual Noise Reduction") ==
                std::string::npos)
            return 2;
        if (!(app->picture() == before)) return 3;
        if (app->history().position() != 1 || !app->history().pendingPicture().empty()) return 4;
        if (app->flags().pictureModified || platform.statusTexts[1] != statusBefore) return 5;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(runShortOfMemory(rlim_t{200} << 20)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(runShortOfMemory(rlim_t{60} << 20)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::shell::testing
