#include "shell/selection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace orvantix::shell {

namespace {

using geometry::Edge;
using geometry::EdgeMapping;
using geometry::Point;

// Which edges each handle moves (index 1 to 8; 0 unused).
constexpr bool kMovesLeft[] = {false, true, false, false, true, false, true, false, false};
constexpr bool kMovesRight[] = {false, false, false, true, false, true, false, false, true};
constexpr bool kMovesTop[] = {false, true, true, true, false, false, false, false, false};
constexpr bool kMovesBottom[] = {false, false, false, false, false, false, true, true, true};

bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

/// Original Size, one axis: the column (or row) under window coordinate `w` without clamping.
std::int32_t unclampedColumn(const geometry::OriginalSizeView& view, std::int32_t w) {
    return view.centredX ? w - view.halfMarginX() : w + view.scrollX;
}
std::int32_t unclampedRow(const geometry::OriginalSizeView& view, std::int32_t w) {
    return view.centredY ? w - view.halfMarginY() : w + view.scrollY - 30;
}

EdgeMapping handleMapping(Edge edge, std::int32_t i, std::int32_t opposite) {
    return geometry::edgeCrossed(edge, i, opposite) ? EdgeMapping::HandleCrossed
                                                    : EdgeMapping::HandleNear;
}

/// The shift that pulls [first, second] back inside [1, extent] after a move in the direction
/// of `step`, one pixel at a time as far as needed.
std::int32_t pullBack(std::int32_t step, std::int32_t first, std::int32_t second,
                      std::int32_t extent) {
    if (step < 0 && first < 1) return 1 - first;
    if (step > 0 && second > extent) return extent - second;
    return 0;
}

}  // namespace

bool selectionDegenerateWhenFitted(float scale, const WindowCorners& corners) {
    const std::int32_t t = static_cast<std::int32_t>(scale);
    const std::int32_t across = std::abs(corners.x1 - corners.x2);
    const std::int32_t down = std::abs(corners.y1 - corners.y2);
    if (across <= 1 || down <= 1) return true;
    // A rectangle of one picture pixel in both directions, as the fitted mappings give it.
    const std::int32_t width = corners.x2 - corners.x1;
    const std::int32_t height = corners.y2 - corners.y1;
    return (width == t || width == t + 1) && (height == t || height == t + 1);
}

bool selectionDegenerate(const SelectionView& view, const WindowCorners& corners) {
    if (view.fitted()) return selectionDegenerateWhenFitted(view.fit.scale.s, corners);
    const geometry::OriginalSizeView& original = view.original;
    const std::int32_t mx = original.halfMarginX();
    const std::int32_t my = original.halfMarginY();
    for (const std::int32_t x : {corners.x1, corners.x2})
        if (x == 0 || !within(x, mx - 1, original.pictureWidth + mx + 1)) return true;
    for (const std::int32_t y : {corners.y1, corners.y2})
        if (y == 0 || !within(y, my - 1, original.pictureHeight + my + 1)) return true;
    return false;
}

