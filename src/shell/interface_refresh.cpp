/*
 * Keeps the main window's interface in step with the application's state. availableBy turns each
 * command's Availability rule into an enabled state for its menu item and toolbar button, and the
 * picture text goes to the first status pane. The scroll bars, scrolling and the two view modes
 * are also set here. rebuildToolbar ends with refreshCommandStates, so buttons and menu items get
 * the same states, and refreshViewMode replays both mode switches so the current mode is set up
 * afresh.
 */
#include "shell/application.h"
#include "shell/commands.h"

#include <algorithm>
#include <cstdlib>

namespace orvantix::shell {

bool Application::commandAvailable(int number) const {
    // A number without a row is unavailable.
    const CommandRow* row = findCommand(number);
    return row != nullptr && availableBy(row->availability);
}

bool Application::availableBy(Availability rule) const {
    switch (rule) {
        case Availability::Always: return true;
        case Availability::Picture: return hasPicture();
        case Availability::Undo: return hasPicture() && m_document.history.canUndo();
        case Availability::Redo: return hasPicture() && m_document.history.canRedo(m_flags);
        case Availability::Revert: return hasPicture() && m_document.history.current().revertEnabled;
        case Availability::Crop:
            return hasPicture() && (m_flags.selectionCropEnabled || m_flags.frameCropEnabled);
        case Availability::Compare: return hasPicture() && m_flags.compareEnabled;
        case Availability::MagnifyingGlass: return m_magnifier.shown() || magnifierUseful();
        case Availability::PrintFrame: return hasPicture() && m_flags.frameCropEnabled;
        // A current index of 0, meaning the picture is not in the list, counts as not first as
        // long as the list has names.
        case Availability::NotFirst:
            return hasPicture() && m_folderList && m_folderList->currentIndex() != 1 &&
                   m_folderList->count() > 0;
        // With index 0 this holds whenever the list has names; an empty list makes it false.
        case Availability::NotLast:
            return hasPicture() && m_folderList &&
                   m_folderList->currentIndex() != m_folderList->count();
        case Availability::MouseTool: return hasPicture() && mouseToolActive();
    }
    // Reached only by a value outside the enumerators.
    return false;
}

// Only in fit-to-window mode with a laid-out view of positive size; the fitted picture's size and
// the magnifier rectangle decide the rest.
bool Application::magnifierUseful() const {
    if (!hasPicture() || m_view.mode != ViewMode::FitToWindow || m_view.viewWidth <= 0 ||
        m_view.viewHeight <= 0)
        return false;
    const Image& picture = m_document.buffers.working();
    // A picture the view already shows enlarged has nothing for the glass to add.
    return !geometry::magnifierUnavailable(picture.width(), picture.height(), m_view.geometry.magnifierRectangle);
}

void Application::menuAboutToOpen() {
    refreshCommandStates();
}

void Application::refreshCommandStates() {
    // Every row, key-only commands included, is sent to the platform by its number.
    for (const CommandRow& row : commandRows())
        m_platform.setMenuItemEnabled(row.number, availableBy(row.availability));
}

void Application::rebuildToolbar() {
    std::vector<ToolbarButton> buttons;
    for (const int number : toolbarLayout()) {
        ToolbarButton button;
        button.command = number;
        // A number with no row keeps the button's default enabled state.
        if (const CommandRow* row = findCommand(number)) button.enabled = availableBy(row->availability);
        button.checked = number == command::kMagnifyingGlass && m_magnifier.shown();
        buttons.push_back(button);
    }
    m_platform.rebuildToolbar(buttons);
    refreshCommandStates();
}

void Application::writePictureText(PictureTextForm form) {
    const Image& picture = m_document.buffers.working();
    // Modified marks the picture edited; Empty clears that mark, Compare and both crop flags;
    // other forms leave the flags alone.
    if (form == PictureTextForm::Modified) m_flags.pictureModified = true;
    if (form == PictureTextForm::Empty) {
        m_flags.compareEnabled = false;
        m_flags.pictureModified = false;
        m_flags.selectionCropEnabled = false;
        m_flags.frameCropEnabled = false;
    }
    m_pictureText = pictureText(form, m_document.fileTitle, picture.width(), picture.height());
    m_platform.setStatusText(1, m_pictureText);
    updateViewGeometry();
    m_platform.invalidateView();
}

// The second pane holds the selection text; a single space blanks it.
void Application::clearSelectionStatus() { m_platform.setStatusText(2, " "); }

void Application::resetSelectionAndFrame() {
    // The selection rectangle.
    m_selection.reset();
    m_flags.selectionExists = false;
    m_flags.drawing = false;
    m_flags.selectionCropEnabled = false;
    // The print frame.
    m_printFrame.forget();
    m_flags.frameOrientation = false;
    m_flags.frameDrag = false;
    m_flags.frameCropEnabled = false;
    refreshOverlay();
}

void Application::setEditMenuLabels(const EditMenuCodes& named) {
    // Labels are built from the recorded codes; a blank code gives "Undo Last Command" and "Redo
    // Last Command".
    m_platform.setMenuItemText(command::kUndo, withMnemonic(command::kUndo, undoLabel(named.undo)));
    m_platform.setMenuItemText(command::kRedo, withMnemonic(command::kRedo, redoLabel(named.redo)));
}

void Application::hideScrollBars() {
    m_platform.setScrollBarVisible(Orientation::Horizontal, false);
    m_platform.setScrollBarVisible(Orientation::Vertical, false);
}

void Application::applyScrollRanges(int clientWidth, int clientHeight) {
    const Image& picture = m_document.buffers.working();
    // The ranges follow the working picture against the client area, and the vertical one also
    // takes the toolbar's bottom into account.
    m_view.horizontalRange = geometry::horizontalScrollRange(picture.width(), clientWidth);
    m_view.verticalRange =
        geometry::verticalScrollRange(picture.height(), clientHeight, m_view.toolbarBottom);
    // Positions are clamped into the new ranges, so a picture that shrank, as after a crop, leaves
    // no scroll past its end.
    m_view.horizontalScroll = m_view.horizontalRange.clamp(m_view.horizontalScroll);
    m_view.verticalScroll = m_view.verticalRange.clamp(m_view.verticalScroll);
    m_platform.setScrollBar(Orientation::Horizontal,
                            {m_view.horizontalRange.minimum, m_view.horizontalRange.maximum,
                             m_view.horizontalRange.page, m_view.horizontalScroll});
    m_platform.setScrollBar(
        Orientation::Vertical,
        {m_view.verticalRange.minimum, m_view.verticalRange.maximum, m_view.verticalRange.page, m_view.verticalScroll});
}

void Application::scroll(Orientation orientation, ScrollRequest request, int thumbPosition) {
    const bool horizontal = orientation == Orientation::Horizontal;
    const geometry::ScrollRange& range = horizontal ? m_view.horizontalRange : m_view.verticalRange;
    int& position = horizontal ? m_view.horizontalScroll : m_view.verticalScroll;
    const int moved = geometry::scrolledPosition(
        horizontal ? geometry::ScrollAxis::Horizontal : geometry::ScrollAxis::Vertical, request,
        position, range, thumbPosition);
    // With no change there is no repaint and no loss of the selection.
    if (moved == position) return;
    const int difference = moved - position;
    position = moved;
    // The platform repaints the uncovered strip at once, at the new drawing origin.
    updateViewGeometry();
    // The content moves opposite to the position: going from 40 to 50 gives difference 10 and a
    // shift of -10.
    m_platform.scrollView(horizontal ? -difference : 0, horizontal ? 0 : -difference);
    m_platform.setScrollBar(orientation, {range.minimum, range.maximum, range.page, position});
    // The picture has moved under the selection: it goes, with its text.
    if (m_selection.hasCommitted()) {
        m_selection.clearCommitted();
        resetSelectionAndFrame();
        clearSelectionStatus();
        m_platform.invalidateView();
    }
}

void Application::wheel(Orientation orientation, int lineSteps) {
    // The wheel scrolls only at original size, one line step per unit: -3 sends three LineBack
    // requests, 0 sends none.
    if (m_view.mode != ViewMode::OriginalSize || !hasPicture()) return;
    const ScrollRequest request = lineSteps < 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward;
    for (int step = 0; step < std::abs(lineSteps); ++step) scroll(orientation, request, 0);
}

void Application::fitToWindow() {
    if (!hasPicture()) return;
    m_view.mode = ViewMode::FitToWindow;
    m_flags.originalSize = false;
    updateViewGeometry();
    hideScrollBars();
    m_platform.setStatusBarVisible(true);
    m_platform.invalidateView();
    resetSelectionAndFrame();
    rebuildToolbar();
}

void Application::originalSize() {
    if (!hasPicture()) return;
    m_view.mode = ViewMode::OriginalSize;
    m_flags.originalSize = true;
    m_platform.setScrollBarVisible(Orientation::Horizontal, true);
    m_platform.setScrollBarVisible(Orientation::Vertical, true);
    // The platform lays out again when the bars take room; until then the last size holds.
    applyScrollRanges(m_view.clientWidth, m_view.clientHeight);
    updateViewGeometry();
    m_platform.setStatusBarVisible(false);
    m_platform.invalidateView();
    resetSelectionAndFrame();
    rebuildToolbar();
    // Original size closes the magnifying glass last, after the toolbar is rebuilt.
    closeMagnifyingGlass();
}

// Runs the other mode first and then the current one, ending in the same mode. Either way
// originalSize runs, so with a picture open the magnifying glass closes, and without one nothing
// happens.
void Application::refreshViewMode() {
    if (m_view.mode == ViewMode::FitToWindow) {
        originalSize();
        fitToWindow();
    } else {
        fitToWindow();
        originalSize();
    }
}

}  // namespace orvantix::shell
