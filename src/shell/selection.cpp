/*
 * Keeps a selection rectangle in picture pixels (m_image, 1-based and inclusive, 0 meaning none)
 * and after every change rebuilds its window rectangle through place and the view's mapping. A
 * press calls startAt for a new rectangle, which stretch then spans to the pointer, or chooseDrag
 * on an existing one to pick a handle or a move, after which dragTo resizes or shifts it. The
 * eight handle squares come from the window rectangle in computeHandleSquares and are hit within
 * kHandleReach of their centres.
 */
#include "shell/selection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace orvantix::shell {

namespace {

using geometry::Point;

// Which edges each handle moves (index 1 to 8; 0 unused).
constexpr bool kMovesLeft[] = {false, true, false, false, true, false, true, false, false};
constexpr bool kMovesRight[] = {false, false, false, true, false, true, false, false, true};
constexpr bool kMovesTop[] = {false, true, true, true, false, false, false, false, false};
constexpr bool kMovesBottom[] = {false, false, false, false, false, false, true, true, true};
// The handle in the same place once the rectangle is turned over left to right, or top to
// bottom (index 1 to 8; 0 unused).
constexpr int kMirroredAcross[] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
// Handle k is m_handles[k - 1]: 1 to 3 along the top, 4 and 5 at the middles of the left and right
// sides, 6 to 8 along the bottom; handle 1 turned over top to bottom becomes 6.
constexpr int kMirroredDown[] = {0, 6, 7, 8, 4, 5, 1, 2, 3};

bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

geometry::Point centreOf(const geometry::Rect& square) { return {square.left + 3, square.top + 3}; }

// Reach is measured from the square's centre, so the hit area is kHandleReach either side of it,
// not the drawn square.
bool withinReach(const geometry::Rect& square, Point point) {
    const Point centre = centreOf(square);
    return std::abs(point.x - centre.x) <= Selection::kHandleReach &&
           std::abs(point.y - centre.y) <= Selection::kHandleReach;
}

/// Shifts [first, second] by whole picture pixels for a pointer `distance` window pixels away
/// from the anchor, keeping it on the picture; returns the window pixels used up.
std::int32_t shiftAxis(std::int32_t distance, double scale, std::int32_t& first,
                       std::int32_t& second, std::int32_t extent) {
    // Truncates toward zero: distance 7 at scale 2 gives n = 3 and returns 6, leaving 1 window
    // pixel for the next move; -7 gives -3.
    const auto n = static_cast<std::int32_t>(distance / scale);
    if (n == 0) return 0;
    // The shift keeps first at 1 or more and second at extent or less; the return still uses n, so
    // pointer travel past an edge is used up.
    const std::int32_t shift = std::clamp(n, 1 - first, extent - second);
    first += shift;
    second += shift;
    return static_cast<std::int32_t>(n * scale);
}

}  // namespace

std::string selectionStatusText(const InclusiveRect& rect) {
    if (rect.x1 == 0 || rect.y1 == 0 || rect.x2 == 0 || rect.y2 == 0) return " ";
    return "Selection (" + std::to_string(rect.x1) + "," + std::to_string(rect.y1) + ":" +
           std::to_string(rect.x2) + "," + std::to_string(rect.y2) + ")";
}

bool Selection::degenerate() const {
    // Degenerate when no rectangle was set, when it is a single pixel, or when its window span is
    // under 2 pixels in either direction.
    if (m_image.x1 == 0 || m_image.y1 == 0) return true;
    if (m_image.x1 == m_image.x2 && m_image.y1 == m_image.y2) return true;
    return m_window.x2 - m_window.x1 < 2 || m_window.y2 - m_window.y1 < 2;
}

void Selection::reset() {
    cleanUp();
    hideHandles();
    m_draggedHandle = 0;
}

void Selection::cleanUp() {
    m_window = {};
    m_image = {};
    m_drawnContour = {};
    m_handles = {};
}

void Selection::startAt(const SelectionView& view, Point point) {
    m_start = view.mapping.toPicture(point);
}

void Selection::computeHandleSquares() {
    const WindowCorners& c = m_window;
    const std::int32_t midX = (c.x1 + c.x2) / 2;
    const std::int32_t midY = (c.y1 + c.y2) / 2;
    // Centres are in handle order 1 to 8, and each square spans 3 pixels either side of its
    // centre.
    const Point centres[kHandleCount] = {{c.x1, c.y1}, {midX, c.y1}, {c.x2, c.y1}, {c.x1, midY},
                                         {c.x2, midY}, {c.x1, c.y2}, {midX, c.y2}, {c.x2, c.y2}};
    for (int k = 0; k < kHandleCount; ++k)
        m_handles[k] = {centres[k].x - 3, centres[k].y - 3, centres[k].x + 3, centres[k].y + 3};
}

bool Selection::hit(Point point) const {
    if (within(point.x, m_window.x1, m_window.x2) && within(point.y, m_window.y1, m_window.y2))
        return true;
    return std::any_of(m_handles.begin(), m_handles.end(),
                       [&](const geometry::Rect& square) { return withinReach(square, point); });
}

void Selection::chooseDrag(Point point) {
    // Handles are tried first and in order, so a press near a corner inside the rectangle resizes
    // it, and on a tiny rectangle the first handle within reach wins; a press on neither leaves no
    // drag chosen.
    for (int k = 0; k < kHandleCount; ++k)
        if (withinReach(m_handles[k], point)) {
            m_draggedHandle = k + 1;
            m_anchor = {};
            return;
        }
    if (within(point.x, m_window.x1, m_window.x2) && within(point.y, m_window.y1, m_window.y2)) {
        m_moving = true;
        m_anchor = point;
    }
}

