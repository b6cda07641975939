/*
 * Wraps the image library's crop, quarter-turn and resize calls so each edits an Image and reports
 * failure as text, empty on success. Crop and resize build the result in a freshly allocated Image
 * and move it over the original only after the library returns 0. Turning works on the pixels in
 * place and swaps the dimensions after success. Allocation and length errors thrown inside guarded
 * become messages. A library failure uses the library's own last error text when it has one.
 */
#include "geometry/picture_transform.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace orvantix {
namespace {

// Allocation failures become a reason the caller can show instead of ending the program.
template <typename Work>
std::string guarded(Work&& work) {
    try {
        // Only these two exception types are caught; any other propagates to the caller.
        return work();
    } catch (const std::bad_alloc&) {
        return "there is not enough memory for the picture";
    } catch (const std::length_error&) {
        return "the picture would be too large";
    }
}

std::string libraryFailure(const ImageLibrary& library, const char* what) {
    std::string reason = library.lastErrorMessage();
    // With no library message the fallback reads, for example, "cropping failed".
    return reason.empty() ? std::string(what) + " failed" : reason;
}

}  // namespace

IflRect cropRectangle(const InclusiveRect& rect, std::int32_t width, std::int32_t height) {
    const std::int32_t x1 = std::clamp(std::min(rect.x1, rect.x2), 1, width);
    const std::int32_t x2 = std::clamp(std::max(rect.x1, rect.x2), 1, width);
    const std::int32_t y1 = std::clamp(std::min(rect.y1, rect.y2), 1, height);
    const std::int32_t y2 = std::clamp(std::max(rect.y1, rect.y2), 1, height);
    // Columns 3..7 become left 2 and right 7. Reversed corners are ordered first, and a coordinate
    // of 500 on a width of 400 clamps to right 400. std::clamp needs width and height of at least
    // 1, which the empty check in cropPicture precedes.
    return IflRect{x1 - 1, y1 - 1, x2, y2};
}

std::string cropPicture(const ImageLibrary& library, Image& image, const InclusiveRect& rect) {
    if (image.empty()) return "there is no picture";
    return guarded([&]() -> std::string {
        const IflRect record = cropRectangle(rect, image.width(), image.height());
        // The exclusive extents give at least one pixel per side, because clamping keeps x2 at or
        // above x1.
        const std::int32_t newWidth = record.right - record.left;
        const std::int32_t newHeight = record.bottom - record.top;
        Image cropped = Image::allocate(newWidth, newHeight);
        if (library.cropImage(image.data(), image.width(), image.height(),
                              static_cast<int>(image.rowBytes()), cropped.data(),
                              static_cast<int>(cropped.rowBytes()), &record, 3) != 0)
            return libraryFailure(library, "cropping");
        // The original is replaced only here, after the library reported success.
        image = std::move(cropped);
        return {};
    });
}

std::string rotatePicture(const ImageLibrary& library, Image& image, TurnDirection direction) {
    if (image.empty()) return "there is no picture";
    const int turn = direction == TurnDirection::Left ? IFL_TURN_COUNTERCLOCKWISE : IFL_TURN_CLOCKWISE;
    if (library.quickRotateImageInPlace(image.data(), image.width(), image.height(), turn, 3, 9) != 0)
        return libraryFailure(library, "turning");
    // After success the dimensions swap: 640x480 becomes 480x640.
    image.reshape(image.height(), image.width());
    return {};
}

std::string resizePicture(const ImageLibrary& library, Image& image, std::int32_t targetWidth,
                          std::int32_t targetHeight, int methodCode) {
    if (image.empty()) return "there is no picture";
    // An unchanged size returns success without calling the library or allocating.
    if (targetWidth == image.width() && targetHeight == image.height()) return {};
    if (targetWidth <= 0 || targetHeight <= 0)
        return "the new size " + std::to_string(targetWidth) + "x" + std::to_string(targetHeight) +
               " has no pixels";
    return guarded([&]() -> std::string {
        Image resized = Image::allocate(targetWidth, targetHeight);
        if (library.resizeImage(image.data(), image.width(), image.height(),
                                static_cast<int>(image.rowBytes()), resized.data(), targetWidth,
                                targetHeight, static_cast<int>(resized.rowBytes()), 3, methodCode,
                                0) != 0)
            return libraryFailure(library, "resizing");
        image = std::move(resized);
        return {};
    });
}

}  // namespace orvantix
