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
        m_closed = m_application.closeRequested();
        return m_closed;
    };
    m_window.setHandlers(std::move(handlers));

    ClientArea* area = m_window.clientArea();
    area->setDrawingSource([this] { return drawing(); });
    area->setOverlayPainter([this](QPainter&) {
        if (!m_closed && m_application.viewMode() == geometry::ViewMode::FitToWindow) {
            afterFittedPaint();
        }
    });
}

ApplicationBinding::~ApplicationBinding() {
    m_window.setHandlers({});
    m_window.clientArea()->setDrawingSource({});
    m_window.clientArea()->setOverlayPainter({});
}

PictureDrawing ApplicationBinding::drawing() const {
    PictureDrawing drawing;
    const Image& picture = m_application.picture();
    const int clientRight = m_application.viewWidth();
    const int viewHeight = m_application.viewHeight();
    if (m_closed || picture.empty() || clientRight <= 0 || viewHeight <= 0) {
        return drawing;
    }
    const int band = m_application.toolbarBottom();
    drawing.picture = &picture;
    drawing.mode = m_application.viewMode();
    if (drawing.mode == geometry::ViewMode::FitToWindow) {
        drawing.fitted = geometry::fittedDrawTarget(clientRight, viewHeight, picture.width(),
                                                    picture.height(), band);
    } else {
        drawing.origin = geometry::originalSizeDrawingOrigin(
            clientRight, viewHeight, picture.width(), picture.height(),
            m_application.horizontalScroll(), m_application.verticalScroll(), band);
    }
    return drawing;
}

void ApplicationBinding::afterFittedPaint() {
    const Image& picture = m_application.picture();
    const int clientRight = m_application.viewWidth();
    const int viewHeight = m_application.viewHeight();
    if (picture.empty() || clientRight <= 0 || viewHeight <= 0) {
        return;
    }
    const int band = m_application.toolbarBottom();
    const geometry::Rect display =
        geometry::fitDisplayRectangle(m_window.windowFrame(), clientRight, viewHeight,
                                      picture.width(), picture.height(), m_lastScale, band);
    m_application.setMagnifierArea(display.width(), display.height());
    m_lastScale = geometry::fitScale(clientRight, viewHeight, picture.width(), picture.height(),
                                     band);
}

}  // namespace orvantix::ui
