/*
 * Exercises the undo history by driving History, PictureBuffers, InterfaceFlags and
 * ProgressCounter through a fixture that repeats the application's command frame: each command
 * records a copy of the picture before it, runs, and is then marked completed. Undo and Redo go
 * through a shared step that opens the progress window, advances twice and brings the edited
 * picture back before calling the history. The tests check the position and top of the history,
 * the pictures and flags each step restores, the labels returned for the Edit menu, and how the
 * history is emptied. The last two tests call History and CommandCode directly, without the
 * fixture.
 */
#include "document/history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvantix {
namespace {

using namespace command_codes;

// Byte i is i * 13 + seed, wrapped to eight bits: with seed 1, byte 20 is 261, stored as 5.
// Different seeds give different pictures, so a comparison shows which step's picture came back.
Image patterned(std::int32_t width, std::int32_t height, std::uint8_t seed) {
    Image image = Image::allocate(width, height);
    for (std::size_t i = 0; i < image.byteCount(); ++i)
        image.data()[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return image;
}

/// Adds `amount` to every byte: an edit that keeps the size.
void brighten(Image& image, std::uint8_t amount) {
    // The sum wraps to eight bits, so 250 brightened by 10 becomes 4; that still counts as a
    // change of every byte.
    for (std::size_t i = 0; i < image.byteCount(); ++i)
        image.data()[i] = static_cast<std::uint8_t>(image.data()[i] + amount);
}

/// A quarter turn to the left: W x H becomes H x W.
Image rotatedLeft(const Image& image) {
    // The source pixel (x, y) goes to column y, row width - 1 - x: in a 6 x 4 picture, (0, 0)
    // lands at (0, 5) of the 4 x 6 result.
    Image turned = Image::allocate(image.height(), image.width());
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c)
                turned.pixel(y, image.width() - 1 - x)[c] = image.pixel(x, y)[c];
    return turned;
}

/// The document, flags and history as the application holds them, driven the way the main
/// window's command frame and its Undo and Redo commands drive them.
class HistorySession : public ::testing::Test {
protected:
    void SetUp() override {
        // The history is emptied before the picture is loaded; `loaded` keeps its own copy for
        // comparisons, since the buffers' picture is changed by later commands.
        history.emptyAtStartUp(buffers);
        loaded = patterned(6, 4, 1);
        buffers.loadPicture(loaded.copy());
        flags.compareEnabled = false;
        flags.toolsEnabled = true;
    }

    /// Runs one picture-changing command inside the common frame.
    void run(CommandCode code, const std::function<void(PictureBuffers&)>& operation) {
        // Showing the edited picture first makes the command act on it even when the original is
        // on screen; the before-picture is a copy, taken before the operation changes the working
        // one.
        buffers.showEdited();
        undoCode = code;
        history.recordCommand(code, buffers.working().copy(), flags);
        operation(buffers);
        history.commandCompleted(flags);
        flags.toolsEnabled = true;
        flags.compareEnabled = true;
        flags.drawing = false;
        flags.redEyePick = false;
        flags.pictureModified = true;
        // afterEach[n] is the picture after command n + 1, so a test can name the picture any Undo
        // should restore.
        afterEach.push_back(buffers.working().copy());
    }
    void runBrighten(std::uint8_t amount) {
        // kAutoBalance is only the label recorded with the step; the edit itself is a brighten.
        run(kAutoBalance, [amount](PictureBuffers& b) { brighten(b.working(), amount); });
    }
    void runRotateLeft() {
        run(kRotateLeft, [](PictureBuffers& b) { b.replaceWorking(rotatedLeft(b.working())); });
    }

    bool undo() {
        // Returns false when the history has nothing to undo, leaving both labels as they were.
        return step(History::kUndoProgressStep, [this] { return history.undo(buffers, flags, progress); });
    }
    bool redo() {
        if (!step(History::kRedoProgressStep, [this] { return history.redo(buffers, flags, progress); }))
            return false;
        // Set only after a Redo that succeeded; a refused Redo leaves the flag untouched.
        flags.pictureModified = true;  // the status text in its modified form
        return true;
    }
    /// The part of Undo and Redo before the history's own: open the window, advance, bring the
    /// edited picture back, advance; then the history's step and its labels.
    bool step(float progressStep, const std::function<std::optional<EditMenuCodes>()>& historyStep) {
        // The two advances and the return of the edited picture happen even when the history then
        // refuses the step, which is why a refused Undo still counts two advances.
        progress.open(progressStep);
        progress.advance();
        buffers.showEdited();
        progress.advance();
        const std::optional<EditMenuCodes> named = historyStep();
        if (!named) return false;
        // The labels change only when the history returns new ones.
        undoCode = named->undo;
        redoCode = named->redo;
        return true;
    }

