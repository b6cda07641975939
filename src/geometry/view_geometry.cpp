/*
 * Computes, without shared state, where the picture view draws a picture and how it scrolls. It
 * covers the view height under the toolbar band and status bar, the fit scale and centred
 * placement, the stretch target of a fitted draw, the screen rectangle shown in fit and in
 * original-size display, the magnifier check, and the scroll ranges and steps. Every double-to-int
 * conversion goes through nearest, halves away from zero.
 */
#include "geometry/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvantix::geometry {

namespace {

/// Nearest integer, halves away from zero.
std::int32_t nearest(double value) {
    return static_cast<std::int32_t>(std::lround(value));
}

/// A picture extent times the fit scale, rounded to single precision as the view stores it.
float scaledExtent(std::int32_t extent, float scale) {
    return static_cast<float>(extent) * scale;
}

}  // namespace

std::int32_t viewHeight(std::int32_t clientBottom, std::int32_t statusBarHeight, bool originalSize,
                        std::int32_t toolbarBand) {
    // The status bar is subtracted only when not in original-size display; the +1 treats
    // clientBottom as inclusive, so bottom 599, status bar 20 and band 40 give 599 - 20 - 40 + 1 =
    // 540.
    const std::int32_t bottom = originalSize ? clientBottom : clientBottom - statusBarHeight;
    return bottom - toolbarBand + 1;
}

FitScale fitScale(std::int32_t clientRight, std::int32_t viewHeight, std::int32_t pictureWidth,
                  std::int32_t pictureHeight, std::int32_t toolbarBand) {
    // A non-positive picture extent returns a default FitScale rather than dividing by it.
    if (pictureWidth <= 0 || pictureHeight <= 0) return {};
    FitScale scale;
    // The ratios are taken in double and then narrowed to float, and s is the smaller one so the
    // picture fits both ways; for example, 800 / 400 = 2.0 across and 600 / 400 = 1.5 down give s
    // = 1.5.
    scale.sx = static_cast<float>(static_cast<double>(clientRight + 1) / pictureWidth);
    scale.sy = static_cast<float>(static_cast<double>(viewHeight + toolbarBand - 29) / pictureHeight);
    scale.s = std::min(scale.sx, scale.sy);
    return scale;
}

FitPlacement fitPlacement(std::int32_t clientRight, std::int32_t viewHeight,
                          std::int32_t pictureWidth, std::int32_t pictureHeight, float scale,
                          std::int32_t toolbarBand) {
    // The extents pass through float, as the view stores them, before the placement arithmetic in
    // double.
    const double width = scaledExtent(pictureWidth, scale);
    const double height = scaledExtent(pictureHeight, scale);
    const double across = clientRight + 1;
    const double down = viewHeight + toolbarBand;
    FitPlacement placement;
    // Left and top are half the spare space, and right and bottom are the last pixel covered,
    // hence the -1; across 800 with width 600 gives left 100 and right 699.
    placement.left = nearest((across - width) * 0.5);
    placement.right = nearest((across + width) * 0.5) - 1;
    placement.top = nearest((down - height) * 0.5) + 14;
    placement.bottom = nearest((down + height) * 0.5) + 13;
    return placement;
}

