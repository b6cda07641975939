#pragma once

#include "geometry/view_geometry.h"

#include <cstdint>

namespace orvantix::geometry {

// Image coordinates are 1-based and inclusive: column 1 is the leftmost pixel, row 1 the top
// row. Window coordinates are client pixels of the main window.

/// What the conversions read in Fit To Window.
struct FitView {
    std::int32_t pictureWidth = 0;   ///< W
    std::int32_t pictureHeight = 0;  ///< H
    std::int32_t toolbarBand = kToolbarBand;
    FitScale scale;
    FitPlacement placement;  ///< L, R, T, B

    /// The view quantities for client right CW and view height CH, with the view's fit scale.
    static FitView make(std::int32_t clientRight, std::int32_t viewHeight,
                        std::int32_t pictureWidth, std::int32_t pictureHeight,
                        const FitScale& scale, std::int32_t toolbarBand = kToolbarBand);
};

/// What the conversions read at Original Size.
struct OriginalSizeView {
    std::int32_t pictureWidth = 0;   ///< W
    std::int32_t pictureHeight = 0;  ///< H
    bool centredX = false;
    bool centredY = false;
    std::int32_t marginX = 0;  ///< Mx
    std::int32_t marginY = 0;  ///< My
    std::int32_t scrollX = 0;  ///< Sx
    std::int32_t scrollY = 0;  ///< Sy

    std::int32_t halfMarginX() const { return marginX / 2; }  ///< mx = trunc(Mx / 2)
    std::int32_t halfMarginY() const { return marginY / 2; }  ///< my = trunc(My / 2)
};

/// A window point converted to image coordinates.
struct ImagePoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    /// The window point as the conversion treated it: moved onto the picture where it was
    /// clamped, unchanged otherwise.
    Point window;
    /// A coordinate had to be clamped to the picture (Fit To Window only).
    bool outside = false;
};

/// Original Size: on a centred axis the point is clamped to the picture (column 1 and window
/// m + 1 at or left of the margin, column W and window W + m at or beyond it), else column
/// x - m; on a scrolled axis column x + Sx and row y + Sy - 30, without clamping.
ImagePoint windowToImage(const OriginalSizeView& view, Point window);

/// Fit To Window. Fills width: column trunc(x / s) + 1 unclamped; y clamped to [T, B] (setting
/// `outside`), row trunc((y - T + 30 - TB) / s) + 1. Fills height: row trunc((y - TB + 1) / s)
/// + 1 unclamped; x clamped to [L, R] (setting `outside`), column trunc((x - L) / s) + 1.
ImagePoint windowToImage(const FitView& view, Point window);

enum class Edge { Left, Right, Top, Bottom };

/// Which image-to-window mapping an edge follows in Fit To Window.
enum class EdgeMapping {
    NewRectangle,   ///< a rectangle being stretched by a fresh drag
    HandleNear,     ///< a handle drag, edge not crossed over its opposite edge
    HandleCrossed,  ///< a handle drag, edge crossed over its opposite edge
    Placement,      ///< Select, moves and every print frame position
};

/// Window coordinate of an edge at image coordinate `i` (a column for left and right, a row for
/// top and bottom) in Fit To Window; products are taken in double precision and truncated.
std::int32_t imageToWindow(const FitView& view, Edge edge, EdgeMapping mapping, std::int32_t i);

/// Whether an edge in a handle drag has crossed its opposite edge: a left or top edge when `i`
/// is not less than the opposite coordinate, a right or bottom edge when it is not greater.
bool edgeCrossed(Edge edge, std::int32_t i, std::int32_t opposite);

/// Window coordinate of a newly placed edge at Original Size: i + mx (centred) or i - Sx for x,
/// i + my (centred) or i - Sy + 30 for y.
std::int32_t imageToWindow(const OriginalSizeView& view, Edge edge, std::int32_t i);

}  // namespace orvantix::geometry
