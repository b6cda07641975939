#include "shell/application.h"

namespace orvantix::shell {

void Application::updateViewGeometry() {
    const Image& picture = m_buffers.working();
    const int width = picture.width();
    const int height = picture.height();
    const geometry::WindowFrame frame = m_platform.windowFrame();
    ViewPaintState state;

    if (m_viewMode == ViewMode::FitToWindow) {
        state.scale = geometry::fitScale(m_viewWidth, m_viewHeight, width, height, m_toolbarBottom);
        state.displayRectangle = geometry::fitDisplayRectangle(frame, m_viewWidth, m_viewHeight, width, height,
                                                               state.scale, m_toolbarBottom);
        state.magnifierRectangle = state.displayRectangle;
        m_paintState = state;
        return;
    }

    const geometry::OriginalSizeDisplay display = geometry::originalSizeDisplay(frame, width, height);
    // A picture narrower (or lower) than the visible area is centred in it, so an offset left
    // from a larger picture (a quarter turn keeps the offsets) would push it off centre.
    if (display.centredX && m_horizontalScroll != 0) {
        m_horizontalScroll = 0;
        m_platform.setScrollBar(Orientation::Horizontal,
                                {m_horizontalRange.minimum, m_horizontalRange.maximum,
                                 m_horizontalRange.page, m_horizontalScroll});
    }
    if (display.centredY && m_verticalScroll != 0) {
        m_verticalScroll = 0;
        m_platform.setScrollBar(Orientation::Vertical,
                                {m_verticalRange.minimum, m_verticalRange.maximum,
                                 m_verticalRange.page, m_verticalScroll});
    }
    state.drawingOrigin = geometry::originalSizeDrawingOrigin(m_viewWidth, m_viewHeight, width, height,
                                                              m_horizontalScroll, m_verticalScroll, m_toolbarBottom);
    state.displayRectangle = display.display;
    state.magnifierRectangle = frame.window;
    state.marginX = display.marginX;
    state.marginY = display.marginY;
    state.centredX = display.centredX;
    state.centredY = display.centredY;
    state.visibleWidth = display.visibleWidth;
    state.visibleHeight = display.visibleHeight;
    m_paintState = state;
}

ViewDrawing Application::paint() const {
    ViewDrawing drawing;
    drawing.mode = m_viewMode;
    drawing.origin = m_paintState.drawingOrigin;
    if (!hasPicture() || m_viewWidth <= 0 || m_viewHeight <= 0) return drawing;

    const Image& picture = m_buffers.working();
    drawing.picture = &picture;
    drawing.revision = m_buffers.workingRevision();
    drawing.colourProfile = m_buffers.fileMetadata().colourProfile();
    if (m_viewMode == ViewMode::FitToWindow)
        drawing.fitted =
            geometry::fittedDrawTarget(m_viewWidth, m_viewHeight, picture.width(), picture.height(), m_toolbarBottom);
    return drawing;
}

}  // namespace orvantix::shell
