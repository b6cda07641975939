/*
 * Connects the view's mouse events and the Select command to the Selection. A press on an existing
 * selection picks a handle or move drag; elsewhere it starts a new rectangle unless a red-eye pick
 * is pending. Moves stretch or drag the rectangle and show it in status part 2, or only set the
 * cursor. A release commits the picture rectangle, draws the handles once and, after a stretch,
 * enables Crop. appendSelectionOverlay draws the contour and records it, so the next refresh can
 * erase it.
 */
#include "shell/application.h"

#include "shell/selection_drawing.h"
#include "shell/wait_cursor.h"

#include <algorithm>

namespace orvantix::shell {

SelectionView Application::selectionView() const {
    // toolbarBottom is one past the toolbar's height, so the band starts a row higher: with
    // toolbarBottom 29 and viewHeight 400 it covers rows 28 to 427.
    const std::int32_t bandTop = m_view.toolbarBottom - 1;
    return {m_view.mode, m_view.geometry.mapping, {0, bandTop, m_view.viewWidth, bandTop + m_view.viewHeight}};
}

geometry::Rect Application::pointerArea() const {
    // The picture as it is drawn, within the band between the toolbar and the status bar: every
    // pixel the pointer can reach there names a pixel of the picture.
    return selectionView().shown();
}

void Application::bringEditedPictureBack() {
    // The selection works on the edited picture. When the original is on display the edited
    // one comes back whole, with its text, rather than strip by strip under the contour.
    if (!m_document.buffers.originalShown()) return;
    m_document.buffers.showEdited();
    writePictureText(m_flags.pictureModified ? PictureTextForm::Modified
                                             : PictureTextForm::Original);
}

void Application::showViewCursor(CursorShape shape) {
    if (shape == m_viewCursor) return;
    m_viewCursor = shape;
    m_platform.setViewCursor(shape);
}

void Application::selectionPressed(geometry::Point client) {
    if (m_flags.selectionExists && m_selection.hit(client)) {
        m_selection.chooseDrag(client);
        if (const auto shape = m_selection.cursorAt(client)) showViewCursor(*shape);
        // The handle areas are invalidated before the handles are hidden, so the next paint erases
        // the squares and the overlay rebuilt after hideHandles adds none.
        refreshSelectionPoints();
        m_selection.hideHandles();
        refreshOverlay();
        return;
    }
    // While a red-eye pick is pending a press beside the selection starts nothing.
    if (m_flags.redEyePick) return;
    // The whole view is repainted, which takes away the old contour and handles wherever they
    // were; Crop stays off until a release ends a stretch that is not degenerate.
    m_platform.invalidateView();
    m_selection.cleanUp();
    m_selection.startAt(selectionView(), client);
    m_flags.drawing = true;
    m_flags.selectionCropEnabled = false;
    m_selection.hideHandles();
    refreshOverlay();
    rebuildToolbar();
}

void Application::selectionMoved(geometry::Point client) {
    if (m_flags.drawing) {
        m_selection.stretch(selectionView(), client);
        refreshSelectedRectangle();
        m_platform.setStatusText(2, selectionStatusText(m_selection.image()));
        return;
    }
    if (m_selection.dragging()) {
        m_selection.dragTo(selectionView(), client);
        refreshSelectedRectangle();
        m_platform.setStatusText(2, selectionStatusText(m_selection.image()));
        return;
    }
    // Off the selection the view has the arrow, the window's own cursor.
    const std::optional<CursorShape> shape =
        m_flags.selectionExists ? m_selection.cursorAt(client) : std::nullopt;
    showViewCursor(shape.value_or(CursorShape::Arrow));
}

void Application::selectionReleased(geometry::Point client) {
    if (m_flags.drawing || m_selection.dragging()) {
        // Read here because m_flags.drawing is cleared below; only a stretch turns Crop on, while
        // a handle or move drag leaves it as it was.
        const bool stretching = m_flags.drawing;
        if (!m_selection.degenerate()) {
            m_selection.computeHandleSquares();
            m_selection.drawHandlesOnce();
            refreshSelectionPoints();
        }
        // Committed even when degenerate, and selectionExists is set, so the next press tests hit
        // on this rectangle.
        m_selection.commit();
        if (stretching && !m_selection.degenerate()) {
            m_flags.selectionCropEnabled = true;
            rebuildToolbar();
        }
        m_flags.selectionExists = true;
        m_selection.endDrags();
        m_flags.drawing = false;
        refreshSelectedRectangle();
    }
    const std::optional<CursorShape> shape = m_selection.cursorAt(client);
    showViewCursor(shape.value_or(CursorShape::Arrow));
    m_platform.setStatusText(2, selectionStatusText(m_selection.committed()));
}

void Application::refreshSelectedRectangle() {
    const InclusiveRect& image = m_selection.image();
    // Before the first move of a stretch the picture rectangle still holds zeroes and nothing is
    // outlined, so nothing needs repainting.
    if (std::min({image.x1, image.y1, image.x2, image.y2}) <= 0) return;
    // Both the new contour's strips and the last drawn contour's strips are invalidated, so the
    // paint erases the old outline and draws the new one.
    for (const geometry::Rect& strip : contourStrips(m_selection.window()))
        m_platform.invalidateArea(strip);
    // Nothing was drawn for a contour still at its zeroes.
    if (!(m_selection.drawnContour() == WindowCorners{}))
        for (const geometry::Rect& strip : contourStrips(m_selection.drawnContour()))
            m_platform.invalidateArea(strip);
    refreshOverlay();
}

void Application::refreshSelectionPoints() {
    for (const geometry::Rect& square : m_selection.handleSquares())
        m_platform.invalidateArea(handleRepaintArea(square));
}

void Application::appendSelectionOverlay(Overlay& overlay) {
    const bool contourWanted = m_flags.toolsEnabled || m_flags.drawing || m_selection.dragging();
    if (hasPicture() && contourWanted && !m_selection.degenerate()) {
        appendContour(overlay, m_selection.window());
        // Recording what was drawn lets refreshSelectedRectangle invalidate this outline once the
        // rectangle changes.
        m_selection.recordDrawnContour();
    }
    if (m_selection.handlesVisible()) {
        m_selection.computeHandleSquares();
        for (const geometry::Rect& square : m_selection.handleSquares())
            appendHandle(overlay, square);
    }
}

void Application::select() {
    if (!hasPicture()) return;
    // The edited picture comes back first, so the rectangle is placed on the picture the selection
    // works on; the wait cursor ends when select returns.
    bringEditedPictureBack();
    const WaitCursor wait(m_platform);
    m_flags.toolsEnabled = true;
    m_flags.drawing = true;
    m_flags.selectionExists = true;
    m_flags.frameCropEnabled = false;
    m_selection.showHandles();
    m_selection.placeInitial(selectionView());
    m_selection.computeHandleSquares();
    m_flags.drawing = false;
    m_flags.selectionCropEnabled = true;
    // Committing makes the initial rectangle what Crop cuts at once, with no drag needed.
    m_selection.commit();
    clearSelectionStatus();
    refreshOverlay();
    m_platform.invalidateView();
    rebuildToolbar();
}

}  // namespace orvantix::shell
