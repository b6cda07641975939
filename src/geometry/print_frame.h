#pragma once

#include "geometry/picture_mapping.h"
#include "geometry/picture_transform.h"
#include "geometry/resize_target.h"

#include <algorithm>
#include <cstdint>

namespace orvantix::geometry {

/// A photographic print size in inches, as the print-size commands give its two numbers: 5 and
/// 3 for 3x5, 6 and 4 for 4x6, the second and first custom numbers for a custom size.
struct PrintSize {
    std::int32_t longUnits = 0;
    std::int32_t shortUnits = 0;

    /// The print length: the larger of the two numbers.
    std::int32_t length() const { return std::max(longUnits, shortUnits); }
    friend bool operator==(const PrintSize&, const PrintSize&) = default;
};

/// Image pixels of one frame unit across (hu) and down (vu): a frame is always hu * m pixels
/// wide and vu * m high for a whole m.
struct FrameUnits {
    std::int32_t across = 0;
    std::int32_t down = 0;
    friend bool operator==(const FrameUnits&, const FrameUnits&) = default;
};

/// The units of `size` on a `width` x `height` picture: the print's longer side along the
/// picture's longer side (along x for a square picture), the other way round when `turned`.
FrameUnits frameUnits(const PrintSize& size, std::int32_t width, std::int32_t height, bool turned);

/// The largest whole multiple of `units` that fits the picture, centred, an odd leftover pixel
/// going to the right or bottom. A picture smaller than one unit gives an empty rectangle
/// (x2 < x1 or y2 < y1).
InclusiveRect largestCentredFrame(const FrameUnits& units, std::int32_t width, std::int32_t height);

/// The size a cropped print of `cropped` pixels is scaled to when the print must match the
/// printer: its longer side becomes `printLength` inches at `dotsPerInch` (f = P * dpi /
/// max(W, H), each side truncated after multiplying by f, in double precision).
PictureSize printResolutionSize(const PictureSize& cropped, std::int32_t printLength,
                                float dotsPerInch);

/// Where a point lies relative to the frame, for the cursor and for a press.
enum class FrameSpot {
    Elsewhere,        ///< the cursor is left as it is
    SideEdge,         ///< within the tolerance of the left or right edge: size across
    TopOrBottomEdge,  ///< within the tolerance of the top or bottom edge: size down
    Inside,           ///< strictly inside: move
};

/// The drag a press on the frame starts.
enum class FrameDrag { None, LeftEdge, RightEdge, TopEdge, BottomEdge, Move };

/// The print frame on the fitted picture: its image rectangle (1-based, inclusive), its window
/// rectangle (client pixels of the dotted lines: the first and last window pixels showing the
/// framed picture pixels, through the view's mapping) and the drag in progress. Edges move in whole units about the centre, so the
/// proportions never change; a frame that would leave the picture is pulled back inside.
/// A forgotten frame has every coordinate 0.
class PrintFrame {
public:
    /// Places the frame at its largest size, centred, in `view` (the picture's size is the
    /// view's). Any drag ends.
    void place(const PictureMapping& view, const FrameUnits& units);
    /// Every coordinate 0, no drag, no anchor.
    void forget();

    const InclusiveRect& image() const { return m_image; }
    /// left, top, right and bottom are the client coordinates of the dotted lines themselves.
    const Rect& window() const { return m_window; }
    const FrameUnits& units() const { return m_units; }
    FrameDrag drag() const { return m_drag; }
    const Point& anchor() const { return m_anchor; }
    /// No image coordinate is 0: the frame can be shown and refreshed.
    bool hasArea() const;

    /// Within the window frame grown by `tolerance` on every side (edges included).
    bool isNear(Point point, std::int32_t tolerance) const;
    /// The first match of: by a side edge, by the top or bottom edge, strictly inside.
    FrameSpot spotAt(Point point, std::int32_t tolerance) const;

    /// A left press: by the left, right, top or bottom edge starts that edge's drag (anchor
    /// (0, 0)); strictly inside starts a move anchored at `point`; elsewhere the drag stays as
    /// it was.
    void press(Point point, std::int32_t tolerance);
    /// Applies the drag in progress to the pointer at `point` in `view`.
    void dragTo(const PictureMapping& view, Point point);
    /// The button went up: no drag, anchor (0, 0).
    void release();

private:
    enum class Side { Near, Far };
    void placeWindow(const PictureMapping& view);
    bool inside(const PictureMapping& view) const;
    void dragEdge(const PictureMapping& view, bool across, Side side, std::int32_t pointer);
    void growStep(const PictureMapping& view);
    void shrinkStep(std::int32_t steps);
    void moveAxis(std::int32_t pointer, std::int32_t& anchor, std::int32_t& first,
                  std::int32_t& second, std::int32_t extent, double scale);

    InclusiveRect m_image;
    Rect m_window;
    FrameUnits m_units;
    FrameDrag m_drag = FrameDrag::None;
    Point m_anchor;
};

}  // namespace orvantix::geometry
