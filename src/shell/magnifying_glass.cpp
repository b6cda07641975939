/*
 * Models the magnifying-glass tool window. The free functions fit the working picture into the
 * displayed rectangle P, map the slider's 0 to 100 onto a zoom, and format the caption. Each
 * method works out the fit afresh from the working picture and the view's paint state.
 * frameChanged() and sliderMoved() run recompute(), which stores that fit and the window centre's
 * distance from the displayed picture's corner. drawing() and followView() turn those stored
 * values into the enlarged picture's place and the window's new frame.
 */
#include "shell/magnifying_glass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace orvantix::shell {

namespace {

/// Nearest integer, halves away from zero.
int nearest(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// The larger ratio decides which side of P binds the picture. Example: a 1000 x 800 picture in a
// 400 x 200 P gives ratioX 2.5 and ratioY 4, so ratio 4, a 250 x 200 display, offsetX (400 - 250)
// / 2 = 75, offsetY 0 and fullSizeZoom 1000 / 250 = 4.
std::optional<MagnifierFit> magnifierFit(int pictureWidth, int pictureHeight,
                                         const geometry::Rect& displayed) {
    const int areaWidth = displayed.width();
    const int areaHeight = displayed.height();
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return std::nullopt;
    const double ratioX = static_cast<double>(pictureWidth) / areaWidth;
    const double ratioY = static_cast<double>(pictureHeight) / areaHeight;
    const double ratio = std::max(ratioX, ratioY);
    MagnifierFit fit;
    fit.displayedWidth = static_cast<int>(pictureWidth / ratio);
    fit.displayedHeight = static_cast<int>(pictureHeight / ratio);
    // A large ratio can truncate a side to 0, which would make the zoom below divide by zero.
    if (fit.displayedWidth <= 0 || fit.displayedHeight <= 0) return std::nullopt;
    if (ratioX <= ratioY)
        fit.offsetX = (areaWidth - fit.displayedWidth) / 2;
    else
        fit.offsetY = (areaHeight - fit.displayedHeight) / 2;
    fit.fullSizeZoom = static_cast<float>(static_cast<double>(pictureWidth) / fit.displayedWidth);
    return fit;
}

// Linear from 1 at position 0 to fullSizeZoom at 100; with fullSizeZoom 4, position 50 gives 50 *
// 3 / 100 + 1 = 2.5. Positions are not clamped here.
float magnifierZoom(int sliderPosition, float fullSizeZoom) {
    return static_cast<float>(sliderPosition * (static_cast<double>(fullSizeZoom) - 1.0) / 100.0 +
                              1.0);
}

std::string magnifierCaption(float zoom, bool sliderMoved) {
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(zoom));
    return std::string(sliderMoved ? "Magnification x" : "Magnification: x") + number;
}

MagnifyingGlass::MagnifyingGlass(const PictureBuffers& buffers, const ViewPaintState& paintState,
                                 std::function<void()> closedByUser)
    : m_buffers(buffers), m_paintState(paintState), m_closedByUser(std::move(closedByUser)) {}

// Only P's size is used, not its left and top: for a 400 x 200 P the frame starts at (200, 50),
// since (200 - 30) / 2 - 35 = 50.
geometry::Rect MagnifyingGlass::openingFrame() const {
    const geometry::Rect& displayed = m_paintState.magnifierRectangle;
    const int left = displayed.width() / 2;
    const int top = (displayed.height() - 30) / 2 - 35;
    return {left, top, left + kSize, top + kSize};
}

// Frame and fit are dropped, so followView(), drawing() and overPicture() treat the glass as
// unplaced until frameChanged() reports its frame; with no fit the zoom falls back to 1.
void MagnifyingGlass::opened() {
    const Image& picture = m_buffers.working();
    const auto fit =
        magnifierFit(picture.width(), picture.height(), m_paintState.magnifierRectangle);
    m_shown = true;
    m_sliderPosition = 100;
    m_sliderHasMoved = false;
    m_zoom = fit ? fit->fullSizeZoom : 1.0f;
    m_caption = magnifierCaption(m_zoom, false);
    m_frame.reset();
    m_fit.reset();
    m_clear = false;
}

void MagnifyingGlass::sliderMoved(int position) {
    const Image& picture = m_buffers.working();
    const auto fit =
        magnifierFit(picture.width(), picture.height(), m_paintState.magnifierRectangle);
    // Clamped before the zoom is derived, which keeps the zoom between 1 and fullSizeZoom.
    m_sliderPosition = std::clamp(position, 0, 100);
    m_sliderHasMoved = true;
    m_zoom = magnifierZoom(m_sliderPosition, fit ? fit->fullSizeZoom : 1.0f);
    m_caption = magnifierCaption(m_zoom, true);
    recompute();
}

std::optional<geometry::Rect> MagnifyingGlass::followView() {
    const Image& picture = m_buffers.working();
    const geometry::Rect& displayed = m_paintState.magnifierRectangle;
    const auto fit = magnifierFit(picture.width(), picture.height(), displayed);
    if (!fit) return std::nullopt;
    // The slider keeps its place between the view's scale and full size; both ends moved.
    m_zoom = magnifierZoom(m_sliderPosition, fit->fullSizeZoom);
    m_caption = magnifierCaption(m_zoom, m_sliderHasMoved);
    if (!m_frame || !m_fit) return std::nullopt;
    // The full-size picture point under the centre, at the scale it was worked out with, then
    // where that point is shown now.
    const double pointX = m_centreX * static_cast<double>(m_fit->fullSizeZoom);
    const double pointY = m_centreY * static_cast<double>(m_fit->fullSizeZoom);
    // Example: a centre 100 pixels in at a stored fullSizeZoom of 4 is picture point 400; at a new
    // fullSizeZoom of 2 that point is shown 200 pixels in, and the frame is centred there.
    const int centreX = displayed.left + fit->offsetX + nearest(pointX / fit->fullSizeZoom);
    const int centreY = displayed.top + fit->offsetY + nearest(pointY / fit->fullSizeZoom);
    const int left = centreX - m_frame->width() / 2;
    const int top = centreY - m_frame->height() / 2;
    return geometry::Rect{left, top, left + m_frame->width(), top + m_frame->height()};
}

// With a frame, a stored fit is also needed, and the centre must lie inside the displayed width
// and height counted from the picture's top-left.
bool MagnifyingGlass::overPicture() const {
    if (!m_frame) return true;
    return m_fit && m_centreX >= 0 && m_centreX < m_fit->displayedWidth && m_centreY >= 0 &&
           m_centreY < m_fit->displayedHeight;
}

void MagnifyingGlass::frameChanged(const geometry::Rect& frame) {
    m_frame = frame;
    recompute();
}

void MagnifyingGlass::recompute() {
    const Image& picture = m_buffers.working();
    const geometry::Rect& displayed = m_paintState.magnifierRectangle;
    const auto fit = magnifierFit(picture.width(), picture.height(), displayed);
    // Stored even when empty, so once a frame exists a picture that no longer fits makes
    // overPicture() false.
    m_fit = fit;
    if (!m_frame || !fit) return;
    const int halfWidth = m_frame->width() / 2;
    const int halfHeight = m_frame->height() / 2;
    m_centreX = m_frame->left + halfWidth - (displayed.left + fit->offsetX);
    m_centreY = m_frame->top + halfHeight - (displayed.top + fit->offsetY);
    // The centre in full-size picture pixels: within half a window of an edge the glass shows
    // some area beside the picture.
    const int fullX = nearest(m_centreX * static_cast<double>(fit->fullSizeZoom));
    const int fullY = nearest(m_centreY * static_cast<double>(fit->fullSizeZoom));
    // With a 150 x 150 frame (halves 75) the flag is set within 75 full-size pixels of the left or
    // top edge or within 150 of the right or bottom edge.
    m_clear = fullY >= picture.height() - m_frame->height() ||
              fullX >= picture.width() - m_frame->width() || fullX <= halfWidth ||
              fullY <= halfHeight;
}

ToolWindowDrawing MagnifyingGlass::drawing() {
    ToolWindowDrawing drawing;
    drawing.clearToWhite = m_clear;
    const Image& picture = m_buffers.working();
    const auto fit =
        magnifierFit(picture.width(), picture.height(), m_paintState.magnifierRectangle);
    if (!m_frame || !fit) return drawing;
    // The picture point under the window's centre lands on the centre; the picture area starts
    // below the caption strip.
    const double zoom = m_zoom;
    // Example: a 150-wide frame, a centre 100 pixels in and zoom 2.5 give left = 75 - 250 = -175,
    // putting the enlarged point under the window's middle.
    const int left = m_frame->width() / 2 - nearest(m_centreX * zoom);
    const int top = m_frame->height() / 2 - nearest(m_centreY * zoom) - kCaptionAllowance;
    drawing.picture = &picture;
    drawing.target = {left, top, left + nearest(fit->displayedWidth * zoom),
                      top + nearest(fit->displayedHeight * zoom)};
    return drawing;
}

void MagnifyingGlass::closedByUser() {
    m_shown = false;
    // The callback may be empty; then it is skipped.
    if (m_closedByUser) m_closedByUser();
}

}  // namespace orvantix::shell
