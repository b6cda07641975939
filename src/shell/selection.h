#pragma once

#include "geometry/picture_mapping.h"
#include "geometry/picture_transform.h"
#include "geometry/view_geometry.h"
#include "shell/platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvantix::shell {

/// The view as the selection reads it at one event: the mode, where the picture is drawn and
/// how window pixels name its pixels (the mapping the paint draws by), and the window pixels
/// between the toolbar and the status bar where it can be seen.
struct SelectionView {
    geometry::ViewMode mode = geometry::ViewMode::FitToWindow;
    geometry::PictureMapping mapping;
    /// The view band (right and bottom exclusive).
    geometry::Rect band;

    bool fitted() const { return mode == geometry::ViewMode::FitToWindow; }
    /// The part of the drawn picture inside the band (right and bottom exclusive).
    geometry::Rect shown() const {
        const geometry::Rect& drawn = mapping.drawn();
        return {std::max(drawn.left, band.left), std::max(drawn.top, band.top),
                std::min(drawn.right, band.right), std::min(drawn.bottom, band.bottom)};
    }
};

/// The window pixels of a contour: its first and last column and row, inclusive.
struct WindowCorners {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    friend bool operator==(const WindowCorners&, const WindowCorners&) = default;
};

/// "Selection (x1,y1:x2,y2)", or a single blank while any coordinate is 0.
std::string selectionStatusText(const InclusiveRect& rect);

/// The selection rectangle and its drags: the picture pixels it holds (1-based, inclusive,
/// left-top first: what Crop cuts) and the window pixels that show them (where the contour and
/// handles are drawn). Every press and move is converted by the view's mapping, and the window
/// rectangle is always the mapping of the picture rectangle, so what is outlined is what is
/// cut, in both view modes.
class Selection {
public:
    /// How far from a handle's centre a press still takes the handle: the drawn square (three
    /// pixels each side) and two more.
    static constexpr std::int32_t kHandleReach = 5;
    /// Handles are numbered 1 to 8: top-left, top-middle, top-right, middle-left, middle-right,
    /// bottom-left, bottom-middle, bottom-right.
    static constexpr int kHandleCount = 8;

    const WindowCorners& window() const { return m_window; }
    const InclusiveRect& image() const { return m_image; }
    /// The picture rectangle as the last drag or Select left it: what Crop reads.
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

    /// Too small to outline or crop: a single picture pixel, or a contour without a window
    /// pixel between its sides.
    bool degenerate() const;

    /// Forgets the selection: both rectangles, the drawn contour, the handle squares (no handle
    /// is drawn any more) and the handle drags. A move drag stays until the button is released;
    /// the committed rectangle stays too.
    void reset();
    /// Zeroes both rectangles, the drawn contour and the handle squares only.
    void cleanUp();
    /// A new rectangle starts at the pixel under `point`; it holds pixels from the first move.
    void startAt(const SelectionView& view, geometry::Point point);
    void recordDrawnContour() { m_drawnContour = m_window; }

    /// The handle squares from the window rectangle as it is now.
    void computeHandleSquares();
    /// Whether `point` is on the selection: within a handle's reach or on the rectangle.
    bool hit(geometry::Point point) const;
    /// The drag a press at `point` starts: the first handle within reach, else a move when it
    /// lies on the rectangle (anchored at the press).
    void chooseDrag(geometry::Point point);
    /// The cursor over `point`: diagonal arrows at the corners, straight arrows at the middle
    /// handles, the four-way arrow strictly inside; none elsewhere (the cursor stays).
    std::optional<CursorShape> cursorAt(geometry::Point point) const;

    /// Stretches the new rectangle from its first pixel to the one under `current`. Returns
    /// whether `current` lay beside the picture (and was taken to its edge).
    bool stretch(const SelectionView& view, geometry::Point current);
    /// Applies the active handle drag or move for the pointer at `current`.
    void dragTo(const SelectionView& view, geometry::Point current);
    /// The initial rectangle of the Select command. Fit To Window: the middle third of the
    /// picture, widened to whole 4:3 (or 3:4) steps. Original Size: the middle half of the part
    /// of the picture in view.
    void placeInitial(const SelectionView& view);
    /// Takes the picture rectangle as the committed rectangle.
    void commit() { m_committed = m_image; }
    bool hasCommitted() const { return !(m_committed == InclusiveRect{}); }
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
    void dragHandle(const SelectionView& view, geometry::Point current);
    void move(const SelectionView& view, geometry::Point current);
    /// The window rectangle from the picture rectangle.
    void place(const SelectionView& view);

    WindowCorners m_window;
    InclusiveRect m_image;
    InclusiveRect m_committed;
    WindowCorners m_drawnContour;
    std::array<geometry::Rect, kHandleCount> m_handles{};
    /// The pixel a stretch started at.
    geometry::PicturePoint m_start;
    /// Where the pointer was when the move last shifted the rectangle.
    geometry::Point m_anchor;
    int m_draggedHandle = 0;
    bool m_moving = false;
    bool m_handlesShown = false;
    bool m_handlesDrawn = false;
};

}  // namespace orvantix::shell
