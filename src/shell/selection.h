#pragma once

#include "geometry/coordinates.h"
#include "geometry/picture_transform.h"
#include "geometry/view_geometry.h"
#include "shell/platform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvantix::shell {

/// The view as the selection reads it at one event: the mode and the quantities of that mode,
/// from the application's view geometry (the one the paint draws by).
struct SelectionView {
    geometry::ViewMode mode = geometry::ViewMode::FitToWindow;
    /// Fit To Window: W, H, TB, the fit scale and the fitted edges L, R, T, B.
    geometry::FitView fit;
    /// Original Size: W, H, margins, centring and scroll offsets.
    geometry::OriginalSizeView original;
    /// Original Size: the visible area's width and height (the display rectangle before it is
    /// shrunk to a smaller picture).
    std::int32_t visibleWidth = 0;
    std::int32_t visibleHeight = 0;

    bool fitted() const { return mode == geometry::ViewMode::FitToWindow; }
    std::int32_t pictureWidth() const { return fitted() ? fit.pictureWidth : original.pictureWidth; }
    std::int32_t pictureHeight() const {
        return fitted() ? fit.pictureHeight : original.pictureHeight;
    }
    /// The fit scale s; 1 at Original Size.
    float scale() const { return fitted() ? fit.scale.s : 1.0f; }
};

/// Two corners in client pixels. While a drag runs the first corner is where it began; the
/// release puts the top-left corner first.
struct WindowCorners {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    friend bool operator==(const WindowCorners&, const WindowCorners&) = default;
};

/// Too small to outline in the current view mode: at Original Size a corner at 0 or off the
/// picture (beyond one pixel of it); in Fit To Window a side of 0 or 1 pixel, or both sides
/// within one pixel of one picture pixel's size.
bool selectionDegenerate(const SelectionView& view, const WindowCorners& corners);

/// The Fit To Window part of that test, with t = trunc(s): a side of 0 or 1 pixel, or a width
/// of t or t + 1 with a height of t or t + 1. The Crop button follows it in both modes (s is 1
/// at Original Size).
bool selectionDegenerateWhenFitted(float scale, const WindowCorners& corners);

/// "Selection (x1,y1:x2,y2)", or a single blank while any coordinate is 0.
std::string selectionStatusText(const InclusiveRect& rect);

/// The selection rectangle's geometry and drags, without the interface flags (which the
/// application keeps) and without drawing: what a press, a move and a release do to the window
/// rectangle (client pixels, where the contour and handles are drawn) and the image rectangle
/// (1-based inclusive pixels, which Crop cuts), in both view modes.
class Selection {
public:
    /// How far from a handle square's top-left corner a press still takes the handle.
    static constexpr std::int32_t kTolerance = 5;
    /// Handles are numbered 1 to 8: top-left, top-middle, top-right, middle-left, middle-right,
    /// bottom-left, bottom-middle, bottom-right (once the rectangle is normalised).
    static constexpr int kHandleCount = 8;

    const WindowCorners& window() const { return m_window; }
    const InclusiveRect& image() const { return m_image; }
    /// The image rectangle as the last drag or Select left it: what Crop reads.
    const InclusiveRect& committed() const { return m_committed; }
    /// The window rectangle as the contour was last drawn.
    const WindowCorners& drawnContour() const { return m_drawnContour; }
    /// The eight handle squares (left, top, right, bottom: centre - 3 to centre + 3), as last
    /// computed.
    const std::array<geometry::Rect, kHandleCount>& handleSquares() const { return m_handles; }
    /// The handle being dragged (1 to 8), or 0.
    int draggedHandle() const { return m_draggedHandle; }
    bool moving() const { return m_moving; }
    bool dragging() const { return m_draggedHandle != 0 || m_moving; }
    geometry::Point downPoint() const { return m_down; }
    geometry::Point moveAnchor() const { return m_anchor; }

    /// Forgets the selection: both rectangles, the drawn contour, the handle squares (no handle
    /// is drawn any more) and the handle drags. A move drag stays until the button is released;
    /// the committed rectangle stays too.
    void reset();
    /// Zeroes both rectangles, the drawn contour and the handle squares only.
    void cleanUp();
    void setDownPoint(geometry::Point point) { m_down = point; }
    void recordDrawnContour() { m_drawnContour = m_window; }
    void setImage(const InclusiveRect& rect) { m_image = rect; }
    void setWindow(const WindowCorners& corners) { m_window = corners; }

    /// The handle squares from the window rectangle as it is now.
    void computeHandleSquares();
    /// Whether `point` is on the selection: inside the rectangle spanned by the top-left corners
    /// of handles 1 and 8, or near the left of some handle square and the top of some.
    bool hit(geometry::Point point) const;
    /// The drag a press at `point` starts: the first handle near it, else a move when it lies
    /// inside the rectangle spanned by handles 1 and 8 (the anchor at the press).
    void chooseDrag(geometry::Point point);
    /// The cursor over `point`: diagonal arrows at the corners, straight arrows at the middle
    /// handles, the four-way arrow strictly inside; none elsewhere (the cursor stays).
    std::optional<CursorShape> cursorAt(geometry::Point point) const;

    /// Stretches a new rectangle from the down point to `current`. Returns the outside flag:
    /// a point had to be clamped to the picture.
    bool stretch(const SelectionView& view, geometry::Point current);
    /// Applies the active handle drag or move for the pointer at `current`.
    void dragTo(const SelectionView& view, geometry::Point current);
    /// The initial rectangle of the Select command: the middle of the picture.
    void placeInitial(const SelectionView& view);
    /// Puts the top-left corner first (window, image and drawn contour together) and the top
    /// row at 1 or below it.
    void normalise();
    /// Takes the image rectangle as the committed rectangle.
    void commit() { m_committed = m_image; }
    bool hasCommitted() const {
        return m_committed.x1 != 0 || m_committed.y1 != 0 || m_committed.x2 != 0 ||
               m_committed.y2 != 0;
    }
    /// Forgets the committed rectangle (a scroll at original size moves the picture under it).
    void clearCommitted() { m_committed = {}; }
    /// Select keeps the handles on every paint; the release of a drag draws them once, and they
    /// stay until the next press.
    bool handlesVisible() const { return m_handlesShown || m_handlesDrawn; }
    bool handlesShown() const { return m_handlesShown; }
    void showHandles() { m_handlesShown = true; }
    void drawHandlesOnce() { m_handlesDrawn = true; }
    void hideHandles() {
        m_handlesShown = false;
        m_handlesDrawn = false;
    }
    /// Ends every drag.
    void endDrags() {
        m_draggedHandle = 0;
        m_moving = false;
        m_anchor = {};
    }

private:
    void dragHandleAtOriginalSize(const SelectionView& view, geometry::Point current);
    void dragHandleFitted(const SelectionView& view, geometry::Point current);
    void moveAtOriginalSize(const SelectionView& view, geometry::Point current);
    void moveFitted(const SelectionView& view, geometry::Point current);
    /// The window rectangle from the image rectangle with the placement mapping (Fit To Window).
    void placeFitted(const geometry::FitView& view);

    WindowCorners m_window;
    InclusiveRect m_image;
    InclusiveRect m_committed;
    WindowCorners m_drawnContour;
    std::array<geometry::Rect, kHandleCount> m_handles{};
    geometry::Point m_anchor;
    geometry::Point m_down;
    int m_draggedHandle = 0;
    bool m_moving = false;
    bool m_handlesShown = false;
    bool m_handlesDrawn = false;
};

}  // namespace orvantix::shell
