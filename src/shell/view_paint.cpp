#include "shell/application.h"

namespace orvantix::shell {

ViewDrawing Application::paint(const geometry::WindowFrame& frame) {
    const Image& picture = m_buffers.working();
    const int width = picture.width();
    const int height = picture.height();
    ViewDrawing drawing;
    drawing.mode = m_viewMode;
    if (hasPicture() && m_viewWidth > 0 && m_viewHeight > 0) {
        drawing.picture = &picture;
        drawing.revision = m_buffers.workingRevision();
        drawing.colourProfile = m_buffers.fileMetadata().colourProfile();
    }

    if (m_viewMode == ViewMode::FitToWindow) {
        if (drawing.drawPicture())
            drawing.fitted = geometry::fittedDrawTarget(m_viewWidth, m_viewHeight, width, height,
                                                        m_toolbarBottom);
        // The display rectangle lags one paint behind: it uses the scale the last paint left.
        m_paintState.displayRectangle =
            geometry::fitDisplayRectangle(frame, m_viewWidth, m_viewHeight, width, height,
                                          m_paintState.scale, m_toolbarBottom);
        m_paintState.magnifierRectangle = m_paintState.displayRectangle;
        m_paintState.scale =
            geometry::fitScale(m_viewWidth, m_viewHeight, width, height, m_toolbarBottom);
        return drawing;
    }

    // A picture narrower (or lower) than the area it was last shown in is centred there, so
    // an offset left from a larger view would push it off centre.
    if (width < m_paintState.displayRectangle.width() && m_horizontalScroll != 0) {
        m_horizontalScroll = 0;
        m_platform.setScrollBar(Orientation::Horizontal,
                                {m_horizontalRange.minimum, m_horizontalRange.maximum,
                                 m_horizontalRange.page, m_horizontalScroll});
    }
    if (height < m_paintState.displayRectangle.height() && m_verticalScroll != 0) {
        m_verticalScroll = 0;
        m_platform.setScrollBar(Orientation::Vertical,
                                {m_verticalRange.minimum, m_verticalRange.maximum,
                                 m_verticalRange.page, m_verticalScroll});
    }
    m_paintState.drawingOrigin =
        geometry::originalSizeDrawingOrigin(m_viewWidth, m_viewHeight, width, height,
                                            m_horizontalScroll, m_verticalScroll, m_toolbarBottom);
    drawing.origin = m_paintState.drawingOrigin;

    const geometry::OriginalSizeDisplay display =
        geometry::originalSizeDisplay(frame, width, height);
    m_paintState.displayRectangle = display.display;
    m_paintState.magnifierRectangle = frame.window;
    m_paintState.marginX = display.marginX;
    m_paintState.marginY = display.marginY;
    m_paintState.centredX = display.centredX;
    m_paintState.centredY = display.centredY;
    m_paintState.visibleWidth = display.visibleWidth;
    m_paintState.visibleHeight = display.visibleHeight;
    m_paintState.scale = geometry::FitScale{};
    return drawing;
}

}  // namespace orvantix::shell
