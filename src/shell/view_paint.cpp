/*
 * Keeps the view geometry current and answers paints from it. updateViewGeometry recomputes
 * m_view.geometry from the working picture's size, the mode, the layout, the scroll positions and
 * the window frame; paint only reads that state and the working buffer, so a paint shows the
 * geometry of the last update.
 */
#include "shell/application.h"

namespace orvantix::shell {

void Application::updateViewGeometry() {
    const Image& picture = m_document.buffers.working();
    const int width = picture.width();
    const int height = picture.height();
    const geometry::WindowFrame frame = m_platform.windowFrame();
    ViewPaintState state;

    // Fit mode returns early: the scroll offsets are neither read nor reset there.
    if (m_view.mode == ViewMode::FitToWindow) {
        state.scale = geometry::fitScale(m_view.viewWidth, m_view.viewHeight, width, height, m_view.toolbarBottom);
        state.displayRectangle = geometry::fitDisplayRectangle(frame, m_view.viewWidth, m_view.viewHeight, width, height,
                                                               state.scale, m_view.toolbarBottom);
        state.magnifierRectangle = state.displayRectangle;
        // A picture without pixels keeps the default mapping.
        if (width > 0 && height > 0)
            state.mapping = {width, height,
                             geometry::fittedPictureRect(m_view.viewWidth, m_view.viewHeight, width, height,
                                                         m_view.toolbarBottom)};
        m_view.geometry = state;
        return;
    }

    const geometry::OriginalSizeDisplay display = geometry::originalSizeDisplay(frame, width, height);
    // A picture narrower (or lower) than the visible area is centred in it, so an offset left
    // from a larger picture (a quarter turn keeps the offsets) would push it off centre.
    if (display.centredX && m_view.horizontalScroll != 0) {
        m_view.horizontalScroll = 0;
        // The scroll bar is set from the stored range with position 0, so its thumb agrees with
        // the reset offset.
        m_platform.setScrollBar(Orientation::Horizontal,
                                {m_view.horizontalRange.minimum, m_view.horizontalRange.maximum,
                                 m_view.horizontalRange.page, m_view.horizontalScroll});
    }
    if (display.centredY && m_view.verticalScroll != 0) {
        m_view.verticalScroll = 0;
        m_platform.setScrollBar(Orientation::Vertical,
                                {m_view.verticalRange.minimum, m_view.verticalRange.maximum,
                                 m_view.verticalRange.page, m_view.verticalScroll});
    }
    const geometry::Point origin =
        geometry::originalSizeDrawingOrigin(m_view.viewWidth, m_view.viewHeight, width, height,
                                            m_view.horizontalScroll, m_view.verticalScroll, m_view.toolbarBottom);
    state.displayRectangle = display.display;
    state.magnifierRectangle = frame.window;
    // One window pixel per picture pixel: origin (10, 40) and a 300 by 200 picture give the
    // rectangle (10, 40, 310, 240).
    state.mapping = {width, height, {origin.x, origin.y, origin.x + width, origin.y + height}};
    m_view.geometry = state;
}

ViewDrawing Application::paint() const {
    ViewDrawing drawing;
    drawing.mode = m_view.mode;
    drawing.drawn = m_view.geometry.mapping.drawn();
    // Without a picture or with no room the drawing keeps the mode and drawn rectangle but a null
    // picture, so nothing is painted.
    if (!hasPicture() || m_view.viewWidth <= 0 || m_view.viewHeight <= 0) return drawing;

    const Image& picture = m_document.buffers.working();
    drawing.picture = &picture;
    drawing.revision = m_document.buffers.workingRevision();
    drawing.colourProfile = m_document.buffers.fileMetadata().colourProfile();
    return drawing;
}

}  // namespace orvantix::shell