std::string selectionStatusText(const InclusiveRect& rect) {
    if (rect.x1 == 0 || rect.y1 == 0 || rect.x2 == 0 || rect.y2 == 0) return " ";
    return "Selection (" + std::to_string(rect.x1) + "," + std::to_string(rect.y1) + ":" +
           std::to_string(rect.x2) + "," + std::to_string(rect.y2) + ")";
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

void Selection::computeHandleSquares() {
    const WindowCorners& c = m_window;
    const std::int32_t midX = (c.x1 + c.x2) / 2;
    const std::int32_t midY = (c.y1 + c.y2) / 2;
    const Point centres[kHandleCount] = {{c.x1, c.y1}, {midX, c.y1}, {c.x2, c.y1}, {c.x1, midY},
                                         {c.x2, midY}, {c.x1, c.y2}, {midX, c.y2}, {c.x2, c.y2}};
    for (int k = 0; k < kHandleCount; ++k)
        m_handles[k] = {centres[k].x - 3, centres[k].y - 3, centres[k].x + 3, centres[k].y + 3};
}

namespace {

bool nearLeft(const geometry::Rect& square, Point point) {
    return std::abs(point.x - square.left) <= Selection::kTolerance;
}
bool nearTop(const geometry::Rect& square, Point point) {
    return std::abs(point.y - square.top) <= Selection::kTolerance;
}
bool nearHandle(const geometry::Rect& square, Point point) {
    return nearLeft(square, point) && nearTop(square, point);
}

/// Inside the rectangle spanned by the top-left corners of handles 1 and 8, edges included.
bool insideSpan(const std::array<geometry::Rect, Selection::kHandleCount>& handles, Point point) {
    const geometry::Rect& first = handles[0];
    const geometry::Rect& last = handles[7];
    return within(point.x, std::min(first.left, last.left), std::max(first.left, last.left)) &&
           within(point.y, std::min(first.top, last.top), std::max(first.top, last.top));
}

}  // namespace

bool Selection::hit(Point point) const {
    if (insideSpan(m_handles, point)) return true;
    const auto nearSomeLeft = std::any_of(m_handles.begin(), m_handles.end(),
                                          [&](const geometry::Rect& s) { return nearLeft(s, point); });
    const auto nearSomeTop = std::any_of(m_handles.begin(), m_handles.end(),
                                         [&](const geometry::Rect& s) { return nearTop(s, point); });
    return nearSomeLeft && nearSomeTop;
}

void Selection::chooseDrag(Point point) {
    for (int k = 0; k < kHandleCount; ++k)
        if (nearHandle(m_handles[k], point)) {
            m_draggedHandle = k + 1;
            m_anchor = {};
            return;
        }
    if (insideSpan(m_handles, point)) {
        m_moving = true;
        m_anchor = point;
    }
}

std::optional<CursorShape> Selection::cursorAt(Point point) const {
    const auto& h = m_handles;
    if (nearHandle(h[0], point) || nearHandle(h[7], point)) return CursorShape::SizeDiagonalDown;
    if (nearHandle(h[2], point) || nearHandle(h[5], point)) return CursorShape::SizeDiagonalUp;
    if ((nearLeft(h[1], point) || nearLeft(h[6], point)) &&
        (nearTop(h[1], point) || nearTop(h[6], point)))
        return CursorShape::SizeVertical;
    if ((nearLeft(h[3], point) || nearLeft(h[4], point)) &&
        (nearTop(h[3], point) || nearTop(h[4], point)))
        return CursorShape::SizeHorizontal;
    if (h[0].top < point.y && point.y < h[7].top && h[0].left < point.x && point.x < h[7].left)
        return CursorShape::SizeAll;
    return std::nullopt;
}

bool Selection::stretch(const SelectionView& view, Point current) {
    if (!view.fitted()) {
        const geometry::ImagePoint first = geometry::windowToImage(view.original, m_down);
        const geometry::ImagePoint second = geometry::windowToImage(view.original, current);
        // A corner on the toolbar's edge row or left of a scrolled picture names no pixel.
        if (first.column <= 0 || first.row <= 0 || second.column <= 0 || second.row <= 0)
            return false;
        m_window = {first.window.x, first.window.y, second.window.x, second.window.y};
        m_image = {first.column, first.row, second.column, second.row};
        return false;
    }
    const geometry::FitView& fit = view.fit;
    const geometry::ImagePoint a = geometry::windowToImage(fit, m_down);
    const geometry::ImagePoint b = geometry::windowToImage(fit, current);
    m_image = {std::min(a.column, b.column), std::min(a.row, b.row), std::max(a.column, b.column),
               std::max(a.row, b.row)};
    m_window = {geometry::imageToWindow(fit, Edge::Left, EdgeMapping::NewRectangle, m_image.x1),
                geometry::imageToWindow(fit, Edge::Top, EdgeMapping::NewRectangle, m_image.y1),
                geometry::imageToWindow(fit, Edge::Right, EdgeMapping::NewRectangle, m_image.x2),
                geometry::imageToWindow(fit, Edge::Bottom, EdgeMapping::NewRectangle, m_image.y2)};
    return a.outside || b.outside;
}

void Selection::dragTo(const SelectionView& view, Point current) {
    if (view.pictureWidth() == 0 || view.pictureHeight() == 0) return;
    if (m_draggedHandle != 0) {
        if (view.fitted())
            dragHandleFitted(view, current);
        else
            dragHandleAtOriginalSize(view, current);
    } else if (m_moving) {
        if (view.fitted())
            moveFitted(view, current);
        else
            moveAtOriginalSize(view, current);
    }
}

void Selection::dragHandleAtOriginalSize(const SelectionView& view, Point current) {
    const geometry::OriginalSizeView& original = view.original;
    const int k = m_draggedHandle;
    if (kMovesRight[k] && current.x >= original.pictureWidth + original.halfMarginX()) return;
    if (kMovesBottom[k] && current.y >= original.pictureHeight + original.halfMarginY()) return;
    // Each edge is compared with the opposite edge's image coordinate, as the drag always has.
    if (kMovesLeft[k]) {
        m_window.x1 = current.x < m_image.x2 ? current.x - 1 : current.x;
        m_image.x1 = unclampedColumn(original, m_window.x1);
    }
    if (kMovesTop[k]) {
        m_window.y1 = current.y < m_image.y2 ? current.y - 1 : current.y;
        m_image.y1 = unclampedRow(original, m_window.y1);
    }
    if (kMovesRight[k]) {
        m_window.x2 = current.x <= m_image.x1 ? current.x - 1 : current.x;
        m_image.x2 = unclampedColumn(original, m_window.x2);
    }
    if (kMovesBottom[k]) {
        m_window.y2 = current.y <= m_image.y1 ? current.y - 1 : current.y;
        m_image.y2 = unclampedRow(original, m_window.y2);
    }
}

void Selection::dragHandleFitted(const SelectionView& view, Point current) {
    const geometry::FitView& fit = view.fit;
    const geometry::ImagePoint at = geometry::windowToImage(fit, current);
    const int k = m_draggedHandle;
    if (kMovesLeft[k]) {
        m_image.x1 = at.column;
        m_window.x1 = geometry::imageToWindow(
            fit, Edge::Left, handleMapping(Edge::Left, m_image.x1, m_image.x2), m_image.x1);
    }
    if (kMovesTop[k]) {
        m_image.y1 = at.row;
        m_window.y1 = geometry::imageToWindow(
            fit, Edge::Top, handleMapping(Edge::Top, m_image.y1, m_image.y2), m_image.y1);
    }
    if (kMovesRight[k]) {
        m_image.x2 = at.column;
        m_window.x2 = geometry::imageToWindow(
            fit, Edge::Right, handleMapping(Edge::Right, m_image.x2, m_image.x1), m_image.x2);
    }
    if (kMovesBottom[k]) {
        m_image.y2 = at.row;
        m_window.y2 = geometry::imageToWindow(
            fit, Edge::Bottom, handleMapping(Edge::Bottom, m_image.y2, m_image.y1), m_image.y2);
    }
}

void Selection::moveAtOriginalSize(const SelectionView& view, Point current) {
    const geometry::OriginalSizeView& original = view.original;
    // The rectangle moves only while it stays on the picture (centred) or in the visible part
    // of it (scrolled); the anchor follows the pointer in any case.
    const auto moveAxis = [](std::int32_t distance, std::int32_t& window1, std::int32_t& window2,
                             std::int32_t& image1, std::int32_t& image2, bool centred,
                             std::int32_t scroll, std::int32_t extent, std::int32_t visible) {
        if (distance == 0) return;
        const bool fits = distance < 0 ? image1 + distance >= (centred ? 1 : scroll + 1)
                                       : image2 + distance <= (centred ? extent : visible + scroll);
        if (!fits) return;
        window1 += distance;
        window2 += distance;
        image1 += distance;
        image2 += distance;
    };
    moveAxis(current.x - m_anchor.x, m_window.x1, m_window.x2, m_image.x1, m_image.x2,
             original.centredX, original.scrollX, original.pictureWidth, view.visibleWidth);
    moveAxis(current.y - m_anchor.y, m_window.y1, m_window.y2, m_image.y1, m_image.y2,
             original.centredY, original.scrollY, original.pictureHeight, view.visibleHeight);
    m_anchor = current;
}

void Selection::moveFitted(const SelectionView& view, Point current) {
    const geometry::FitView& fit = view.fit;
    const double s = fit.scale.s;
    const auto moveAxis = [s](std::int32_t mouse, std::int32_t& anchor, std::int32_t& first,
                              std::int32_t& second, std::int32_t extent) {
        const std::int32_t distance = mouse - anchor;
        if (std::abs(distance) < s) return;
        // Whole picture pixels only; the anchor keeps the remainder for the next move.
        const auto n = static_cast<std::int32_t>(distance / s);
        first += n;
        second += n;
        anchor += static_cast<std::int32_t>(n * s);
        const std::int32_t back = pullBack(n, first, second, extent);
        first += back;
        second += back;
    };
    moveAxis(current.x, m_anchor.x, m_image.x1, m_image.x2, fit.pictureWidth);
    moveAxis(current.y, m_anchor.y, m_image.y1, m_image.y2, fit.pictureHeight);
    placeFitted(fit);
}

void Selection::placeFitted(const geometry::FitView& fit) {
    m_window = {geometry::imageToWindow(fit, Edge::Left, EdgeMapping::Placement, m_image.x1),
                geometry::imageToWindow(fit, Edge::Top, EdgeMapping::Placement, m_image.y1),
                geometry::imageToWindow(fit, Edge::Right, EdgeMapping::Placement, m_image.x2),
                geometry::imageToWindow(fit, Edge::Bottom, EdgeMapping::Placement, m_image.y2)};
}

void Selection::placeInitial(const SelectionView& view) {
    if (!view.fitted()) {
        const geometry::OriginalSizeView& original = view.original;
        if (original.centredX) {
            const std::int32_t m = original.halfMarginX();
            m_window.x1 = static_cast<std::int32_t>(0.25 * original.pictureWidth + m);
            m_window.x2 = static_cast<std::int32_t>(0.75 * original.pictureWidth + m);
        } else {
            m_window.x1 = static_cast<std::int32_t>(0.25 * view.visibleWidth);
            m_window.x2 = static_cast<std::int32_t>(0.75 * view.visibleWidth);
        }
        if (original.centredY) {
            const std::int32_t m = original.halfMarginY();
            m_window.y1 = static_cast<std::int32_t>(0.25 * original.pictureHeight + m);
            m_window.y2 = static_cast<std::int32_t>(0.75 * original.pictureHeight + m);
        } else {
            m_window.y1 = static_cast<std::int32_t>(0.25 * view.visibleHeight + 30);
            m_window.y2 = static_cast<std::int32_t>(0.75 * view.visibleHeight + 30);
        }
        m_image = {unclampedColumn(original, m_window.x1), unclampedRow(original, m_window.y1),
                   unclampedColumn(original, m_window.x2), unclampedRow(original, m_window.y2)};
        return;
    }
    // The middle third of the picture, widened to whole 4:3 (or 3:4) steps.
    const std::int32_t w = view.fit.pictureWidth;
    const std::int32_t h = view.fit.pictureHeight;
    const std::int32_t a = h < w ? 4 : 3;
    const std::int32_t b = h < w ? 3 : 4;
    const std::int32_t k = std::min(w / a, h / b);
    const std::int32_t rx = w - a * k;
    const std::int32_t ry = h - b * k;
    const std::int32_t hx = rx / 2;
    const std::int32_t hy = ry / 2;
    m_image = {hx + w / 3 + 1, hy + h / 3 + 1, w - (rx - hx) - w / 3, h - (ry - hy) - h / 3};
    placeFitted(view.fit);
}

void Selection::normalise() {
    if (m_window.x2 <= m_window.x1) {
        std::swap(m_window.x1, m_window.x2);
        std::swap(m_image.x1, m_image.x2);
        std::swap(m_drawnContour.x1, m_drawnContour.x2);
    }
    if (m_window.y2 <= m_window.y1) {
        std::swap(m_window.y1, m_window.y2);
        std::swap(m_image.y1, m_image.y2);
        std::swap(m_drawnContour.y1, m_drawnContour.y2);
    }
    if (m_image.y1 < 1) m_image.y1 = 1;
}

}  // namespace orvantix::shell
