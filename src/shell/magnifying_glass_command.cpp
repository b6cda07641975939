#include "shell/application.h"

namespace orvantix::shell {

void Application::toggleMagnifyingGlass() {
    if (m_magnifier.shown()) {
        closeMagnifyingGlass();
        return;
    }
    // Only a fitted picture shown smaller than it is has anything to enlarge.
    if (!magnifierUseful()) return;
    // The glass places itself by the picture's rectangle on the screen: the window's frame is
    // taken as it is now, not as the last move or layout reported it.
    updateViewGeometry();
    m_magnifier.opened();
    m_platform.openToolWindow(m_magnifier, m_magnifier.openingFrame());
    rebuildToolbar();
}

void Application::closeMagnifyingGlass() {
    if (!m_magnifier.shown()) return;
    m_platform.closeToolWindow();
    m_magnifier.closed();
    // Only the button changes: the selection or print frame a command such as Crop is about to
    // use stays as it is.
    rebuildToolbar();
}

void Application::refreshMagnifyingGlass() {
    if (m_magnifier.shown()) m_platform.refreshToolWindow();
}

void Application::magnifyingGlassFollowsView() {
    if (!m_magnifier.shown()) return;
    // A window too small to show the picture reduced leaves the glass nothing to enlarge.
    if (!magnifierUseful()) {
        closeMagnifyingGlass();
        return;
    }
    if (const auto frame = m_magnifier.followView()) m_platform.placeToolWindow(*frame);
    // Kept inside a smaller window, the glass may have been pushed off the picture.
    if (!m_magnifier.overPicture()) {
        closeMagnifyingGlass();
        return;
    }
    m_platform.refreshToolWindow();
}

}  // namespace orvantix::shell