    PictureBuffers buffers;
    InterfaceFlags flags;
    History history;
    ProgressCounter progress;
    Image loaded;
    std::vector<Image> afterEach;
    /// What the Undo and Redo items name.
    CommandCode undoCode;
    CommandCode redoCode;
};

TEST_F(HistorySession, NothingToUndoAfterLoading) {
    // A loaded picture sits at position 1, so Undo is refused after the caller's own advances.
    EXPECT_EQ(history.position(), 1);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.current().undoEnabled);
    EXPECT_FALSE(history.current().revertEnabled);
    EXPECT_FALSE(undo());
    EXPECT_EQ(buffers.working(), loaded);
    EXPECT_EQ(progress.advances(), 2);  // only the caller's own advances
}

// Ten commands fill positions 2 to 11; each Undo returns the picture after the previous command,
// and only at position 1 is the picture the loaded one again and no longer counted as modified.
TEST_F(HistorySession, TenCommandsThenTenUndosGiveTheLoadedPicture) {
    for (int i = 1; i <= 10; ++i) runBrighten(static_cast<std::uint8_t>(i));
    EXPECT_EQ(history.position(), 11);
    for (int i = 10; i >= 1; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(undo());
        EXPECT_EQ(history.position(), i);
        EXPECT_EQ(buffers.working(), i > 1 ? afterEach[static_cast<std::size_t>(i - 2)] : loaded);
        EXPECT_EQ(flags.pictureModified, i != 1);
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.current().undoEnabled);
    EXPECT_FALSE(history.current().undoEnabled);
    EXPECT_TRUE(undoCode.isBlank());
    // After the last Undo the Redo item names the first command.
    EXPECT_EQ(redoCode, kAutoBalance);
}

TEST_F(HistorySession, EleventhCommandDropsTheOldestStep) {
    // The eleventh command keeps the position at 11 and drops the oldest step, so ten Undos end at
    // the first command's result, not the loaded picture.
    for (int i = 1; i <= 11; ++i) runBrighten(static_cast<std::uint8_t>(i));
    EXPECT_EQ(history.position(), 11);
    EXPECT_EQ(history.top(), 11);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_EQ(history.position(), 1);
    EXPECT_FALSE(history.canUndo());
    // The first command is still in the picture: it counts as changed, as it differs from the
    // file as loaded.
    EXPECT_TRUE(flags.pictureModified);
    EXPECT_FALSE(history.atLoadedPicture());
}

TEST_F(HistorySession, UndoOfARotationRestoresTheDimensions) {
    runBrighten(3);
    // The rotation turns 6 x 4 into 4 x 6; Undo must restore the before-picture with its own
    // dimensions.
    runRotateLeft();
    ASSERT_EQ(buffers.working().width(), 4);
    ASSERT_EQ(buffers.working().height(), 6);
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working().width(), 6);
    EXPECT_EQ(buffers.working().height(), 4);
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_EQ(undoCode, kAutoBalance);
    EXPECT_EQ(redoCode, kRotateLeft);
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), loaded);
    ASSERT_TRUE(redo());
    ASSERT_TRUE(redo());
    EXPECT_EQ(buffers.working(), afterEach[1]);
    EXPECT_EQ(buffers.working().width(), 4);
}

// Two brightens then a rotation; two Undos end after the first brighten, and each Redo moves both
// labels up one command.
TEST_F(HistorySession, UndoTwiceRedoTwiceReturnsToTheLatestPicture) {
    runBrighten(1);
    runBrighten(2);
    runRotateLeft();
    ASSERT_TRUE(undo());
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_EQ(undoCode, kAutoBalance);
    EXPECT_EQ(redoCode, kAutoBalance);
    EXPECT_TRUE(flags.redoEnabled);
    EXPECT_TRUE(flags.redoEnabled);

    ASSERT_TRUE(redo());
    EXPECT_EQ(buffers.working(), afterEach[1]);
    EXPECT_EQ(undoCode, kAutoBalance);
    EXPECT_EQ(redoCode, kRotateLeft);
    EXPECT_TRUE(flags.redoEnabled);

    ASSERT_TRUE(redo());
    EXPECT_EQ(buffers.working(), afterEach[2]);
    EXPECT_EQ(undoCode, kRotateLeft);
    EXPECT_FALSE(flags.redoEnabled);
    EXPECT_FALSE(flags.redoEnabled);
    // At the top of the history Redo is refused and the picture stays.
    EXPECT_FALSE(redo());
    EXPECT_EQ(buffers.working(), afterEach[2]);

    // The way back down still works after the way up.
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[1]);
}

