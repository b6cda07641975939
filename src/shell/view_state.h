#pragma once

#include "geometry/view_geometry.h"
#include "shell/view_paint.h"

namespace orvantix::shell {

/// How the picture is shown: the view mode, the sizes of the last layout, the scroll positions
/// and ranges at original size, and the view geometry computed from them (kept current by the
/// application whenever one of them or the picture's size changes; the paint only reads it).
struct ViewState {
    geometry::ViewMode mode = geometry::ViewMode::FitToWindow;
    /// CW and CH: the view's width and height in client pixels.
    int viewWidth = 0;
    int viewHeight = 0;
    /// TB: the toolbar's window height + 1, where the picture area starts.
    int toolbarBottom = 0;
    /// The client area's size at the last layout, toolbar and status bar included.
    int clientWidth = 0;
    int clientHeight = 0;
    /// Sx and Sy: the scroll positions at original size, and their ranges.
    int horizontalScroll = 0;
    int verticalScroll = 0;
    geometry::ScrollRange horizontalRange;
    geometry::ScrollRange verticalRange;
    ViewPaintState geometry;
};

}  // namespace orvantix::shell
