#pragma once

#include <cstdint>

namespace orvantix::geometry {

/// Toolbar window height + 1 (TB): the band above the picture. The toolbar is built to make it
/// 31, which the constants of the view formulas assume.
inline constexpr std::int32_t kToolbarBand = 31;

/// The two view modes, with the numbers the view state stores.
enum class ViewMode : std::int32_t { OriginalSize = 1, FitToWindow = 3 };

/// A rectangle as the window system gives it: left and top inclusive, right and bottom the
/// edges' coordinates (width = right - left).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// The view height CH from the client rectangle's bottom: less the status bar when it is shown
/// (fit mode), then minus TB plus 1.
std::int32_t viewHeight(std::int32_t clientBottom, std::int32_t statusBarHeight, bool originalSize,
                        std::int32_t toolbarBand = kToolbarBand);

/// Fit ratios and fit scale, single precision as the view keeps them.
struct FitScale {
    float sx = 1.0f;
    float sy = 1.0f;
    float s = 1.0f;

    /// The picture fills the view's width (sx equals s exactly); otherwise it fills the height.
    bool fillsWidth() const { return sx == s; }
    friend bool operator==(const FitScale&, const FitScale&) = default;
};

/// sx = (CW + 1) / W, sy = (CH + TB - 29) / H, s = min(sx, sy). CW is the client rectangle's
/// right edge, CH the view height. An empty picture (W or H not positive) has scale 1.
FitScale fitScale(std::int32_t clientRight, std::int32_t viewHeight, std::int32_t pictureWidth,
                  std::int32_t pictureHeight, std::int32_t toolbarBand = kToolbarBand);

/// Client coordinates of the fitted picture's edges: L, R, T, B. W*s and H*s are rounded to
/// single precision; halves round away from zero.
struct FitPlacement {
    std::int32_t left = 0;    ///< L = ANINT(((CW + 1) - W*s) * 0.5)
    std::int32_t right = 0;   ///< R = ANINT(((CW + 1) + W*s) * 0.5) - 1
    std::int32_t top = 0;     ///< T = ANINT(((CH + TB) - H*s) * 0.5) + 14
    std::int32_t bottom = 0;  ///< B = ANINT(((CH + TB) + H*s) * 0.5) + 13
    friend bool operator==(const FitPlacement&, const FitPlacement&) = default;
};
FitPlacement fitPlacement(std::int32_t clientRight, std::int32_t viewHeight,
                          std::int32_t pictureWidth, std::int32_t pictureHeight, float scale,
                          std::int32_t toolbarBand = kToolbarBand);

/// Where the fitted picture is stretched to, in client coordinates (fractional: the drawing
/// scales uniformly by min(CW / W, CH / H), anchoring the picture's bottom-right corner).
/// Fills-width pictures span the width and are centred vertically below the toolbar; the others
/// start just below the toolbar and are centred horizontally.
struct DrawTarget {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
/// W and H must be positive.
DrawTarget fittedDrawTarget(std::int32_t clientRight, std::int32_t viewHeight,
                            std::int32_t pictureWidth, std::int32_t pictureHeight,
                            std::int32_t toolbarBand = kToolbarBand);
/// The whole window pixels the fitted picture is drawn on: the draw target's edges rounded to
/// the nearest pixel (right and bottom exclusive).
Rect fittedPictureRect(std::int32_t clientRight, std::int32_t viewHeight,
                       std::int32_t pictureWidth, std::int32_t pictureHeight,
                       std::int32_t toolbarBand = kToolbarBand);

/// Client coordinates of the picture's top-left pixel at original size:
/// x = max(trunc(CW / 2) - trunc(W / 2), 0) - Sx, y = max(trunc(CH / 2) + TB - 1 - trunc(H / 2),
/// TB - 1) - Sy.
Point originalSizeDrawingOrigin(std::int32_t clientRight, std::int32_t viewHeight,
                                std::int32_t pictureWidth, std::int32_t pictureHeight,
                                std::int32_t scrollX, std::int32_t scrollY,
                                std::int32_t toolbarBand = kToolbarBand);

/// The main window's frame as the view formulas see it: its rectangle in screen coordinates,
/// the client area's height, and the heights of the toolbar and status bar windows.
struct WindowFrame {
    Rect window;
    std::int32_t clientHeight = 0;
    std::int32_t toolbarWindowHeight = 0;
    std::int32_t statusBarHeight = 0;
};

/// The display rectangle in fit mode (screen coordinates), from the window frame and the fit
/// scale. It also becomes the magnifier rectangle.
Rect fitDisplayRectangle(const WindowFrame& frame, std::int32_t clientRight,
                         std::int32_t viewHeight, std::int32_t pictureWidth,
                         std::int32_t pictureHeight, const FitScale& scale,
                         std::int32_t toolbarBand = kToolbarBand);

/// The display rectangle at original size and the margins the selection uses.
struct OriginalSizeDisplay {
    /// Screen rectangle of the picture: the visible area, shrunk to the picture and centred on
    /// each axis where the picture is smaller.
    Rect display;
    /// Width and height of the visible area before centring.
    std::int32_t visibleWidth = 0;
    std::int32_t visibleHeight = 0;
    /// Mx: visible width - W when the picture is narrower, else 0.
    std::int32_t marginX = 0;
    /// My: visible height - H + 57 when the picture is shorter, else 0.
    std::int32_t marginY = 0;
    bool centredX = false;
    bool centredY = false;
};
OriginalSizeDisplay originalSizeDisplay(const WindowFrame& frame, std::int32_t pictureWidth,
                                        std::int32_t pictureHeight);

/// Whether the Magnifying Glass is unavailable in fit mode: max(W / width, H / height) of the
/// magnifier rectangle is below 1, i.e. the whole picture shows at full size or larger. A
/// rectangle without area leaves it available.
bool magnifierUnavailable(std::int32_t pictureWidth, std::int32_t pictureHeight,
                          const Rect& magnifierRectangle);

/// A scroll bar's range at original size.
struct ScrollRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t page = 0;

    /// The highest position the bar can show: a bar with a page stops where the page reaches
    /// the maximum (maximum - page + 1), so the last pixel is in view but nothing past it.
    std::int32_t highestPosition() const {
        return page > 0 && maximum - page + 1 > minimum ? maximum - page + 1
               : page > 0                               ? minimum
                                                        : maximum;
    }
    /// A position cut to the highest position, so the picture's offset and the bar's thumb
    /// always agree.
    std::int32_t clamp(std::int32_t position) const {
        return position > highestPosition() ? highestPosition() : position;
    }
    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};
/// Page trunc(cw / 2), maximum max(W - trunc(cw / 2), 0); cw is the client width.
ScrollRange horizontalScrollRange(std::int32_t pictureWidth, std::int32_t clientWidth);
/// Page trunc(ch / 2), maximum max(TB + H - trunc(ch / 2) - 1, 0); ch is the client height.
ScrollRange verticalScrollRange(std::int32_t pictureHeight, std::int32_t clientHeight,
                                std::int32_t toolbarBand = kToolbarBand);

enum class ScrollAxis { Horizontal, Vertical };
enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, ThumbReleased, Other };

/// Lines move 5 pixels, pages 50; forward steps stop at maximum - page (plus 1 vertically); a
/// released thumb goes to its position. The result is at least 0 and at most the highest
/// position the bar can show.
/// When it equals `position` nothing is to be scrolled.
std::int32_t scrolledPosition(ScrollAxis axis, ScrollRequest request, std::int32_t position,
                              const ScrollRange& range, std::int32_t thumbPosition = 0);

}  // namespace orvantix::geometry
