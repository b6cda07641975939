#pragma once

#include "document/image.h"
#include "geometry/view_geometry.h"

#include <cstdint>
#include <span>

namespace orvantix::shell {

/// What one paint of the picture area draws, in client pixels.
struct ViewDrawing {
    /// The picture to draw (valid until the next command), or null when there is nothing to
    /// draw: no picture, no room, or neither view mode. `revision` is its change count: a kept
    /// scaled copy made at another count is stale.
    const Image* picture = nullptr;
    std::uint64_t revision = 0;
    /// The ICC profile of the picture's file (empty when none): the screen shows the picture's
    /// numbers converted from it to sRGB. Valid as long as `picture`.
    std::span<const std::uint8_t> colourProfile;

    bool drawPicture() const { return picture != nullptr; }
    geometry::ViewMode mode = geometry::ViewMode::FitToWindow;
    /// Fit mode: where the picture is stretched to.
    geometry::DrawTarget fitted;
    /// Original size: the client pixel of the picture's top-left pixel (the drawing origin).
    geometry::Point origin;
};

/// The view geometry: where the picture is shown, computed from the picture's size, the view
/// mode, the layout, the scroll positions and the window frame whenever one of them changes.
/// The paint draws by it, and the selection, the print frame and the magnifying glass convert
/// through it, so a point on the screen names the pixel drawn there.
struct ViewPaintState {
    /// The screen rectangle the picture is shown in.
    geometry::Rect displayRectangle;
    /// Fit mode: a copy of the display rectangle; original size: the whole window rectangle.
    /// The magnifier rule compares the picture with it.
    geometry::Rect magnifierRectangle;
    /// Original size: the client pixel of the picture's top-left pixel.
    geometry::Point drawingOrigin;
    /// Original size: Mx and My, the margins beside a picture smaller than the visible area
    /// (My with the toolbar band folded in), and whether it is centred on each axis.
    std::int32_t marginX = 0;
    std::int32_t marginY = 0;
    bool centredX = false;
    bool centredY = false;
    /// Original size: the visible area's width and height, before the display rectangle is
    /// shrunk to a smaller picture.
    std::int32_t visibleWidth = 0;
    std::int32_t visibleHeight = 0;
    /// sx, sy and s of the fitted picture; 1 at original size.
    geometry::FitScale scale;

    friend bool operator==(const ViewPaintState&, const ViewPaintState&) = default;
};

}  // namespace orvantix::shell
