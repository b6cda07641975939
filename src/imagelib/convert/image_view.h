#pragma once

#include <cstddef>
#include <cstdint>

namespace orvantix::imagelib {

/// A caller's pixel buffer as the writers, conversions and geometry read it: rows top to
/// bottom, `rowBytes` apart, `bytesPerPixel` bytes per pixel. Non-owning.
struct ImageView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::ptrdiff_t rowBytes = 0;
    int bytesPerPixel = 3;

    const uint8_t* row(int32_t y) const { return pixels + y * rowBytes; }
};

/// The same for a buffer the call fills.
struct MutableImageView {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::ptrdiff_t rowBytes = 0;
    int bytesPerPixel = 3;

    uint8_t* row(int32_t y) const { return pixels + y * rowBytes; }
};

/// Checks what every entry point checks of a buffer argument: a pixel pointer, a size within
/// the pixel limit and rows at least width x bytesPerPixel long. Records the reason
/// (IFL_ERROR_ARGUMENT or IFL_ERROR_TOO_LARGE) and returns false when one fails; `what` names
/// the buffer in the message ("pixels", "destination").
bool checkImageArguments(const void* pixels, int64_t width, int64_t height, int64_t rowBytes,
                         int bytesPerPixel, const char* what);

}  // namespace orvantix::imagelib