DrawTarget fittedDrawTarget(std::int32_t clientRight, std::int32_t viewHeight,
                            std::int32_t pictureWidth, std::int32_t pictureHeight,
                            std::int32_t toolbarBand) {
    // These ratios use different offsets from fitScale. The smaller ratio decides which axis is
    // filled, and only the other axis's bottom-right origin is moved in by half the spare space,
    // with integer division truncating.
    const float ratioX = static_cast<float>(clientRight) / static_cast<float>(pictureWidth);
    const float ratioY =
        static_cast<float>(viewHeight + toolbarBand - 30) / static_cast<float>(pictureHeight);
    double originX = clientRight;
    double originY = viewHeight + toolbarBand - 1;
    if (ratioX <= ratioY) {
        const std::int32_t spare = viewHeight - nearest(static_cast<double>(pictureHeight) * ratioX);
        originY = viewHeight + toolbarBand - spare / 2 - 1;
    } else {
        // For example, clientRight 800, picture 400 x 300, view height 500 and band 40 give ratioX
        // 2 and ratioY 1.7, so spare = 800 - 680 = 120 and originX = 740.
        const std::int32_t spare = clientRight - nearest(static_cast<double>(pictureWidth) * ratioY);
        originX = clientRight - spare / 2;
    }
    // The uniform scale of the stretch itself: both axes by the smaller of the two ratios.
    const double scale = std::min(static_cast<double>(clientRight) / pictureWidth,
                                  static_cast<double>(viewHeight) / pictureHeight);
    // The left and top corners come back from the origin by the extents times the separate stretch
    // scale, not by the ratios above.
    return {originX - pictureWidth * scale, originY - pictureHeight * scale, originX, originY};
}

Rect fittedPictureRect(std::int32_t clientRight, std::int32_t viewHeight,
                       std::int32_t pictureWidth, std::int32_t pictureHeight,
                       std::int32_t toolbarBand) {
    const DrawTarget target =
        fittedDrawTarget(clientRight, viewHeight, pictureWidth, pictureHeight, toolbarBand);
    // Each double corner of the draw target is rounded on its own.
    return {nearest(target.left), nearest(target.top), nearest(target.right), nearest(target.bottom)};
}

Point originalSizeDrawingOrigin(std::int32_t clientRight, std::int32_t viewHeight,
                                std::int32_t pictureWidth, std::int32_t pictureHeight,
                                std::int32_t scrollX, std::int32_t scrollY,
                                std::int32_t toolbarBand) {
    // The picture is centred, but never starts left of 0 or above toolbarBand - 1, so a larger
    // picture begins at the edge and is moved only by the scroll offsets.
    const std::int32_t x = std::max(clientRight / 2 - pictureWidth / 2, 0);
    const std::int32_t y =
        std::max(viewHeight / 2 + toolbarBand - 1 - pictureHeight / 2, toolbarBand - 1);
    return {x - scrollX, y - scrollY};
}

Rect fitDisplayRectangle(const WindowFrame& frame, std::int32_t clientRight,
                         std::int32_t viewHeight, std::int32_t pictureWidth,
                         std::int32_t pictureHeight, const FitScale& scale,
                         std::int32_t toolbarBand) {
    const Rect& window = frame.window;
    Rect display;
    // When fillsWidth() holds, the display spans the window inset 4 on each side and is centred
    // vertically; otherwise it is centred horizontally and spans from below the frame's top to
    // above the status bar.
    if (scale.fillsWidth()) {
        const double height = scaledExtent(pictureHeight, scale.s);
        const double down = viewHeight + toolbarBand;
        display.left = window.left + 4;
        display.right = window.right - 4;
        display.top = window.top + 67 + nearest((down - height) * 0.5) - 1;
        display.bottom = window.top + 67 + nearest((down + height) * 0.5) - 1;
    } else {
        const double width = scaledExtent(pictureWidth, scale.s);
        const double across = clientRight + 1;
        display.left = window.left + 4 + nearest((across - width) * 0.5);
        display.right = window.left + 4 + nearest((across + width) * 0.5) - 1;
        display.top = window.top + (window.height() - frame.clientHeight) +
                      (frame.toolbarWindowHeight + frame.statusBarHeight) / 2;
        display.bottom = window.bottom - frame.statusBarHeight - 4;
    }
    return display;
}

