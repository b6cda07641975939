#pragma once

#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "shell/selection.h"

#include <array>

namespace orvantix::shell {

/// The contour's dots and the handles' dark stripes.
inline constexpr Rgb kSelectionDark{1, 1, 1};
/// The handles' light stripes and the light pixels between the contour's dots.
inline constexpr Rgb kSelectionLight{250, 250, 250};

/// Adds the two-tone contour of `corners`: a light solid outline, then over it the closed
/// dotted path from the first corner along the top, down the right side, back along the bottom
/// and up the left side, every other pixel dark, the dots running on from one side to the next.
void appendContour(Overlay& overlay, const WindowCorners& corners);

/// Adds one handle square (left, top, right, bottom) as solid lines, over whatever was added
/// before it: rows top, top + 2, ... up to bottom dark, the rows between light, each from left
/// to right - 1 (four dark and three light stripes, six pixels wide).
void appendHandle(Overlay& overlay, const geometry::Rect& square);

/// The four strips (right and bottom exclusive) that hold the contour of `corners`, taken in
/// either order: each side with one pixel on either side of it.
std::array<geometry::Rect, 4> contourStrips(const WindowCorners& corners);

/// The area repainted to take a handle square away: the square grown by one pixel all round.
geometry::Rect handleRepaintArea(const geometry::Rect& square);

}  // namespace orvantix::shell