// A command recorded after an Undo makes the current position the top, so the step that Redo would
// have restored is gone.
TEST_F(HistorySession, ANewCommandAfterUndoDropsRedo) {
    runBrighten(1);
    runBrighten(2);
    ASSERT_TRUE(undo());
    ASSERT_TRUE(history.canRedo(flags));
    runRotateLeft();
    EXPECT_EQ(history.top(), history.position());
    EXPECT_FALSE(flags.redoEnabled);
    EXPECT_FALSE(history.canRedo(flags));
    EXPECT_FALSE(redo());
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[0]);
}

TEST_F(HistorySession, UndoAndRedoAdvanceTheProgressTwiceBetweenTheCallersSteps) {
    runBrighten(1);
    ASSERT_TRUE(undo());
    EXPECT_EQ(progress.advances(), 4);
    // The undo step is about 16.67, so four advances reach 67.
    EXPECT_EQ(progress.position(), 67);  // 4 x 16.666666 = 66.67 rounds up
    ASSERT_TRUE(redo());
    EXPECT_EQ(progress.advances(), 4);
    // Four advances reaching 80 make the redo step 20.
    EXPECT_EQ(progress.position(), 80);
}

// Each command records the flags as they were before it; Undo puts those back for the step it
// restores.
TEST_F(HistorySession, UndoPutsBackTheInterfaceStateOfItsCommand) {
    flags.selectionExists = true;
    flags.selectionCropEnabled = true;
    flags.frameOrientation = true;
    runBrighten(1);
    flags.selectionExists = false;
    flags.selectionCropEnabled = false;
    flags.frameOrientation = false;
    flags.redEyePick = true;
    runBrighten(2);
    ASSERT_TRUE(undo());
    // The state recorded with the second command's before-picture ...
    EXPECT_FALSE(flags.selectionExists);
    ASSERT_TRUE(undo());
    // ... and with the first one's.
    EXPECT_TRUE(flags.selectionExists);
    EXPECT_TRUE(flags.selectionCropEnabled);
    EXPECT_TRUE(flags.frameOrientation);
    // Undo's own settings win over the recorded ones.
    EXPECT_TRUE(flags.drawing);
    EXPECT_FALSE(flags.redEyePick);
}

// Undo with the original on screen still works on the edited picture and leaves the original
// hidden.
TEST_F(HistorySession, UndoWhileTheOriginalIsShownWorksOnTheEditedPicture) {
    runBrighten(1);
    runBrighten(2);
    buffers.showOriginal();
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_FALSE(buffers.originalShown());
    ASSERT_TRUE(redo());
    EXPECT_EQ(buffers.working(), afterEach[1]);
}

TEST_F(HistorySession, ConfirmedDialogCommandIsUndoneLikeAnyOther) {
    runBrighten(1);
    // A dialog command records its before-picture when the dialog opens, while the preview then
    // edits the working picture; completing it and calling commandCompleted makes it position 3
    // like any command.
    history.recordPendingCommand(kManualBalance, buffers.working(), flags);
    brighten(buffers.working(), 50);
    history.completePendingCommand();
    history.commandCompleted(flags);
    EXPECT_EQ(history.position(), 3);
    EXPECT_EQ(history.current().code, kManualBalance);
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_EQ(redoCode, kManualBalance);
}

TEST_F(HistorySession, CancelledDialogCommandLeavesTheHistoryAsItWas) {
    runBrighten(1);
    history.recordPendingCommand(kManualBalance, buffers.working(), flags);
    brighten(buffers.working(), 50);  // the dialog's preview
    // Cancelling leaves position and top at 2; the caller must take the pending picture back into
    // the working buffer, which leaves the pending one empty.
    history.cancelPendingCommand();
    buffers.replaceWorking(history.takePendingPicture());
    EXPECT_TRUE(history.pendingPicture().empty());
    EXPECT_EQ(history.position(), 2);
    EXPECT_EQ(history.top(), 2);
    EXPECT_EQ(buffers.working(), afterEach[0]);
    EXPECT_EQ(history.current().code, kAutoBalance);
    ASSERT_TRUE(undo());
    EXPECT_EQ(buffers.working(), loaded);
}

