/*
 * Places, moves, rotates and crops to the print frame over the working picture. A print-size
 * command stores the size and Save As suffix in m_printFrame and sets frameCropEnabled before
 * placePrintFrame, because the overlay adds the frame's contour only while that flag is set.
 * Rotate Selection flips frameOrientation and places the frame again from the stored size. Press,
 * move and release drive frameDrag and hand the pointer to the frame's own press, dragTo and
 * release, and each redraw records the window frame in m_printFrame.drawn so refreshPrintFrame can
 * repaint both the old and the new outline strips.
 */
#include "shell/application.h"

#include "geometry/picture_transform.h"
#include "shell/commands.h"
#include "shell/selection_drawing.h"
#include "shell/wait_cursor.h"

namespace orvantix::shell {

namespace {

/// How far from the frame's outline a press still takes an edge: its dots and a few pixels
/// either side. The outline has the selection's dots and repainted strips.
constexpr std::int32_t kFrameHitTolerance = Selection::kHandleReach;

WindowCorners cornersOf(const geometry::Rect& frame) {
    return {frame.left, frame.top, frame.right, frame.bottom};
}

}  // namespace

void Application::printSizeCommand(int number) {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    // Read before fitToWindow, which changes the mode.
    const bool fromOriginalSize = m_view.mode == ViewMode::OriginalSize;
    fitToWindow();
    // Leaving Original Size takes the scroll bars away: the window lays the view out again (and
    // forgets any frame, as every new layout does) before the frame is placed in it.
    if (fromOriginalSize) m_platform.repaintNow();
    const WaitCursor wait(m_platform);

    // Each pair is stored with the larger figure first, {5, 3} for 3 x 5; any other command number
    // takes the custom height and width, in that order, with the custom suffix.
    switch (number) {
        case command::kPrint3x5:
            m_printFrame.size = {5, 3};
            m_printFrame.suffix = m_configuration.suffix3x5;
            break;
        case command::kPrint4x6:
            m_printFrame.size = {6, 4};
            m_printFrame.suffix = m_configuration.suffix4x6;
            break;
        default:
            m_printFrame.size = {m_configuration.customPrintHeight,
                                 m_configuration.customPrintWidth};
            m_printFrame.suffix = m_configuration.customPrintSuffix;
            break;
    }
    // Set before placePrintFrame: its redraw builds the overlay, and appendPrintFrameOverlay adds
    // the contour only while this flag is on.
    m_flags.frameCropEnabled = true;
    placePrintFrame();
    m_flags.drawing = false;
    m_flags.redEyePick = false;
    showPrintFrameStatus();
    rebuildToolbar();
    m_platform.invalidateView();
}

void Application::rotateSelection() {
    // Only a frame on display has a print size to turn.
    if (!hasPicture() || !m_flags.frameCropEnabled) return;
    m_document.buffers.showEdited();
    const WaitCursor wait(m_platform);
    // placePrintFrame passes the flipped orientation to frameUnits, so the same print size is laid
    // the other way across the picture.
    m_flags.frameOrientation = !m_flags.frameOrientation;
    m_flags.redEyePick = false;
    placePrintFrame();
    // The frame replaces any selection, so the selection flags and the selection crop are switched
    // off.
    m_flags.selectionExists = false;
    m_flags.drawing = false;
    m_flags.selectionCropEnabled = false;
    showPrintFrameStatus();
    rebuildToolbar();
    m_platform.invalidateView();
}

void Application::cropToPrintFrame() {
    const InclusiveRect frame = m_printFrame.frame.image();
    if (frame.x2 < frame.x1 || frame.y2 < frame.y1) {
        // A picture smaller than one unit of the print size has no frame to cut out.
        m_platform.messageBox("The picture is too small for this print size.", "Orvantix",
                              MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Copied before the command runs, so the suffix saved and the length used for the resize are
    // those of the frame when the crop began.
    const std::string suffix = m_printFrame.suffix;
    const std::int32_t printLength = m_printFrame.size.length();
    bool cropped = false;
    runPictureCommand(command_codes::kFrameCrop, [&] {
        if (!cropWorkingPicture(frame)) return false;
        // Only the value 1 matches the printer resolution; any other value keeps the cropped size.
        if (m_configuration.matchPrinterResolution == 1) {
            const Image& picture = m_document.buffers.working();
            // The printing resolution is a single-precision setting.
            const geometry::PictureSize target = geometry::printResolutionSize(
                {picture.width(), picture.height()}, printLength,
                static_cast<float>(m_configuration.printingResolution));
            if (!resizeWorkingPicture(target)) return false;
        }
        cropped = true;
        return true;
    });
    // The suffix is kept only when the crop and any resize both succeeded; a failed step leaves
    // cropped false.
    if (cropped) m_document.saveSuffix = suffix;
}

void Application::pressOnPrintFrame(geometry::Point client) {
    // A press outside the tolerance leaves frameDrag off, so later moves only update the cursor.
    if (!m_printFrame.frame.isNear(client, kFrameHitTolerance)) return;
    m_flags.frameDrag = true;
    m_printFrame.frame.press(client, kFrameHitTolerance);
    setPrintFrameCursor(client);
}

void Application::moveOverPrintFrame(geometry::Point client) {
    if (m_flags.frameDrag) {
        setPrintFrameCursor(client);
        // The frame is dragged in window terms through the view's mapping; refreshPrintFrame then
        // repaints the old outline and the new one.
        m_printFrame.frame.dragTo(m_view.geometry.mapping, client);
        refreshPrintFrame();
    } else if (m_printFrame.frame.isNear(client, kFrameHitTolerance)) {
        setPrintFrameCursor(client);
    } else {
        // Away from the frame the view's own cursor comes back.
        showViewCursor(CursorShape::Arrow);
    }
    showPrintFrameStatus();
}

void Application::releaseOverPrintFrame() {
    m_printFrame.frame.release();
    m_flags.frameDrag = false;
    showPrintFrameStatus();
}

void Application::placePrintFrame() {
    const Image& picture = m_document.buffers.working();
    m_printFrame.frame.place(m_view.geometry.mapping, geometry::frameUnits(m_printFrame.size, picture.width(),
                                                             picture.height(),
                                                             m_flags.frameOrientation));
    drawPrintFrame();
}

void Application::drawPrintFrame() {
    m_printFrame.drawn = m_printFrame.frame.window();
    refreshOverlay();
}

void Application::appendPrintFrameOverlay(Overlay& overlay) const {
    if (m_flags.frameCropEnabled) appendContour(overlay, cornersOf(m_printFrame.frame.window()));
}

void Application::refreshPrintFrame() {
    if (!m_printFrame.frame.hasArea()) return;
    // The strips of the outline last drawn are invalidated to erase it, then those of the current
    // frame to draw it; drawPrintFrame then records the current frame as drawn.
    for (const geometry::Rect& strip : contourStrips(cornersOf(m_printFrame.drawn)))
        m_platform.invalidateArea(strip);
    for (const geometry::Rect& strip : contourStrips(cornersOf(m_printFrame.frame.window())))
        m_platform.invalidateArea(strip);
    drawPrintFrame();
}

void Application::setPrintFrameCursor(geometry::Point client) {
    switch (m_printFrame.frame.spotAt(client, kFrameHitTolerance)) {
        case geometry::FrameSpot::SideEdge: showViewCursor(CursorShape::SizeHorizontal); break;
        case geometry::FrameSpot::TopOrBottomEdge: showViewCursor(CursorShape::SizeVertical); break;
        case geometry::FrameSpot::Inside: showViewCursor(CursorShape::SizeAll); break;
        case geometry::FrameSpot::Elsewhere: break;
    }
}

void Application::showPrintFrameStatus() {
    // A frame whose picture rectangle has any coordinate 0 shows a blank status field, as
    // selectionStatusText returns a single space.
    m_platform.setStatusText(2, selectionStatusText(m_printFrame.frame.image()));
}

}  // namespace orvantix::shell