OriginalSizeDisplay originalSizeDisplay(const WindowFrame& frame, std::int32_t pictureWidth,
                                        std::int32_t pictureHeight) {
    const Rect& window = frame.window;
    OriginalSizeDisplay result;
    Rect& display = result.display;
    display.left = window.left + 9;
    display.right = window.right - 26;
    display.top = window.top + (window.height() - frame.clientHeight) - frame.statusBarHeight + 34;
    display.bottom = window.bottom - frame.statusBarHeight - 6;
    result.visibleWidth = display.width();
    result.visibleHeight = display.height();
    // A narrower picture is centred with the odd pixel of margin going to the right: a margin of 5
    // moves left by 2 and right by 3.
    if (pictureWidth < result.visibleWidth) {
        result.marginX = result.visibleWidth - pictureWidth;
        display.left += result.marginX / 2;
        display.right -= result.marginX - result.marginX / 2;
        result.centredX = true;
    }
    if (pictureHeight < result.visibleHeight) {
        result.marginY = result.visibleHeight - pictureHeight;
        display.top += result.marginY / 2;
        display.bottom -= result.marginY - result.marginY / 2;
        // The selection's row arithmetic expects the toolbar band folded into this margin.
        result.marginY += 57;
        result.centredY = true;
    }
    return result;
}

bool magnifierUnavailable(std::int32_t pictureWidth, std::int32_t pictureHeight,
                          const Rect& magnifierRectangle) {
    const std::int32_t width = magnifierRectangle.width();
    const std::int32_t height = magnifierRectangle.height();
    // An empty or inverted magnifier rectangle never makes the magnifier unavailable.
    if (width <= 0 || height <= 0) return false;
    const double ratio = std::max(static_cast<double>(pictureWidth) / width,
                                  static_cast<double>(pictureHeight) / height);
    // True only when the picture fits inside the rectangle on both axes; 100 x 80 in 200 x 100
    // gives max(0.5, 0.8) = 0.8.
    return ratio < 1.0;
}

ScrollRange horizontalScrollRange(std::int32_t pictureWidth, std::int32_t clientWidth) {
    ScrollRange range;
    range.page = clientWidth / 2;
    // The page is half the client extent, and the maximum is floored at 0 for pictures smaller
    // than a page.
    range.maximum = std::max(pictureWidth - range.page, 0);
    return range;
}

ScrollRange verticalScrollRange(std::int32_t pictureHeight, std::int32_t clientHeight,
                                std::int32_t toolbarBand) {
    ScrollRange range;
    range.page = clientHeight / 2;
    // The vertical maximum also counts the toolbar band, less one pixel.
    range.maximum = std::max(toolbarBand + pictureHeight - range.page - 1, 0);
    return range;
}

std::int32_t scrolledPosition(ScrollAxis axis, ScrollRequest request, std::int32_t position,
                              const ScrollRange& range, std::int32_t thumbPosition) {
    constexpr std::int32_t kLine = 5;
    constexpr std::int32_t kPage = 50;
    // Forward steps stop where the last page begins; the vertical bar one pixel further.
    const std::int32_t lastStart =
        range.maximum - range.page + (axis == ScrollAxis::Vertical ? 1 : 0);
    std::int32_t next = position;
    switch (request) {
        case ScrollRequest::LineBack: next = position - kLine; break;
        // A forward step never moves back: the thumb may stand one pixel past lastStart.
        case ScrollRequest::LineForward:
            // From 298 with lastStart 300, the step gives min(303, 300) = 300; from 302 it stays
            // at 302.
            next = std::max(position, std::min(position + kLine, lastStart));
            break;
        case ScrollRequest::PageBack: next = position - kPage; break;
        case ScrollRequest::PageForward:
            next = std::max(position, std::min(position + kPage, lastStart));
            break;
        case ScrollRequest::ThumbReleased: next = thumbPosition; break;
        case ScrollRequest::Other: break;
    }
    // Backward steps, the released thumb and Other are only raised to at least 0 here before
    // range.clamp limits them.
    return range.clamp(std::max(next, 0));
}

}  // namespace orvantix::geometry
