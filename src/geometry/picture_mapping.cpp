#include "geometry/picture_mapping.h"

#include <algorithm>

namespace orvantix::geometry {

namespace {

/// The divisor d - 1 of the axis formula; a picture drawn one pixel wide names its first pixel.
std::int64_t lastIndex(std::int32_t drawnExtent) {
    return std::max<std::int64_t>(drawnExtent - 1, 1);
}

/// Picture index (0-based) named by window offset `k` on an axis of drawn extent `d` and
/// picture extent `n`; offsets beside the picture give the nearest edge.
std::int32_t pictureIndex(std::int64_t k, std::int32_t d, std::int32_t n, bool& outside) {
    if (k < 0) {
        outside = true;
        return 0;
    }
    if (k >= d) {
        outside = true;
        return n - 1;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(k * n / lastIndex(d), n - 1));
}

/// The first window offset that names picture index `i` or a later one: ceil(i * (d - 1) / n),
/// within the drawn extent.
std::int32_t firstOffset(std::int32_t i, std::int32_t d, std::int32_t n) {
    if (i <= 0) return 0;
    if (i >= n) return d;
    const std::int64_t numerator = static_cast<std::int64_t>(i) * lastIndex(d);
    const auto offset = static_cast<std::int32_t>((numerator + n - 1) / n);
    return std::min(offset, d - 1);
}

/// First and last window offsets of picture indices [first, last] on one axis; a range with no
/// window pixel of its own keeps the first one.
std::pair<std::int32_t, std::int32_t> windowRange(std::int32_t first, std::int32_t last,
                                                   std::int32_t d, std::int32_t n) {
    const std::int32_t begin = firstOffset(first, d, n);
    const std::int32_t end = last >= n - 1 ? d - 1 : firstOffset(last + 1, d, n) - 1;
    return {begin, std::max(begin, end)};
}

}  // namespace

PictureMapping::PictureMapping(std::int32_t pictureWidth, std::int32_t pictureHeight,
                               const Rect& drawn)
    : m_width(pictureWidth), m_height(pictureHeight), m_drawn(drawn) {}

bool PictureMapping::empty() const {
    return m_width <= 0 || m_height <= 0 || m_drawn.width() <= 0 || m_drawn.height() <= 0;
}

double PictureMapping::scaleX() const {
    return m_width > 0 ? static_cast<double>(m_drawn.width()) / m_width : 1.0;
}

double PictureMapping::scaleY() const {
    return m_height > 0 ? static_cast<double>(m_drawn.height()) / m_height : 1.0;
}

PicturePoint PictureMapping::toPicture(Point window) const {
    PicturePoint point;
    if (empty()) return point;
    point.column =
        pictureIndex(window.x - m_drawn.left, m_drawn.width(), m_width, point.outside) + 1;
    point.row = pictureIndex(window.y - m_drawn.top, m_drawn.height(), m_height, point.outside) + 1;
    return point;
}

WindowSpan PictureMapping::toWindow(const InclusiveRect& rect) const {
    if (empty()) return {};
    const auto clampColumn = [&](std::int32_t c) { return std::clamp(c, 1, m_width) - 1; };
    const auto clampRow = [&](std::int32_t r) { return std::clamp(r, 1, m_height) - 1; };
    const auto [left, right] =
        windowRange(clampColumn(std::min(rect.x1, rect.x2)), clampColumn(std::max(rect.x1, rect.x2)),
                    m_drawn.width(), m_width);
    const auto [top, bottom] =
        windowRange(clampRow(std::min(rect.y1, rect.y2)), clampRow(std::max(rect.y1, rect.y2)),
                    m_drawn.height(), m_height);
    return {m_drawn.left + left, m_drawn.top + top, m_drawn.left + right, m_drawn.top + bottom};
}

Point PictureMapping::toWindow(std::int32_t column, std::int32_t row) const {
    const WindowSpan span = toWindow(InclusiveRect{column, row, column, row});
    return {span.left, span.top};
}

}  // namespace orvantix::geometry
