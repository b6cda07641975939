#pragma once

#include "geometry/view_geometry.h"

#include <QRect>

namespace orvantix::ui {

/// The same pixels as a QRect: `rect`'s right and bottom edges are exclusive, QRect's inclusive.
inline QRect qtRect(const geometry::Rect& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

}  // namespace orvantix::ui
