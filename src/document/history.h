#pragma once

#include "document/command_code.h"
#include "document/image.h"
#include "document/interface_flags.h"
#include "document/picture_buffers.h"
#include "document/progress.h"

#include <array>
#include <optional>

namespace orvantix {

/// What a dialog command (Manual Balance, Manual Noise Reduction) records before its dialog
/// opens, so that the entry can be completed or dropped when the dialog closes.
struct PendingEntry {
    CommandCode code;
    StateRecord state;
};

/// One level of the history.
struct HistoryLevel {
    /// The command recorded here; blank when the level is empty.
    CommandCode code;
    /// The picture from before that command (its width and height are the level's); empty when
    /// nothing is recorded.
    Image picture;
    /// The interface state at recording time.
    StateRecord state;
    /// Whether Undo and Revert can be used while the position is here.
    bool undoEnabled = false;
    bool revertEnabled = false;
    /// The dialog command's entry at this index, waiting for its dialog to close.
    PendingEntry pending;
};

/// The undo and redo history: twelve levels, a position p and a top t. Level p holds the
/// picture from before the command that produced the current picture; levels up to t + 1 are
/// valid. Recording raises p and t together up to 11, dropping the oldest level beyond that,
/// so ten steps can be undone. Undo lowers p to 1, Redo raises it back up to t.
///
/// Levels are numbered 1 to 12. The history never touches the screen: the shell runs the
/// progress window, status text, toolbar and view around these calls.
class History {
public:
    static constexpr int kLevelCount = 12;
    /// The highest position a recorded command keeps; the next one drops the oldest level.
    static constexpr int kHighestPosition = 11;
    /// Progress steps of the Undo and Redo commands (100 / 6 in single precision, and 20).
    static constexpr float kUndoProgressStep = 100.0f / 6.0f;
    static constexpr float kRedoProgressStep = 20.0f;

    /// The start-up state: every level blank, Undo and Revert unavailable at each, p = t = 1.
    History() = default;

    int position() const { return m_position; }
    int top() const { return m_top; }
    /// The working picture is the one as loaded (or last saved): the first level, and no level
    /// dropped since. Once the oldest level is gone, undoing to the first level leaves the
    /// edits it held, so the picture still counts as changed.
    bool atLoadedPicture() const { return m_position == 1 && !m_loadedPictureDropped; }
    /// Level k, 1 <= k <= 12; std::out_of_range otherwise.
    const HistoryLevel& level(int k) const;
    /// The level at the current position: its Undo and Revert values drive the menu and
    /// toolbar.
    const HistoryLevel& current() const { return level(m_position); }
    /// The dialog command's picture from before its dialog opened; empty otherwise.
    const Image& pendingPicture() const { return m_pendingPicture; }

    // Recording a command (the common frame of every picture-changing command).

    /// Advances (p + 1, t = p, dropping the oldest level past position 11) and records `before`, the picture from before the command,
    /// under `code`. The caller copies the picture before running the command, so a command that
    /// fails can put it back and record nothing.
    void recordCommand(CommandCode code, Image before, const InterfaceFlags& flags);
    /// After the command ran: Undo and Revert become available at the current position, Redo
    /// unavailable.
    void commandCompleted(InterfaceFlags& flags);

    /// For a dialog command: advances like recordCommand() but keeps the picture in the pending
    /// entry until the dialog closes.
    void recordPendingCommand(CommandCode code, const Image& working, const InterfaceFlags& flags);
    /// The dialog was confirmed: the pending entry, its picture included, becomes the level at
    /// the current position; no pending picture is left.
    void completePendingCommand();
    /// The dialog was cancelled: p and t step back by one. The pending picture stays until
    /// takePendingPicture() or the next emptying.
    void cancelPendingCommand();
    /// Hands over the pending picture and leaves none (Manual Balance puts it back as the
    /// working image when its dialog is cancelled).
    Image takePendingPicture();

