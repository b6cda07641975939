#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/command_table.h"
#include "shell/toolbar_layout.h"

#include <algorithm>
#include <cstdlib>

namespace orvantix::shell {

bool Application::menuItemGreyed(int number) const {
    const CommandInfo* info = findCommand(number);
    if (info == nullptr) return false;
    const HistoryLevel& level = m_history.current();
    switch (info->greyRule) {
        case GreyRule::Never: return false;
        case GreyRule::NoPicture: return m_flags.noPictureGrey;
        case GreyRule::UndoAtPosition: return level.undoGrey;
        case GreyRule::RedoFlag: return m_flags.redoGrey;
        case GreyRule::RevertAtPosition: return level.revertGrey;
        case GreyRule::SelectFlag: return m_flags.selectGrey;
        case GreyRule::BothCropFlags: return m_flags.selectionCropGrey && m_flags.frameCropGrey;
        case GreyRule::CompareFlag: return m_flags.compareGrey;
        case GreyRule::MagnifierFlag: return m_flags.magnifierGrey;
        case GreyRule::FrameCropFlag: return m_flags.frameCropGrey;
    }
    return false;
}

void Application::menuAboutToOpen() {
    m_flags.noPictureGrey = !hasPicture();
    if (m_flags.noPictureGrey) m_flags.compareGrey = true;
    applyMenuGreying();
}

void Application::applyMenuGreying() {
    for (const MenuInfo& menu : mainMenus())
        for (int item : menu.items)
            if (item != 0) m_platform.setMenuItemEnabled(item, !menuItemGreyed(item));
}

bool Application::buttonEnabled(int number) {
    const CommandInfo* info = findCommand(number);
    if (info == nullptr) return false;
    const HistoryLevel& level = m_history.current();
    switch (info->buttonRule) {
        case ButtonRule::None: return false;
        case ButtonRule::Always: return true;
        case ButtonRule::ToolsEnabled: return m_flags.toolsEnabled;
        case ButtonRule::UndoAtPosition: return level.undoEnabled;
        case ButtonRule::RedoFlag: return m_flags.redoEnabled;
        case ButtonRule::RevertAtPosition: return level.revertEnabled;
        case ButtonRule::EitherCropFlag:
            return m_flags.selectionCropEnabled || m_flags.frameCropEnabled;
        case ButtonRule::CompareFlag: return m_flags.compareEnabled;
        case ButtonRule::FrameCropFlag: return m_flags.frameCropEnabled;
        case ButtonRule::Magnifier: {
            if (!m_magnifierButtonOn) return false;
            if (m_magnifier.shown()) return true;
            // With no picture there is nothing to magnify: the menu item follows the button.
            if (!hasPicture()) {
                m_flags.magnifierGrey = true;
                return false;
            }
            if (m_viewMode != ViewMode::FitToWindow) return !m_flags.magnifierGrey;
            const Image& picture = m_buffers.working();
            m_flags.magnifierGrey = geometry::magnifierUnavailable(
                picture.width(), picture.height(), m_paintState.magnifierRectangle);
            return !m_flags.magnifierGrey;
        }
    }
    return false;
}

void Application::rebuildToolbar() {
    std::vector<ToolbarButton> buttons;
    for (const ToolbarSlot& slot : toolbarSlots()) {
        ToolbarButton button;
        button.command = slot.command;
        button.image = slot.image;
        // The rule runs for every button (the magnifier's sets its menu flag as it goes).
        if (slot.command != 0)
            button.enabled = buttonEnabled(slot.command);
        button.checked = slot.command == command::kMagnifyingGlass && m_magnifier.shown();
        buttons.push_back(button);
    }
    m_platform.rebuildToolbar(buttons);
}

void Application::writePictureText(PictureTextForm form) {
    const Image& picture = m_buffers.working();
    if (form == PictureTextForm::Modified) m_flags.pictureModified = true;
    if (form == PictureTextForm::Empty) {
        m_flags.compareEnabled = false;
        m_flags.pictureModified = false;
        m_flags.selectionCropEnabled = false;
        m_flags.frameCropEnabled = false;
        m_flags.selectGrey = true;
    }
    m_pictureText =
        pictureText(form, shortenedTitle(m_fileTitle), picture.width(), picture.height());
    m_platform.setStatusText(1, m_pictureText);
    m_platform.invalidateView();
}

void Application::clearSelectionStatus() { m_platform.setStatusText(2, " "); }

void Application::resetSelectionAndFrame() {
    // The selection rectangle.
    m_selection.reset();
    m_flags.selectionExists = false;
    m_flags.drawing = false;
    m_flags.selectionCropEnabled = false;
    m_flags.selectionCropGrey = true;
    // The print frame.
    m_printFrame.forget();
    m_flags.frameOrientation = false;
    m_flags.frameDrag = false;
    m_flags.frameCropEnabled = false;
    m_flags.frameCropGrey = true;
    refreshOverlay();
}

void Application::setEditMenuLabels(const MenuLabels& labels) {
    m_platform.setMenuItemText(command::kUndo, labels.undo);
    m_platform.setMenuItemText(command::kRedo, labels.redo);
}

void Application::hideScrollBars() {
    m_platform.setScrollBarVisible(Orientation::Horizontal, false);
    m_platform.setScrollBarVisible(Orientation::Vertical, false);
}

void Application::applyScrollRanges(int clientWidth, int clientHeight) {
    const Image& picture = m_buffers.working();
    m_horizontalRange = geometry::horizontalScrollRange(picture.width(), clientWidth);
    m_verticalRange =
        geometry::verticalScrollRange(picture.height(), clientHeight, m_toolbarBottom);
    m_horizontalScroll = m_horizontalRange.clamp(m_horizontalScroll);
    m_verticalScroll = m_verticalRange.clamp(m_verticalScroll);
    m_platform.setScrollBar(Orientation::Horizontal,
                            {m_horizontalRange.minimum, m_horizontalRange.maximum,
                             m_horizontalRange.page, m_horizontalScroll});
    m_platform.setScrollBar(
        Orientation::Vertical,
        {m_verticalRange.minimum, m_verticalRange.maximum, m_verticalRange.page, m_verticalScroll});
}

void Application::scroll(Orientation orientation, ScrollRequest request, int thumbPosition) {
    const bool horizontal = orientation == Orientation::Horizontal;
    const geometry::ScrollRange& range = horizontal ? m_horizontalRange : m_verticalRange;
    int& position = horizontal ? m_horizontalScroll : m_verticalScroll;
    const int moved = geometry::scrolledPosition(
        horizontal ? geometry::ScrollAxis::Horizontal : geometry::ScrollAxis::Vertical, request,
        position, range, thumbPosition);
    if (moved == position) return;
    const int difference = moved - position;
    position = moved;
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
    if (m_viewMode != ViewMode::OriginalSize || !hasPicture()) return;
    const ScrollRequest request = lineSteps < 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward;
    for (int step = 0; step < std::abs(lineSteps); ++step) scroll(orientation, request, 0);
}

void Application::fitToWindow() {
    if (!hasPicture()) return;
    m_viewMode = ViewMode::FitToWindow;
    m_flags.selectGrey = false;
    m_flags.magnifierGrey = false;
    m_magnifierButtonOn = true;
    m_flags.originalSize = false;
    hideScrollBars();
    m_platform.setStatusBarVisible(true);
    m_platform.invalidateView();
    resetSelectionAndFrame();
    rebuildToolbar();
}

void Application::originalSize() {
    if (!hasPicture()) return;
    m_viewMode = ViewMode::OriginalSize;
    m_flags.selectGrey = false;
    m_magnifierButtonOn = false;
    m_flags.magnifierGrey = true;
    m_flags.originalSize = true;
    m_platform.setScrollBarVisible(Orientation::Horizontal, true);
    m_platform.setScrollBarVisible(Orientation::Vertical, true);
    // The platform lays out again when the bars take room; until then the last size holds.
    applyScrollRanges(m_clientWidth, m_clientHeight);
    m_platform.setStatusBarVisible(false);
    m_platform.invalidateView();
    resetSelectionAndFrame();
    rebuildToolbar();
    closeMagnifyingGlass();
}

void Application::refreshViewMode() {
    if (m_viewMode == ViewMode::FitToWindow) {
        originalSize();
        fitToWindow();
    } else {
        fitToWindow();
        originalSize();
    }
}

}  // namespace orvantix::shell
