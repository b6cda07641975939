#include "shell/selection_drawing.h"

#include <algorithm>
#include <cstdlib>

namespace orvantix::shell {

namespace {

/// One side of the dotted path from `from` towards `to`, the end point left to the next side.
/// `phase` is 0 when the side's first pixel is a dot; it carries the pattern on to the next side.
void appendSide(Overlay& overlay, geometry::Point from, geometry::Point to, int& phase) {
    const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    if (length == 0) return;
    const int stepX = (to.x > from.x) - (to.x < from.x);
    const int stepY = (to.y > from.y) - (to.y < from.y);
    const int first = phase;
    if (first < length) {
        const int last = length - 1 - ((length - 1 - first) % 2);
        overlay.lines.push_back({{from.x + stepX * first, from.y + stepY * first},
                                 {from.x + stepX * last, from.y + stepY * last},
                                 kSelectionDark,
                                 OverlayLine::Style::Dotted});
    }
    phase = (phase + length) % 2;
}

}  // namespace

void appendContour(Overlay& overlay, const WindowCorners& c) {
    // A light line under the dark dots: the outline shows on dark and light pictures alike.
    const geometry::Point corners[] = {{c.x1, c.y1}, {c.x2, c.y1}, {c.x2, c.y2}, {c.x1, c.y2}};
    for (int k = 0; k < 4; ++k)
        overlay.lines.push_back({corners[k], corners[(k + 1) % 4], kSelectionLight, OverlayLine::Style::Solid});
    int phase = 0;
    appendSide(overlay, {c.x1, c.y1}, {c.x2, c.y1}, phase);
    appendSide(overlay, {c.x2, c.y1}, {c.x2, c.y2}, phase);
    appendSide(overlay, {c.x2, c.y2}, {c.x1, c.y2}, phase);
    appendSide(overlay, {c.x1, c.y2}, {c.x1, c.y1}, phase);
}

void appendHandle(Overlay& overlay, const geometry::Rect& square) {
    for (std::int32_t row = square.top; row <= square.bottom; ++row)
        overlay.lines.push_back({{square.left, row},
                                 {square.right - 1, row},
                                 (row - square.top) % 2 == 0 ? kSelectionDark : kSelectionLight,
                                 OverlayLine::Style::Solid});
}

std::array<geometry::Rect, 4> contourStrips(const WindowCorners& c) {
    const std::int32_t l = std::min(c.x1, c.x2);
    const std::int32_t r = std::max(c.x1, c.x2);
    const std::int32_t t = std::min(c.y1, c.y2);
    const std::int32_t b = std::max(c.y1, c.y2);
    return {geometry::Rect{l - 1, t - 1, l + 1, b + 1}, geometry::Rect{r - 1, t - 1, r + 1, b + 1},
            geometry::Rect{l - 1, t - 1, r + 1, t + 1}, geometry::Rect{l - 1, b - 1, r + 1, b + 1}};
}

geometry::Rect handleRepaintArea(const geometry::Rect& square) {
    return {square.left - 1, square.top - 1, square.right + 1, square.bottom + 1};
}

}  // namespace orvantix::shell
