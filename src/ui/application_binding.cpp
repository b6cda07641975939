/*
 * Wires a MainWindow's handlers and its client area's drawing source to a shell::Application for
 * as long as the binding lives. Once m_closed is set, every handler except the tooltip one ignores
 * its call, and paint() returns an empty drawing, so the application gets no calls after it has
 * agreed to close. The destructor clears both hooks, so the window never calls back into a
 * destroyed binding.
 */
#include "ui/application_binding.h"

#include "shell/application.h"
#include "ui/client_area.h"
#include "ui/main_window.h"

namespace orvantix::ui {

ApplicationBinding::ApplicationBinding(MainWindow& window, shell::Application& application)
    : m_window(window), m_application(application) {
    MainWindowHandlers handlers;
    handlers.command = [this](int number) {
        if (!m_closed) {
            m_application.command(number);
        }
    };
    handlers.menuAboutToOpen = [this] {
        if (!m_closed) {
            m_application.menuAboutToOpen();
        }
    };
    handlers.menuItemHighlighted = [this](int number) {
        if (!m_closed) {
            m_application.menuItemHighlighted(number);
        }
    };
    // Unlike the other handlers, this one asks for tooltip text whatever m_closed holds.
    handlers.toolbarTooltip = [this](int number) {
        return m_application.toolbarTooltip(number);
    };
    handlers.scroll = [this](shell::Orientation orientation, geometry::ScrollRequest request,
                             int thumb) {
        if (!m_closed) {
            m_application.scroll(orientation, request, thumb);
        }
    };
    handlers.clientResized = [this](int width, int height) {
        if (!m_closed) {
            m_application.layout(width, height);
        }
    };
    handlers.closeRequested = [this] {
        if (m_closed) {
            return true;
        }
        // Once the application agrees, m_closed stays true, and later close requests return true
        // at once without asking again.
        m_closed = m_application.closeRequested();
        return m_closed;
    };
    m_window.setHandlers(std::move(handlers));

    m_window.clientArea()->setDrawingSource([this] { return paint(); });
}

ApplicationBinding::~ApplicationBinding() {
    m_window.setHandlers({});
    m_window.clientArea()->setDrawingSource({});
}

PictureDrawing ApplicationBinding::paint() {
    PictureDrawing drawing;
    if (m_closed) {
        return drawing;
    }
    const shell::ViewDrawing view = m_application.paint(m_window.windowFrame());
    if (view.drawPicture) {
        // The drawing points at the application's own picture, so it is valid only while the
        // application lives.
        drawing.picture = &m_application.picture();
        drawing.mode = view.mode;
        drawing.fitted = view.fitted;
        drawing.origin = view.origin;
    }
    return drawing;
}

}  // namespace orvantix::ui