TEST_F(HistorySession, SaveAsAfterUndoLeavesNothingToUndoOrRedo) {
    runBrighten(1);
    runBrighten(2);
    ASSERT_TRUE(undo());
    const Image kept = buffers.working().copy();
    // Saving under a new name returns blank menu codes, keeps the working picture, and clears
    // every level back to position 1.
    EXPECT_EQ(history.emptyAfterSaveAs(flags), EditMenuCodes{});
    EXPECT_EQ(buffers.working(), kept);
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(history.top(), 1);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo(flags));
    EXPECT_FALSE(flags.redoEnabled);
    EXPECT_FALSE(flags.pictureModified);
    for (int k = 1; k <= History::kLevelCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(history.level(k).picture.empty());
        EXPECT_TRUE(history.level(k).code.isBlank());
        EXPECT_FALSE(history.level(k).undoEnabled);
        EXPECT_FALSE(history.level(k).revertEnabled);
        EXPECT_FALSE(history.level(k).revertEnabled);
    }
}

TEST_F(HistorySession, EmptyingForANewPictureReleasesEverything) {
    runBrighten(1);
    history.recordPendingCommand(kManualNoiseReduction, buffers.working(), flags);
    buffers.showOriginal();
    // Emptying for a new picture also releases the working picture, the stash and the pending
    // picture, and hides the original.
    EXPECT_EQ(history.emptyForNewPicture(buffers), EditMenuCodes{});
    EXPECT_TRUE(buffers.working().empty());
    EXPECT_TRUE(buffers.stash().empty());
    EXPECT_FALSE(buffers.originalShown());
    EXPECT_TRUE(history.pendingPicture().empty());
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(history.top(), 1);
    for (int k = 1; k <= History::kLevelCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(history.level(k).picture.empty());
        // A cleared level's code is a NUL followed by three blanks.
        EXPECT_EQ(history.level(k).code.chars(), std::string_view("\0   ", 4));
        EXPECT_EQ(history.level(k).pending.code, CommandCode());
        EXPECT_FALSE(history.level(k).undoEnabled);
        EXPECT_FALSE(history.level(k).undoEnabled);
    }
}

TEST(HistoryRecalculate, ShiftsEveryLevelDownAndKeepsTheTopLevel) {
    History history;
    PictureBuffers buffers;
    InterfaceFlags flags;
    // Positions 2..12 with one picture each, plus what Redo keeps at level 12.
    for (int k = 2; k <= 11; ++k) {
        buffers.replaceWorking(patterned(2, 1, static_cast<std::uint8_t>(k)));
        history.recordCommand(k % 2 ? kRotateLeft : kAutoBalance, buffers.working().copy(), flags);
        history.commandCompleted(flags);
    }
    buffers.replaceWorking(patterned(2, 1, 12));
    // Redo keeps its picture at level 12, above the recorded levels.
    history.prepareForRedo(buffers.working(), flags);
    ASSERT_EQ(history.level(12).picture, patterned(2, 1, 12));

    // Everything moves down one level: level 1 now holds the seed-2 picture with its kAutoBalance
    // code, and position and top become 11.
    history.undoRecalculate();
    EXPECT_EQ(history.position(), 11);
    EXPECT_EQ(history.top(), 11);
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(history.level(k).picture, patterned(2, 1, static_cast<std::uint8_t>(k + 1)));
    }
    EXPECT_EQ(history.level(12).picture, patterned(2, 1, 12));
    // Level 11 receives its own copy of level 12's picture rather than sharing its bytes.
    EXPECT_NE(history.level(11).picture.data(), history.level(12).picture.data());
    EXPECT_EQ(history.level(1).code, kAutoBalance);
    EXPECT_TRUE(history.level(1).undoEnabled);
}

// Only the geometry codes change the picture's dimensions on Undo and Redo.
TEST(CommandCodes, GeometryCodes) {
    const struct {
        CommandCode code;
        bool geometry;
    } rows[] = {
        {kAutoBalance, false}, {kAutoNoiseReduction, false}, {kRedEyeCorrection, false},
        {kBlackAndWhite, false}, {kResize, true}, {kFrameCrop, true}, {kCrop, true},
        {kManualBalance, false}, {kRotateLeft, true}, {kRotateRight, true},
        {kManualNoiseReduction, false}, {CommandCode(), false}, {CommandCode("ZZZZ"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.code.chars()));
        EXPECT_EQ(row.code.isGeometry(), row.geometry);
    }
    // The blank code is not four blanks.
    EXPECT_FALSE(CommandCode("    ").isBlank());
    EXPECT_TRUE(CommandCode().isBlank());
}

}  // namespace
}  // namespace orvantix
