#pragma once

#include "document/image.h"
#include "imagelib/loader/image_library.h"

#include <cstdint>
#include <string>

namespace orvantix {

/// Image columns x1..x2 and rows y1..y2, 1-based and inclusive, as selections and print
/// frames give them.
struct InclusiveRect {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    friend bool operator==(const InclusiveRect&, const InclusiveRect&) = default;
};

/// The rectangle record the library's crop takes: zero-based, right and bottom exclusive.
/// A rectangle reaching outside the picture is clamped to it first.
IflRect cropRectangle(const InclusiveRect& rect, std::int32_t width, std::int32_t height);

/// Replaces `image` by its sub-rectangle `rect` (clamped to the picture). Returns "" on
/// success or the reason it failed; on failure the picture is unchanged.
std::string cropPicture(const ImageLibrary& library, Image& image, const InclusiveRect& rect);

enum class TurnDirection { Left = 1, Right = 2 };

/// Turns `image` a quarter turn in place (left: counter-clockwise), exchanging its width and
/// height. Returns "" or the reason it failed; on failure the picture is unchanged.
std::string rotatePicture(const ImageLibrary& library, Image& image, TurnDirection direction);

/// Scales `image` to exactly targetWidth x targetHeight with the library's method code (17 or
/// 18; geometry::resizeMethodCode gives it for the dialog's method). Nothing happens when the target equals the current size. Returns "" or the reason.
std::string resizePicture(const ImageLibrary& library, Image& image, std::int32_t targetWidth,
                          std::int32_t targetHeight, int methodCode);

}  // namespace orvantix
