/*
 * Converts between main-window client pixels and 1-based image coordinates in two display modes,
 * Original Size and Fit To Window. windowToImage turns a pointer position into a column and row:
 * at Original Size it clamps only on centred axes, and in Fit To Window it clamps only on the axis
 * the picture does not fill. imageToWindow goes the other way for rectangle edges; in Fit To
 * Window the formula also depends on the EdgeMapping. Fit To Window conversions read a FitView
 * whose placement is computed once, in FitView::make, so the view reflects the sizes it was made
 * with.
 */
#include "geometry/coordinates.h"

namespace orvantix::geometry {

namespace {

/// trunc(value * s) with the product in double precision.
std::int32_t truncScaled(std::int32_t value, float scale) {
    return static_cast<std::int32_t>(static_cast<double>(value) * static_cast<double>(scale));
}

/// trunc(value / s) with the quotient in double precision.
std::int32_t truncUnscaled(std::int32_t value, float scale) {
    // The cast truncates toward zero, so small negative offsets become 0. For example 7 / 2.5
    // gives 2, and -1 / 2.5 gives 0, which is column 1 after the caller adds 1.
    return static_cast<std::int32_t>(static_cast<double>(value) / static_cast<double>(scale));
}

// One axis after conversion: the image coordinate, and the window coordinate moved onto the
// picture if it was beside it.
struct AxisResult {
    std::int32_t image;
    std::int32_t window;
};

/// One axis of a centred picture at Original Size: the picture occupies window coordinates
/// margin + 1 to margin + extent.
AxisResult centredAxis(std::int32_t window, std::int32_t margin, std::int32_t extent) {
    // With margin 10 and extent 100: window 5 gives {1, 11}, window 110 or more gives {100, 110},
    // and window 50 gives {40, 50}. The three cases meet without a gap at 11 and 110.
    if (window <= margin) return {1, margin + 1};
    if (window >= extent + margin) return {extent, extent + margin};
    return {window - margin, window};
}

/// Moves `value` into [low, high]; true when it had to be moved.
bool clampInto(std::int32_t& value, std::int32_t low, std::int32_t high) {
    // The low bound is tested first, so if low exceeds high the value ends at low.
    if (value < low) {
        value = low;
        return true;
    }
    if (value > high) {
        value = high;
        return true;
    }
    return false;
}

}  // namespace

FitView FitView::make(std::int32_t clientRight, std::int32_t viewHeight,
                      std::int32_t pictureWidth, std::int32_t pictureHeight,
                      const FitScale& scale, std::int32_t toolbarBand) {
    // Placement is computed here once from the sizes and scale; the conversions only read it
    // afterwards.
    FitView view;
    view.pictureWidth = pictureWidth;
    view.pictureHeight = pictureHeight;
    view.toolbarBand = toolbarBand;
    view.scale = scale;
    view.placement =
        fitPlacement(clientRight, viewHeight, pictureWidth, pictureHeight, scale.s, toolbarBand);
    return view;
}

ImagePoint windowToImage(const OriginalSizeView& view, Point window) {
    ImagePoint result;
    result.window = window;
    // Each axis is decided on its own, so a picture can be centred across and scrolled down, or
    // the reverse.
    if (view.centredX) {
        const AxisResult x = centredAxis(window.x, view.halfMarginX(), view.pictureWidth);
        result.column = x.image;
        result.window.x = x.window;
    } else {
        // Scrolled axes are not clamped: x 5 with scrollX 200 gives column 205, and y 40 with
        // scrollY 0 gives row 10.
        result.column = window.x + view.scrollX;
    }
    if (view.centredY) {
        const AxisResult y = centredAxis(window.y, view.halfMarginY(), view.pictureHeight);
        result.row = y.image;
        result.window.y = y.window;
    } else {
        result.row = window.y + view.scrollY - 30;
    }
    return result;
}

ImagePoint windowToImage(const FitView& view, Point window) {
    const float s = view.scale.s;
    const FitPlacement& edges = view.placement;
    ImagePoint result;
    result.window = window;
    // A reference into the result, so the clamp moves the returned window point, and the formulas
    // below read the clamped value.
    Point& point = result.window;
    if (view.scale.fillsWidth()) {
        // Only the vertical extent is clamped: horizontally the cursor is kept on the picture.
        result.outside = clampInto(point.y, edges.top, edges.bottom);
        result.column = truncUnscaled(point.x, s) + 1;
        // Uses the clamped y. With top 50, toolbar band 40, y 60 and s 0.5, the offset is 0,
        // giving row 1.
        result.row = truncUnscaled(point.y - edges.top + 30 - view.toolbarBand, s) + 1;
    } else {
        result.outside = clampInto(point.x, edges.left, edges.right);
        // Measured from the picture's left edge: with left 100, s 2 and x 105, trunc(2.5) is 2,
        // giving column 3.
        result.column = truncUnscaled(point.x - edges.left, s) + 1;
        result.row = truncUnscaled(point.y - view.toolbarBand + 1, s) + 1;
    }
    return result;
}

// The mappings differ only by one-pixel shifts in the image coordinate. For example, fills width
// with s 2 and a left edge at i 5 gives 8 normally and 10 when crossed.
std::int32_t imageToWindow(const FitView& view, Edge edge, EdgeMapping mapping, std::int32_t i) {
    const float s = view.scale.s;
    const FitPlacement& edges = view.placement;
    const std::int32_t tb = view.toolbarBand;
    const bool crossed = mapping == EdgeMapping::HandleCrossed;
    const bool placement = mapping == EdgeMapping::Placement;
    if (view.scale.fillsWidth()) {
        switch (edge) {
            case Edge::Left: return truncScaled(crossed ? i : i - 1, s);
            case Edge::Right:
                if (placement) return truncScaled(i, s) - 2;
                return truncScaled(crossed ? i - 1 : i, s);
            case Edge::Top:
                // Placement and HandleNear each have their own offset; NewRectangle and
                // HandleCrossed share the one on the next line.
                if (placement) return edges.top + truncScaled(i - 1, s);
                if (mapping == EdgeMapping::HandleNear) return edges.top + truncScaled(i + 29 - tb, s);
                return edges.top + truncScaled(i + 30 - tb, s);
            case Edge::Bottom:
                // Counted back from the bottom edge by the rows below i, so i equal to
                // pictureHeight lands exactly on edges.bottom.
                if (placement) return edges.bottom - truncScaled(view.pictureHeight - i, s);
                if (mapping == EdgeMapping::NewRectangle) return edges.top + truncScaled(i + 31 - tb, s);
                return edges.top + truncScaled(crossed ? i + 29 - tb : i + 30 - tb, s);
        }
    } else {
        switch (edge) {
            case Edge::Left: return edges.left + truncScaled(crossed ? i : i - 1, s);
            case Edge::Right:
                if (placement) return edges.right - truncScaled(view.pictureWidth - i, s);
                return edges.left + truncScaled(crossed ? i - 1 : i, s);
            case Edge::Top: return tb - 1 + truncScaled(crossed ? i : i - 1, s);
            case Edge::Bottom:
                if (placement) return tb - 4 + truncScaled(i, s);
                return tb - 1 + truncScaled(crossed ? i - 1 : i, s);
        }
    }
    // Reached only for an edge value outside the four enumerators, since every case above returns.
    return 0;
}

bool edgeCrossed(Edge edge, std::int32_t i, std::int32_t opposite) {
    // Equality counts as crossed: a left edge at 10 against a right edge at 10 gives true.
    if (edge == Edge::Left || edge == Edge::Top) return i >= opposite;
    return i <= opposite;
}

std::int32_t imageToWindow(const OriginalSizeView& view, Edge edge, std::int32_t i) {
    // One window pixel per image pixel, so there is no scaling and no clamping here.
    if (edge == Edge::Left || edge == Edge::Right)
        return view.centredX ? i + view.halfMarginX() : i - view.scrollX;
    return view.centredY ? i + view.halfMarginY() : i - view.scrollY + 30;
}

}  // namespace orvantix::geometry
