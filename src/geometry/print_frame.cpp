/*
 * Keeps a print-proportioned frame on a picture. Free helpers choose frame units from a print size
 * and orientation and find the largest centred whole multiple of them. PrintFrame stores the frame
 * in 1-based image coordinates and recomputes its window rectangle through the PictureMapping
 * after each change. press chooses a drag from where the pointer lies, dragTo applies it, and
 * release ends it, so dragTo does nothing until a press has started a drag. Edge drags add or
 * remove whole units on both axes at once, stepping back when a step leaves the picture; moves
 * shift by whole picture pixels measured from an anchor.
 */
#include "geometry/print_frame.h"

#include <cstdlib>
#include <utility>

namespace orvantix::geometry {

namespace {

/// One unit step outward on one axis: about the centre, or by two units away from a border
/// the frame already touches.
void growAxis(std::int32_t& first, std::int32_t& second, std::int32_t unit, std::int32_t extent) {
    // With unit 10 and extent 100: first 5 and second 50 gives second 70, growing only away from
    // the left border. First 30 and second 95 gives first 10. Otherwise first 30 and second 50
    // become 20 and 60. A first of 0 or less always takes the last branch.
    if (first > 0 && second < extent - unit && first <= unit) {
        second += 2 * unit;
    } else if (first > unit && extent - unit <= second && second <= extent) {
        first -= 2 * unit;
    } else {
        first -= unit;
        second += unit;
    }
}

}  // namespace

FrameUnits frameUnits(const PrintSize& size, std::int32_t width, std::int32_t height, bool turned) {
    FrameUnits units{size.longUnits, size.shortUnits};
    // The print runs against the picture when its larger number lies along the picture's shorter
    // side. For a 5x3 print on a 300x400 picture, width < height and 3 < 5, so across becomes 3
    // and down 5. Turned flips the result, and a square picture keeps longUnits across.
    const bool againstPicture = (height < width && size.longUnits < size.shortUnits) ||
                                (width < height && size.shortUnits < size.longUnits);
    if (againstPicture != turned) std::swap(units.across, units.down);
    return units;
}

InclusiveRect largestCentredFrame(const FrameUnits& units, std::int32_t width, std::int32_t height) {
    // Non-positive units give the all-zero rectangle, which hasArea reports as no frame.
    if (units.across <= 0 || units.down <= 0) return {};
    // With units 5 and 3 on a 402x300 picture: k = min(80, 100) = 80, the leftovers are 2 and 60,
    // and the halves 1 and 30 give {2, 31, 401, 270}, which is 400x240 pixels.
    const std::int32_t k = std::min(width / units.across, height / units.down);
    const std::int32_t restX = width - units.across * k;
    const std::int32_t restY = height - units.down * k;
    const std::int32_t halfX = restX / 2;
    const std::int32_t halfY = restY / 2;
    return {halfX + 1, halfY + 1, width - (restX - halfX), height - (restY - halfY)};
}

PictureSize printResolutionSize(const PictureSize& cropped, std::int32_t printLength,
                                float dotsPerInch) {
    // A 1200x800 crop printed 6 long at 300 dpi gives factor 1800 / 1200 = 1.5, so 1800x1200.
    const double factor = static_cast<double>(printLength) * static_cast<double>(dotsPerInch) /
                          static_cast<double>(std::max(cropped.width, cropped.height));
    return {static_cast<std::int32_t>(static_cast<double>(cropped.width) * factor),
            static_cast<std::int32_t>(static_cast<double>(cropped.height) * factor)};
}

void PrintFrame::place(const PictureMapping& view, const FrameUnits& units) {
    m_units = units;
    m_image = largestCentredFrame(units, view.pictureWidth(), view.pictureHeight());
    m_drag = FrameDrag::None;
    m_anchor = {};
    placeWindow(view);
}

void PrintFrame::forget() { *this = PrintFrame(); }

bool PrintFrame::hasArea() const {
    // Any coordinate of 0 or below counts as no area, which covers the all-zero forgotten frame.
    return std::min({m_image.x1, m_image.y1, m_image.x2, m_image.y2}) > 0;
}

bool PrintFrame::isNear(Point point, std::int32_t tolerance) const {
    return m_window.left - tolerance <= point.x && point.x <= m_window.right + tolerance &&
           m_window.top - tolerance <= point.y && point.y <= m_window.bottom + tolerance;
}

FrameSpot PrintFrame::spotAt(Point point, std::int32_t tolerance) const {
    const Rect& w = m_window;
    const bool withinRows = w.top <= point.y && point.y <= w.bottom;
    const bool withinColumns = w.left <= point.x && point.x <= w.right;
    // Side edges are tested first, so a corner within tolerance of both edges reports SideEdge.
    // Inside requires a point strictly between the edges.
    if (withinRows && (std::abs(point.x - w.left) <= tolerance ||
                       std::abs(point.x - w.right) <= tolerance))
        return FrameSpot::SideEdge;
    if (withinColumns && (std::abs(point.y - w.top) <= tolerance ||
                          std::abs(point.y - w.bottom) <= tolerance))
        return FrameSpot::TopOrBottomEdge;
    if (w.top < point.y && point.y < w.bottom && w.left < point.x && point.x < w.right)
        return FrameSpot::Inside;
    return FrameSpot::Elsewhere;
}

void PrintFrame::press(Point point, std::int32_t tolerance) {
    const Rect& w = m_window;
    const bool withinRows = w.top <= point.y && point.y <= w.bottom;
    const bool withinColumns = w.left <= point.x && point.x <= w.right;
    FrameDrag drag = FrameDrag::None;
    // Same precedence as spotAt. Left is tested before right, so a frame narrower than twice the
    // tolerance gives the left edge.
    if (withinRows && std::abs(point.x - w.left) <= tolerance)
        drag = FrameDrag::LeftEdge;
    else if (withinRows && std::abs(point.x - w.right) <= tolerance)
        drag = FrameDrag::RightEdge;
    else if (withinColumns && std::abs(point.y - w.top) <= tolerance)
        drag = FrameDrag::TopEdge;
    else if (withinColumns && std::abs(point.y - w.bottom) <= tolerance)
        drag = FrameDrag::BottomEdge;
    else if (w.top < point.y && point.y < w.bottom && w.left < point.x && point.x < w.right)
        drag = FrameDrag::Move;

    // A press away from the frame keeps any drag already in progress.
    if (drag == FrameDrag::None) return;
    m_drag = drag;
    m_anchor = drag == FrameDrag::Move ? point : Point{};
}

void PrintFrame::release() {
    m_drag = FrameDrag::None;
    m_anchor = {};
}

void PrintFrame::dragTo(const PictureMapping& view, Point point) {
    switch (m_drag) {
        case FrameDrag::None: return;
        case FrameDrag::LeftEdge: dragEdge(view, true, Side::Near, point.x); return;
        case FrameDrag::RightEdge: dragEdge(view, true, Side::Far, point.x); return;
        case FrameDrag::TopEdge: dragEdge(view, false, Side::Near, point.y); return;
        case FrameDrag::BottomEdge: dragEdge(view, false, Side::Far, point.y); return;
        case FrameDrag::Move:
            moveAxis(point.x, m_anchor.x, m_image.x1, m_image.x2, view.pictureWidth(), view.scaleX());
            placeWindow(view);
            moveAxis(point.y, m_anchor.y, m_image.y1, m_image.y2, view.pictureHeight(), view.scaleY());
            placeWindow(view);
            return;
    }
}

void PrintFrame::placeWindow(const PictureMapping& view) {
    // The window rectangle always comes from the mapping, so the dotted lines sit on the first and
    // last window pixels showing the framed picture pixels.
    const WindowSpan span = view.toWindow(m_image);
    m_window = {span.left, span.top, span.right, span.bottom};
}

bool PrintFrame::inside(const PictureMapping& view) const {
    return m_image.x1 > 0 && m_image.y1 > 0 && m_image.x2 <= view.pictureWidth() &&
           m_image.y2 <= view.pictureHeight();
}

void PrintFrame::dragEdge(const PictureMapping& view, bool across, Side side, std::int32_t pointer) {
    // One unit on the screen along the dragged axis.
    const double unit = static_cast<double>(across ? m_units.across : m_units.down) *
                        (across ? view.scaleX() : view.scaleY());
    // The edge lambdas read m_window each time they are called, so the loops below see each step's
    // new placement.
    const auto nearEdge = [&] { return static_cast<double>(across ? m_window.left : m_window.top); };
    const auto farEdge = [&] { return static_cast<double>(across ? m_window.right : m_window.bottom); };
    const double at = pointer;
    const auto wantsGrowth = [&] {
        // The pointer must be at least one unit beyond the dragged edge. With a left edge at 100
        // and a unit of 2.5, a pointer at 97.5 or less grows the frame.
        return side == Side::Near ? at <= nearEdge() - unit : at >= farEdge() + unit;
    };
    // Only a frame more than two units long on the screen can give up two of them.
    const auto wantsShrinking = [&] {
        return side == Side::Near ? nearEdge() + unit <= at && at < farEdge() - unit
                                  : nearEdge() + unit < at && at <= farEdge() - unit;
    };

    if (wantsGrowth()) {
        while (inside(view) && wantsGrowth()) {
            growStep(view);
            placeWindow(view);
        }
        // The last growth crossed the border, so one unit is taken off each side, restoring the
        // size the frame had before that step.
        if (!inside(view)) {
            shrinkStep(1);
            placeWindow(view);
        }
    } else if (wantsShrinking()) {
        while (inside(view) && wantsShrinking()) {
            shrinkStep(1);
            placeWindow(view);
        }
        // Grows one unit on each side to bring the frame back.
        if (!inside(view)) {
            shrinkStep(-1);
            placeWindow(view);
        }
    }
}

void PrintFrame::growStep(const PictureMapping& view) {
    // Both axes grow together, so the frame stays an across:down multiple.
    growAxis(m_image.x1, m_image.x2, m_units.across, view.pictureWidth());
    growAxis(m_image.y1, m_image.y2, m_units.down, view.pictureHeight());
}

void PrintFrame::shrinkStep(std::int32_t steps) {
    // Negative steps grow the frame about its centre.
    m_image.x1 += steps * m_units.across;
    m_image.x2 -= steps * m_units.across;
    m_image.y1 += steps * m_units.down;
    m_image.y2 -= steps * m_units.down;
}

void PrintFrame::moveAxis(std::int32_t pointer, std::int32_t& anchor, std::int32_t& first,
                          std::int32_t& second, std::int32_t extent, double scale) {
    const double s = scale;
    const double distance = static_cast<double>(pointer) - static_cast<double>(anchor);
    if (distance >= s) {
        // Converts window distance into whole picture pixels. At scale 2, a distance of 5 moves 2
        // pixels and advances the anchor by 4, carrying the leftover 1 to the next call.
        const auto n = static_cast<std::int32_t>(distance / s);
        first += n;
        second += n;
        anchor += static_cast<std::int32_t>(static_cast<double>(n) * s);
        // A move to the right can only push the far edge out; the frame is never wider than
        // the picture, so pulling back ends.
        while (second > extent && first > 1) {
            --first;
            --second;
        }
    } else if (-distance >= s) {
        const auto n = static_cast<std::int32_t>(-distance / s);
        first -= n;
        second -= n;
        anchor -= static_cast<std::int32_t>(static_cast<double>(n) * s);
        // The mirror of the pull-back above, for a frame pushed past the first pixel.
        while (first < 1 && second < extent) {
            ++first;
            ++second;
        }
    }
}

}  // namespace orvantix::geometry
