#pragma once

#include "document/image.h"
#include "geometry/picture_mapping.h"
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
    /// The window pixels the picture covers (right and bottom exclusive): stretched over them
    /// in fit mode, one pixel each at original size. The same rectangle the mouse converts by.
    geometry::Rect drawn;
};

/// The view geometry: where the picture is shown, computed from the picture's size, the view
/// mode, the layout, the scroll positions and the window frame whenever one of them changes.
/// The paint draws by its mapping, and the selection, the print frame and the red-eye pick
/// convert through the same mapping, so a point on the screen names the pixel drawn there.
struct ViewPaintState {
    /// The screen rectangle the picture is shown in.
    geometry::Rect displayRectangle;
    /// Fit mode: a copy of the display rectangle; original size: the whole window rectangle.
    /// The magnifier rule compares the picture with it.
    geometry::Rect magnifierRectangle;
    /// sx, sy and s of the fitted picture; 1 at original size.
    geometry::FitScale scale;
    /// Where the picture is drawn in the window, and the conversion between window and picture
    /// pixels.
    geometry::PictureMapping mapping;

    friend bool operator==(const ViewPaintState&, const ViewPaintState&) = default;
};

}  // namespace orvantix::shell
