#include "shell/application.h"

#include "files/data_folder.h"
#include "shell/commands.h"

#include <new>
#include <stdexcept>

namespace orvantix::shell {

Application::Application(Platform& platform, ApplicationSetup setup)
    : m_platform(platform), m_setup(std::move(setup)) {}

Application::~Application() = default;

void Application::start() {
    setEditMenuLabels(m_document.history.emptyAtStartUp(m_document.buffers));

    // Start-up goes on after a failure; every use of an entry point checks that it was found.
    m_libraryLoader.load(
        m_setup.libraryFolder, [this](const std::string& text, const std::string& caption) {
            m_platform.messageBox(text, caption, MessageButtons::Ok, MessageIcon::None);
        });

    m_flags = InterfaceFlags();
    m_view.mode = ViewMode::FitToWindow;
    m_folderList.reset();
    resetSelectionAndFrame();
    m_platform.setScrollBar(Orientation::Horizontal, {});
    m_platform.setScrollBar(Orientation::Vertical, {});

    const files::DataFolder dataFolder(m_setup.dataFolder);
    m_dialogValues = files::loadDialogValuesAtStartUp(dataFolder.dialogValuesFile());
    m_configuration = files::loadConfigurationAtStartUp(dataFolder.configurationFile());

    rebuildToolbar();
    m_platform.setStatusText(0, " ");
    m_platform.setStatusBarVisible(true);
    hideScrollBars();
    m_platform.setCaption("Orvantix");

    const files::WindowPlacement& stored = m_configuration.placement;
    m_platform.applyWindowPlacement({stored.showCommand, stored.normalLeft, stored.normalTop,
                                     stored.normalRight, stored.normalBottom});
}

void Application::layout(int clientWidth, int clientHeight) {
    m_view.clientWidth = clientWidth;
    m_view.clientHeight = clientHeight;
    m_view.toolbarBottom = m_platform.toolbarHeight() + 1;
    m_view.viewHeight = geometry::viewHeight(clientHeight, m_platform.statusBarHeight(),
                                        m_flags.originalSize, m_view.toolbarBottom);
    m_view.viewWidth = clientWidth;

    const int quarter = m_view.viewWidth / 4;
    m_platform.setStatusParts({quarter, 3 * quarter, 4 * quarter});
    m_platform.setStatusText(1, m_pictureText);
    m_platform.setStatusText(0, kReadyText);

    if (m_flags.originalSize) applyScrollRanges(clientWidth, clientHeight);
    updateViewGeometry();
    magnifyingGlassFollowsView();
    resetSelectionAndFrame();
    rebuildToolbar();
}

void Application::windowMoved() {
    updateViewGeometry();
    // The glass moved on the screen with the window: it reports its new frame.
    refreshMagnifyingGlass();
}

bool Application::command(int number) {
    try {
        return dispatch(number);
    } catch (const std::bad_alloc&) {
        recoverFromMemoryShortage();
    } catch (const std::length_error&) {
        recoverFromMemoryShortage();
    }
    return true;
}

void Application::recoverFromMemoryShortage() {
    // Every buffer routine leaves its buffers as they were when an allocation fails, so the
    // picture on display is intact; only the command's own progress and cursor need undoing.
    if (m_progress.counter().isOpen()) m_progress.close();
    m_platform.messageBox("There is not enough memory to complete this command.", "Orvantix",
                          MessageButtons::Ok, MessageIcon::Warning);
    // The picture on display may be the one from before the command, in its size.
    updateViewGeometry();
    rebuildToolbar();
    m_platform.invalidateView();
}

bool Application::dispatch(int number) {
    // A command runs even where its item would be greyed: each checks what it needs itself.
    const CommandRow* row = findCommand(number);
    if (row == nullptr) return false;
    // Any command leaves the red-eye pick first.
    leaveRedEyePick();
    (this->*row->handler)();
    return true;
}

void Application::rereadDialogValues(const files::DataFolder& dataFolder) {
    // A dialog starts from the file as it is now; one that cannot be read, or that another
    // version of the program wrote, leaves this run's values.
    if (const auto stored = files::readDialogValuesFile(dataFolder.dialogValuesFile());
        stored && stored->stamp == files::kDataFileStamp)
        m_dialogValues = *stored;
}

void Application::menuItemHighlighted(int number) {
    m_platform.setStatusText(0, menuHelpText(number));
}

// The mouse on the picture. Every handler first checks that there is a picture to work on,
// then asks the modes that take the mouse before the selection, and falls to the selection:
//  - a print frame shown takes the press, the moves (where it ends every selection drag) and the
//    release: its branch goes first in each handler and returns;
//  - a pending red-eye pick shows the cross cursor on moves and takes the release (both its
//    branches return, so the status bar keeps the pick's hint); a press then starts no
//    selection (selectionPressed checks the flag).
// What every left press does, whatever takes it, stays in front: the down point, and the
// pointer kept on the picture until the release.
bool Application::mouseReachesPicture() {
    if (!m_folderList || !hasPicture()) return false;
    bringEditedPictureBack();
    return true;
}

void Application::mousePressed(MouseButton button, geometry::Point client) {
    if (button != MouseButton::Left || !mouseReachesPicture()) return;
    m_pressPoint = client;
    m_platform.confinePointer(pointerArea());
    if (m_flags.frameCropEnabled) {
        pressOnPrintFrame(client);
        return;
    }
    selectionPressed(client);
}

void Application::mouseMoved(geometry::Point client) {
    if (!mouseReachesPicture()) return;
    if (m_flags.frameCropEnabled) {
        moveOverPrintFrame(client);
        return;
    }
    if (m_flags.redEyePick) {
        showViewCursor(CursorShape::Cross);
        return;
    }
    selectionMoved(client);
}

void Application::mouseReleased(MouseButton button, geometry::Point client) {
    if (button != MouseButton::Left || !mouseReachesPicture()) return;
    m_platform.releasePointer();
    if (m_flags.frameCropEnabled) {
        releaseOverPrintFrame();
        return;
    }
    if (m_flags.redEyePick) {
        pickRedEye(client);
        return;
    }
    selectionReleased(client);
}

bool Application::mouseToolActive() const {
    // A stretch shows a rectangle once the pointer has moved from where it was pressed.
    const InclusiveRect& stretched = m_selection.image();
    const bool stretching =
        m_flags.drawing && (stretched.x1 != 0 || stretched.y1 != 0 || stretched.x2 != 0 || stretched.y2 != 0);
    return m_flags.redEyePick || m_selection.hasCommitted() || stretching || m_selection.dragging() ||
           m_flags.frameCropEnabled;
}

void Application::leaveMouseTool() {
    if (!hasPicture()) return;
    if (m_flags.redEyePick) {
        leaveRedEyePick();
        return;
    }
    if (!mouseToolActive()) return;
    m_platform.releasePointer();
    m_selection.endDrags();
    m_selection.clearCommitted();
    resetSelectionAndFrame();
    clearSelectionStatus();
    showViewCursor(CursorShape::Arrow);
    m_platform.invalidateView();
    rebuildToolbar();
}

void Application::refreshOverlay() {
    Overlay overlay;
    appendSelectionOverlay(overlay);
    appendPrintFrameOverlay(overlay);
    m_platform.setOverlay(overlay);
}

std::string Application::toolbarTooltip(int number) const {
    const int position = m_document.history.position();
    if (number == command::kUndo) return undoLabel(m_document.history.level(position).code);
    if (number == command::kRedo)
        return redoLabel(position < History::kLevelCount ? m_document.history.level(position + 1).code
                                                         : CommandCode());
    return buttonTooltip(number);
}

bool Application::closeRequested() {
    if (saveChangesPrompt() == PromptResult::Stop) return false;
    m_flags.pictureModified = false;

    if (m_flags.clipboardUsed &&
        m_platform.messageBox(
            "You have placed a picture in the clipboard. Do you want to delete it?",
            "Clear Clipboard", MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes)
        m_platform.clearOwnClipboardPicture();

    // The first record is read again: the Settings dialog may have rewritten it meanwhile.
    const files::DataFolder dataFolder(m_setup.dataFolder);
    files::Configuration stored =
        files::readConfigurationFile(dataFolder.configurationFile()).value_or(m_configuration);
    const WindowPlacement placement = m_platform.windowPlacement();
    stored.placement.showCommand = placement.showCommand;
    stored.placement.normalLeft = placement.left;
    stored.placement.normalTop = placement.top;
    stored.placement.normalRight = placement.right;
    stored.placement.normalBottom = placement.bottom;
    files::writeConfigurationFile(dataFolder.configurationFile(), stored);

    m_libraryLoader.unload();
    return true;
}

}  // namespace orvantix::shell
