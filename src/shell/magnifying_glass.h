#pragma once

#include "document/picture_buffers.h"
#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "shell/view_paint.h"

#include <functional>
#include <optional>
#include <string>

namespace orvantix::shell {

/// How the fitted picture sits in the displayed picture's screen rectangle P, as the glass sees
/// it: the picture's displayed size, its offset inside P, and the zoom that shows it at full
/// size.
struct MagnifierFit {
    int displayedWidth = 0;   ///< dw = trunc(W / r), r = max(W / P width, H / P height)
    int displayedHeight = 0;  ///< dh = trunc(H / r)
    int offsetX = 0;          ///< ox: half the spare width when the picture is bound by height
    int offsetY = 0;          ///< oy: half the spare height when it is bound by width
    float fullSizeZoom = 1;   ///< zmax = W / dw
};

/// The fit of a W x H picture in P; none when P or the picture has no area, or the picture
/// would be displayed less than a pixel wide or high.
std::optional<MagnifierFit> magnifierFit(int pictureWidth, int pictureHeight,
                                         const geometry::Rect& displayed);

/// z for a slider position 0 to 100: 1 (the view's scale) at 0, zmax (full size) at 100.
float magnifierZoom(int sliderPosition, float fullSizeZoom);

/// The caption: "Magnification: x2.50" when the glass opens, "Magnification x2.50" once the
/// slider has moved.
std::string magnifierCaption(float zoom, bool sliderMoved);

/// The magnifying glass: a 150 x 150 tool window over the fitted picture showing the part under
/// its centre enlarged, between the view's scale and full size. It reads the working picture and
/// the application's view geometry; the application opens and closes its window.
class MagnifyingGlass final : public ToolWindowModel {
public:
    static constexpr int kSize = 150;
    /// The caption strip's height: the picture area starts this far below the window's top.
    static constexpr int kCaptionAllowance = 22;

    /// `closedByUser` runs after the user has closed the window.
    MagnifyingGlass(const PictureBuffers& buffers, const ViewPaintState& paintState,
                    std::function<void()> closedByUser);

    bool shown() const { return m_shown; }
    /// Where the window opens, in client pixels: across the middle of P, a little above its
    /// centre (x = trunc(P width / 2), y = trunc((P height - 30) / 2) - 35).
    geometry::Rect openingFrame() const;
    /// The window has been opened: slider at 100, full size, the opening caption.
    void opened();
    /// The window has been closed by the application.
    void closed() { m_shown = false; }
    /// The view's scale or place changed (a layout): the zoom is worked out again for the
    /// slider's position at the new scale, and the caption says it. Returns the frame, in screen
    /// pixels, that puts the picture point under the glass's centre back under it at the new
    /// scale; none when the glass has reported no frame yet or the picture no longer fits.
    std::optional<geometry::Rect> followView();
    /// True while the glass's centre lies over the picture as the view shows it (also before the
    /// glass has reported its frame).
    bool overPicture() const;

    std::string caption() const override { return m_caption; }
    int sliderPosition() const override { return m_sliderPosition; }
    void sliderMoved(int position) override;
    void frameChanged(const geometry::Rect& frame) override;
    ToolWindowDrawing drawing() override;
    void closedByUser() override;

private:
    /// Where the window's centre is over the picture (cx, cy) and whether it is near an edge.
    void recompute();

    const PictureBuffers& m_buffers;
    const ViewPaintState& m_paintState;
    std::function<void()> m_closedByUser;

    bool m_shown = false;
    int m_sliderPosition = 100;
    bool m_sliderHasMoved = false;
    float m_zoom = 1;
    std::string m_caption;
    std::optional<geometry::Rect> m_frame;
    /// The fit the centre below was worked out with.
    std::optional<MagnifierFit> m_fit;
    /// Screen distance from the displayed picture's top-left corner to the window's centre.
    int m_centreX = 0;
    int m_centreY = 0;
    /// Near the picture's edges the area around the picture is filled with white. The flag
    /// holds until the window moves again: Qt repaints the glass whenever the view under it
    /// repaints, and each of those paints must look the same.
    bool m_clear = false;
};

}  // namespace orvantix::shell
