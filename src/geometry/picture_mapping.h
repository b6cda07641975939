#pragma once

#include "geometry/picture_transform.h"
#include "geometry/view_geometry.h"

#include <cstdint>

namespace orvantix::geometry {

// Picture coordinates are 1-based and inclusive: column 1 is the leftmost pixel, row 1 the top
// row. Window coordinates are client pixels of the main window.

/// A window point converted to picture coordinates.
struct PicturePoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    /// The point lay beside the drawn picture and was taken to its nearest edge pixel.
    bool outside = false;
};

/// Inclusive window pixels: the first and last column and row a rectangle of picture pixels
/// covers on the screen.
struct WindowSpan {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const WindowSpan&, const WindowSpan&) = default;
};

/// Where the picture is drawn in the window, and the one conversion between window pixels and
/// picture pixels. The paint draws into `drawn()`, and every mouse path converts through the
/// same object, so a press names the pixel the user sees under the pointer and an outline sits
/// on the pixels it encloses, at any scale, centred or scrolled.
///
/// Along each axis the window pixels k = 0 .. d - 1 of the drawn extent d name the picture
/// pixels i = min(trunc(k * n / (d - 1)), n - 1) of the picture's extent n: pixel i is always
/// one of those drawn (at least partly) on window pixel k, the first and last window pixels
/// name the first and last picture pixels at every scale, and at full size i = k.
class PictureMapping {
public:
    PictureMapping() = default;
    /// The picture of `pictureWidth` x `pictureHeight` pixels stretched over `drawn` (right and
    /// bottom exclusive).
    PictureMapping(std::int32_t pictureWidth, std::int32_t pictureHeight, const Rect& drawn);

    std::int32_t pictureWidth() const { return m_width; }
    std::int32_t pictureHeight() const { return m_height; }
    /// The window pixels the picture covers (right and bottom exclusive).
    const Rect& drawn() const { return m_drawn; }
    /// Nothing is drawn: no picture, or no room for it.
    bool empty() const;
    /// Window pixels per picture pixel along each axis.
    double scaleX() const;
    double scaleY() const;

    /// The picture pixel under `window`; a point beside the picture names the nearest edge
    /// pixel and sets `outside`.
    PicturePoint toPicture(Point window) const;
    /// The window pixels that show `rect` (1-based, inclusive, in either order; clamped to the
    /// picture). A rectangle of pixels too small to get a window pixel of its own keeps one.
    WindowSpan toWindow(const InclusiveRect& rect) const;
    /// The window point shown for picture pixel (column, row): the first window pixel of it.
    Point toWindow(std::int32_t column, std::int32_t row) const;

    friend bool operator==(const PictureMapping&, const PictureMapping&) = default;

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    Rect m_drawn;
};

}  // namespace orvantix::geometry
