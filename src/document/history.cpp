/*
 * Keeps the undo history as a 1-based array of levels with a position and a top. Recording goes
 * through advance(), which slides every level down one via undoRecalculate() once the position
 * passes 11. Dialog commands record in two phases: the picture waits in m_pendingPicture until
 * completion moves it into the level. Undo saves the current picture for Redo only at the top,
 * then restores level p and steps down, while Redo restores level p + 2 and steps up. The emptying
 * calls blank the levels and reset the counters, and only some of them release the working image.
 */
#include "document/history.h"

#include <utility>

namespace orvantix {

const HistoryLevel& History::level(int k) const {
    // k - 1 turns the 1-based number into an index; at() throws for k = 0 (which wraps to a huge
    // size_t) or k = 13.
    return m_levels.at(static_cast<std::size_t>(k - 1));
}

HistoryLevel& History::levelAt(int k) {
    return m_levels.at(static_cast<std::size_t>(k - 1));
}

void History::advance() {
    ++m_position;
    // The top follows the position, so recording a new command gives up any steps that could have
    // been redone.
    m_top = m_position;
    // For p = 11 the increment makes 12, and undoRecalculate() brings p and t back to 11 after the
    // oldest level is dropped.
    if (m_position > kHighestPosition) undoRecalculate();
}

void History::recordCommand(CommandCode code, Image before, const InterfaceFlags& flags) {
    advance();
    HistoryLevel& entry = levelAt(m_position);
    entry.code = code;
    entry.picture = std::move(before);
    entry.state = StateRecord::capture(flags);
}

void History::commandCompleted(InterfaceFlags& flags) {
    HistoryLevel& entry = levelAt(m_position);
    entry.undoEnabled = true;
    entry.revertEnabled = true;
    flags.redoEnabled = false;
}

void History::recordPendingCommand(CommandCode code, const Image& working,
                                   const InterfaceFlags& flags) {
    // Copying before advance() means a copy that throws leaves p and t unchanged.
    Image before = working.copy();
    advance();
    PendingEntry& pending = levelAt(m_position).pending;
    pending.code = code;
    pending.state = StateRecord::capture(flags);
    m_pendingPicture = std::move(before);
}

void History::completePendingCommand() { prepareForUndoPost(); }

void History::cancelPendingCommand() {
    // Position 1 is the floor: a cancelled command cannot step below the loaded picture.
    if (m_position > 1) --m_position;
    if (m_top > 1) --m_top;
}

Image History::takePendingPicture() {
    // An empty Image is left behind, so a second call returns an empty picture.
    return std::exchange(m_pendingPicture, Image{});
}

bool History::canUndo() const {
    return m_position > 1 && current().undoEnabled;
}

std::optional<EditMenuCodes> History::undo(PictureBuffers& buffers, InterfaceFlags& flags,
                                        ProgressSink& progress) {
    if (!canUndo()) return std::nullopt;
    // The labels are read before p changes. From p = 3, Undo will name level 2's command and Redo
    // level 3's.
    const EditMenuCodes named{level(m_position - 1).code, level(m_position).code};
    progress.advance();
    // This must run before undoLastCommand() replaces the working picture that it copies.
    prepareForRedo(buffers.working(), flags);
    undoLastCommand(buffers, flags);
    progress.advance();
    --m_position;
    if (m_position == 1) levelAt(m_position).undoEnabled = false;
    flags.redoEnabled = true;
    flags.drawing = true;
    flags.redEyePick = false;
    // After a level has been dropped, reaching p = 1 still counts as modified.
    flags.pictureModified = !atLoadedPicture();
    return named;
}

bool History::canRedo(const InterfaceFlags& flags) const {
    // Checking p + 2 <= 12 first keeps level() in range.
    return flags.redoEnabled && m_position + 2 <= kLevelCount && !level(m_position + 2).picture.empty();
}

std::optional<EditMenuCodes> History::redo(PictureBuffers& buffers, InterfaceFlags& flags,
                                        ProgressSink& progress) {
    if (!canRedo(flags)) return std::nullopt;
    const EditMenuCodes named{level(m_position + 1).code, level(m_position + 2).code};
    progress.advance();
    redoLastCommand(buffers, flags);
    ++m_position;
    // Redo stays available until p reaches t again.
    flags.redoEnabled = m_position < m_top;
    progress.advance();
    flags.drawing = true;
    flags.redEyePick = false;
    return named;
}

void History::resetAvailability() {
    m_position = 1;
    m_top = 1;
    m_loadedPictureDropped = false;
    for (HistoryLevel& entry : m_levels) {
        entry.undoEnabled = false;
        entry.revertEnabled = false;
    }
}

EditMenuCodes History::emptyForNewPicture(PictureBuffers& buffers) {
    undoRedoCleanup(buffers);
    resetAvailability();
    return {};
}

EditMenuCodes History::emptyAfterSaveAs(InterfaceFlags& flags) {
    for (HistoryLevel& entry : m_levels) {
        entry.picture.reset();
        entry.code = CommandCode();
        entry.pending.code = CommandCode();
    }
    resetAvailability();
    flags.redoEnabled = false;
    flags.pictureModified = false;
    return {};
}

EditMenuCodes History::emptyAtStartUp(PictureBuffers& buffers) {
    return emptyForNewPicture(buffers);
}

void History::prepareForUndoPost() {
    // The pending picture is needed nowhere else once the dialog is confirmed: the level takes
    // it over instead of a copy, which at 18 MP saves 54 MB and a failure point at OK.
    HistoryLevel& entry = levelAt(m_position);
    entry.code = entry.pending.code;
    // The picture is moved in, not copied, and the pending slot is left empty.
    entry.picture = std::exchange(m_pendingPicture, Image{});
    entry.state = entry.pending.state;
}

void History::prepareForRedo(const Image& working, const InterfaceFlags& flags) {
    // Below the top, level p + 1 already holds this command's result, which is the picture from
    // before the next recorded command.
    if (m_position != m_top) return;
    Image after = working.copy();
    HistoryLevel& next = levelAt(m_position + 1);
    next.code = level(m_position).code;
    next.picture = std::move(after);
    next.state = StateRecord::capture(flags);
}

void History::undoLastCommand(PictureBuffers& buffers, InterfaceFlags& flags) const {
    // The level's picture carries its own dimensions, so for geometry codes the working size
    // follows it; for the others the size is unchanged anyway.
    const HistoryLevel& entry = level(m_position);
    // A copy is handed over so the level keeps its picture for later undos and redos.
    buffers.replaceWorking(entry.picture.copy());
    entry.state.restoreInto(flags);
}

void History::redoLastCommand(PictureBuffers& buffers, InterfaceFlags& flags) const {
    // Example: recording at p = 1 stores the loaded picture at level 2 with p = t = 2. Undo copies
    // the result into level 3, restores level 2 and sets p = 1. Redo then restores level 3 and
    // sets p = 2.
    const HistoryLevel& after = level(m_position + 2);
    buffers.replaceWorking(after.picture.copy());
    after.state.restoreInto(flags);
}

void History::undoRecalculate() {
    // Level 12 keeps its contents, so level 11 needs a copy of it; the older levels can take
    // their successors' pictures over, since each successor is overwritten in the next turn.
    Image newest = level(kLevelCount).picture.copy();
    m_loadedPictureDropped = true;
    m_position = kHighestPosition;
    m_top = kHighestPosition;
    for (int k = 1; k <= kHighestPosition; ++k) {
        HistoryLevel& newer = levelAt(k + 1);
        HistoryLevel& older = levelAt(k);
        older.code = newer.code;
        // At k = 11 the newer level is 12, whose own picture must stay, so the copy goes in
        // instead.
        older.picture = k < kHighestPosition ? std::move(newer.picture) : std::move(newest);
        older.state = newer.state;
        older.undoEnabled = newer.undoEnabled;
        older.revertEnabled = newer.revertEnabled;
        older.pending = newer.pending;
    }
}

void History::undoRedoCleanup(PictureBuffers& buffers) {
    for (HistoryLevel& entry : m_levels) {
        entry.picture.reset();
        entry.code = CommandCode();
        entry.pending.code = CommandCode();
    }
    m_pendingPicture.reset();
    // Unlike emptyAfterSaveAs(), this also releases the working image and the stash.
    buffers.releaseWorkingAndStash();
}

}  // namespace orvantix