std::optional<CursorShape> Selection::cursorAt(Point point) const {
    const auto& h = m_handles;
    // Handles 1 and 8 share a cursor, as do 3 and 6; the interior test is strict, so the edges
    // themselves give no move cursor.
    if (withinReach(h[0], point) || withinReach(h[7], point)) return CursorShape::SizeDiagonalDown;
    if (withinReach(h[2], point) || withinReach(h[5], point)) return CursorShape::SizeDiagonalUp;
    if (withinReach(h[1], point) || withinReach(h[6], point)) return CursorShape::SizeVertical;
    if (withinReach(h[3], point) || withinReach(h[4], point)) return CursorShape::SizeHorizontal;
    if (m_window.x1 < point.x && point.x < m_window.x2 && m_window.y1 < point.y &&
        point.y < m_window.y2)
        return CursorShape::SizeAll;
    return std::nullopt;
}

bool Selection::stretch(const SelectionView& view, Point current) {
    const geometry::PicturePoint end = view.mapping.toPicture(current);
    // Min and max order the corners, so a drag up and to the left of the start works the same.
    m_image = {std::min(m_start.column, end.column), std::min(m_start.row, end.row),
               std::max(m_start.column, end.column), std::max(m_start.row, end.row)};
    place(view);
    return end.outside;
}

void Selection::dragTo(const SelectionView& view, Point current) {
    if (view.mapping.empty()) return;
    if (m_draggedHandle != 0)
        dragHandle(view, current);
    else if (m_moving)
        move(view, current);
}

void Selection::dragHandle(const SelectionView& view, Point current) {
    const geometry::PicturePoint at = view.mapping.toPicture(current);
    const int k = m_draggedHandle;
    if (kMovesLeft[k]) m_image.x1 = at.column;
    if (kMovesRight[k]) m_image.x2 = at.column;
    if (kMovesTop[k]) m_image.y1 = at.row;
    if (kMovesBottom[k]) m_image.y2 = at.row;
    // An edge dragged over its opposite edge turns the rectangle over; the pointer then holds
    // the handle on the other side.
    if (m_image.x1 > m_image.x2) {
        // Handle 1 dragged past the right edge swaps x1 and x2 and becomes handle 3.
        std::swap(m_image.x1, m_image.x2);
        m_draggedHandle = kMirroredAcross[m_draggedHandle];
    }
    if (m_image.y1 > m_image.y2) {
        std::swap(m_image.y1, m_image.y2);
        m_draggedHandle = kMirroredDown[m_draggedHandle];
    }
    place(view);
}

void Selection::move(const SelectionView& view, Point current) {
    // Whole picture pixels only; the anchor keeps the remainder for the next move.
    const geometry::PictureMapping& mapping = view.mapping;
    m_anchor.x += shiftAxis(current.x - m_anchor.x, mapping.scaleX(), m_image.x1, m_image.x2,
                            mapping.pictureWidth());
    m_anchor.y += shiftAxis(current.y - m_anchor.y, mapping.scaleY(), m_image.y1, m_image.y2,
                            mapping.pictureHeight());
    place(view);
}

void Selection::place(const SelectionView& view) {
    const geometry::WindowSpan span = view.mapping.toWindow(m_image);
    m_window = {span.left, span.top, span.right, span.bottom};
}

void Selection::placeInitial(const SelectionView& view) {
    const geometry::PictureMapping& mapping = view.mapping;
    if (mapping.empty()) return;
    if (!view.fitted()) {
        // The part of the picture in view, from its first to its last pixel there.
        const geometry::Rect shown = view.shown();
        const geometry::PicturePoint first = mapping.toPicture({shown.left, shown.top});
        const geometry::PicturePoint last = mapping.toPicture({shown.right - 1, shown.bottom - 1});
        // Example: shown columns 101 to 200 give length 100, low 125 and high 175; a single shown
        // column gives low = high = that column.
        const auto middleHalf = [](std::int32_t from, std::int32_t to, std::int32_t& low,
                                   std::int32_t& high) {
            const std::int32_t length = to - from + 1;
            low = from - 1 + std::max(static_cast<std::int32_t>(0.25 * length), 1);
            high = std::max(from - 1 + static_cast<std::int32_t>(0.75 * length), low);
        };
        middleHalf(first.column, last.column, m_image.x1, m_image.x2);
        middleHalf(first.row, last.row, m_image.y1, m_image.y2);
        place(view);
        return;
    }
    const std::int32_t w = mapping.pictureWidth();
    const std::int32_t h = mapping.pictureHeight();
    // Worked case: w = 800, h = 600 gives a = 4, b = 3, k = 200, no remainder, and columns 267 to
    // 534, rows 201 to 400; a square picture takes a = 3, b = 4.
    const std::int32_t a = h < w ? 4 : 3;
    const std::int32_t b = h < w ? 3 : 4;
    const std::int32_t k = std::min(w / a, h / b);
    const std::int32_t rx = w - a * k;
    const std::int32_t ry = h - b * k;
    const std::int32_t hx = rx / 2;
    const std::int32_t hy = ry / 2;
    m_image = {hx + w / 3 + 1, hy + h / 3 + 1, w - (rx - hx) - w / 3, h - (ry - hy) - h / 3};
    place(view);
}

}  // namespace orvantix::shell
