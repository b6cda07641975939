/*
 * Runs the compare, Revert, Undo and Redo commands. Each closes the magnifying glass and changes
 * which picture the buffers show or what the history holds. Each then rewrites the picture's
 * status text, drops the selection and print frame, clears the selection text, rebuilds the
 * toolbar and reapplies the view mode. Revert, Undo and Redo also keep a progress display open
 * from their start to their end.
 */
#include "shell/application.h"
#include "shell/wait_cursor.h"

namespace orvantix::shell {

void Application::viewOriginalImage() { showComparedPicture(PictureTextForm::Original); }

void Application::viewModifiedImage() { showComparedPicture(PictureTextForm::Modified); }

// The two compare commands differ only in the picture they bring up and the form of the text.
void Application::showComparedPicture(PictureTextForm form) {
    if (!hasPicture()) return;
    // The wait cursor lasts until the method returns.
    const WaitCursor wait(m_platform);
    closeMagnifyingGlass();
    if (form == PictureTextForm::Original)
        m_document.buffers.showOriginal();
    else
        m_document.buffers.showEdited();
    writePictureText(form);
    m_flags.toolsEnabled = true;
    m_flags.compareEnabled = true;
    m_flags.drawing = true;
    m_flags.redEyePick = false;
    clearSelectionStatus();
    rebuildToolbar();
    resetSelectionAndFrame();
    refreshViewMode();
}

void Application::revert() {
    if (m_document.buffers.original().empty() || !hasPicture()) return;
    m_progress.open(progress_steps::kRevert);
    closeMagnifyingGlass();
    // The history is emptied for the reloaded picture before the buffers revert, and the codes it
    // returns relabel Undo and Redo.
    setEditMenuLabels(m_document.history.emptyForNewPicture(m_document.buffers));
    const WaitCursor wait(m_platform);
    m_document.buffers.revert(m_flags);
    resetSelectionAndFrame();
    m_flags.redoEnabled = false;
    m_flags.drawing = true;
    m_flags.redEyePick = false;
    // Cleared here, and writePictureText with Original leaves it unset.
    m_flags.pictureModified = false;
    writePictureText(PictureTextForm::Original);
    clearSelectionStatus();
    refreshViewMode();
    rebuildToolbar();
    m_progress.close();
}

void Application::undo() {
    if (!hasPicture() || !m_document.history.canUndo()) return;
    m_progress.open(progress_steps::kUndo);
    m_progress.advance();
    closeMagnifyingGlass();
    m_document.buffers.showEdited();
    m_progress.advance();
    const WaitCursor wait(m_platform);
    // Undo and Redo are relabelled only when the history returns codes.
    if (const auto labels = m_document.history.undo(m_document.buffers, m_flags, m_progress))
        setEditMenuLabels(*labels);
    // Back at the loaded picture the text takes the original's form; Modified also sets
    // pictureModified.
    writePictureText(m_document.history.atLoadedPicture() ? PictureTextForm::Original
                                                          : PictureTextForm::Modified);
    resetSelectionAndFrame();
    m_progress.advance();
    clearSelectionStatus();
    rebuildToolbar();
    refreshViewMode();
    m_progress.close();
}

void Application::redo() {
    if (!hasPicture() || !m_document.history.canRedo(m_flags)) return;
    m_progress.open(progress_steps::kRedo);
    m_progress.advance();
    closeMagnifyingGlass();
    m_document.buffers.showEdited();
    m_progress.advance();
    const WaitCursor wait(m_platform);
    if (const auto labels = m_document.history.redo(m_document.buffers, m_flags, m_progress))
        setEditMenuLabels(*labels);
    m_flags.drawing = true;
    m_flags.redEyePick = false;
    resetSelectionAndFrame();
    writePictureText(PictureTextForm::Modified);
    m_progress.advance();
    clearSelectionStatus();
    rebuildToolbar();
    refreshViewMode();
    m_progress.close();
}

}  // namespace orvantix::shell