    // Undo and Redo. Each does the history part of its command, in order, advancing `progress`
    // where the command advances its window; the caller opens the window, brings the edited
    // picture back (showEdited) and advances twice before, and afterwards
    // writes the status text (original form when atLoadedPicture(), else modified), resets the
    // selection and print frame, advances, rebuilds the toolbar, refreshes the view and closes
    // the window.

    /// Whether Undo is available: Undo available at the current position, and p > 1.
    bool canUndo() const;
    /// Undo: relabels from levels p - 1 and p, keeps the current picture for Redo when p = t,
    /// puts back level p's picture and state, lowers p, makes Redo available, sets the drawing
    /// flag, clears the red-eye pick and sets the picture-modified flag unless it is back at the
    /// loaded picture (atLoadedPicture()). Advances `progress` twice. Returns what Undo and
    /// Redo name now, or nothing (and changes nothing) when Undo is not available.
    std::optional<EditMenuCodes> undo(PictureBuffers& buffers, InterfaceFlags& flags,
                                   ProgressSink& progress);

    /// Whether Redo is available: Redo enabled and a later picture is held.
    bool canRedo(const InterfaceFlags& flags) const;
    /// Redo: relabels from levels p + 1 and p + 2, puts back the picture after the undone
    /// command, raises p, sets Redo's availability from p < t, sets the drawing flag and clears
    /// the red-eye pick. Advances `progress` twice. Returns what Undo and Redo name now, or nothing (and
    /// changes nothing) when Redo is not available.
    std::optional<EditMenuCodes> redo(PictureBuffers& buffers, InterfaceFlags& flags,
                                   ProgressSink& progress);

    // Emptying events. Each returns blank codes: Undo and Redo name no command.

    /// Open, Previous, Next, Close and Revert: empties the history, releasing every copy, the
    /// working image and the stash; p = t = 1; Undo and Revert unavailable at every level.
    /// The caller also releases the copies the Manual Balance dialog keeps.
    EditMenuCodes emptyForNewPicture(PictureBuffers& buffers);
    /// A completed Save As: releases the level copies and blanks every code but keeps the
    /// working image; p = t = 1; Undo and Revert unavailable at every level; Redo unavailable and
    /// disabled; picture-modified flag 0.
    EditMenuCodes emptyAfterSaveAs(InterfaceFlags& flags);
    /// Start-up: as emptyForNewPicture().
    EditMenuCodes emptyAtStartUp(PictureBuffers& buffers);

    // The routines the steps above are made of, for callers that need them one at a time.

    /// Level p receives the pending entry's code and state and takes over the pending picture.
    void prepareForUndoPost();
    /// Only when p = t: level p + 1 receives level p's code, a copy of the working picture and
    /// the current state (the picture after the last command).
    void prepareForRedo(const Image& working, const InterfaceFlags& flags);
    /// Puts back level p's picture and state.
    void undoLastCommand(PictureBuffers& buffers, InterfaceFlags& flags) const;
    /// Puts back level p + 2's picture and state.
    void redoLastCommand(PictureBuffers& buffers, InterfaceFlags& flags) const;
    /// Drops the oldest level: p = t = 11 and level k takes level k + 1's contents for k = 1 to
    /// 11; level 12 keeps its own.
    void undoRecalculate();
    /// Releases every level's picture, the pending picture, the working image and the stash and
    /// blanks every code. Leaves p, t and the per-level Undo and Revert values alone.
    void undoRedoCleanup(PictureBuffers& buffers);

private:
    HistoryLevel& levelAt(int k);
    void advance();
    void resetAvailability();

    std::array<HistoryLevel, kLevelCount> m_levels;
    Image m_pendingPicture;
    int m_position = 1;
    int m_top = 1;
    /// A level was dropped to make room since the picture was loaded or saved.
    bool m_loadedPictureDropped = false;
};

}  // namespace orvantix
