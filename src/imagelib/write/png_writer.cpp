/*
 * Encodes bottom-up RGB rows as PNG with libpng, sending all output through the destination.
 * libpng reports errors through onPngError, which stores the message in the PngFailure given at
 * creation and jumps back to the setjmp in compress. compress then returns false, and writePng
 * records that message against the destination.
 */
#include "write/png_writer.h"

#include "core/error.h"

#include <csetjmp>
#include <string>
#include <vector>

#include <png.h>

namespace orvantix::imagelib {
namespace {

struct PngFailure {
    std::string message;
};

// This must not return: png_longjmp hands control back to compress's setjmp.
void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Through the destination, so that a failed write is recorded with the system's reason.
void writeToDestination(png_structp png, png_bytep data, std::size_t length) {
    // A failed write raises a libpng error, so encoding stops and compress returns false.
    if (!writeBytes(*static_cast<IflDest*>(png_get_io_ptr(png)), data, length))
        png_error(png, "the write failed");
}

void flushNothing(png_structp) {}

bool compress(png_structp png, png_infop info, IflDest& dest, png_bytepp rows,
              const ImageView& rgb, bool interlaced) {
    // Every libpng call that can fail comes after this point in the same function, so the jump
    // lands while this frame is still live.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, &dest, writeToDestination, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width),
                 static_cast<png_uint_32>(rgb.height), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(IflDest& dest, const ImageView& rgbBottomUp, bool interlaced) {
    PngFailure failure;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, ignorePngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return fail(IFL_ERROR_MEMORY, "not enough memory to start a PNG");
    }
    // The picture's top row is the last one in memory.
    std::vector<png_bytep> rows(static_cast<std::size_t>(rgbBottomUp.height));
    // This reverses the order: with a height of 3, rows[0] is view row 2 and rows[2] is view row
    // 0.
    for (int32_t y = 0; y < rgbBottomUp.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgbBottomUp.row(rgbBottomUp.height - 1 - y));
    const bool written = compress(png, info, dest, rows.data(), rgbBottomUp, interlaced);
    // The struct is freed on both paths, before the message is built from failure, which outlives
    // it.
    png_destroy_write_struct(&png, &info);
    if (!written)
        return failDestination(dest, IFL_ERROR_WRITE,
                               "cannot write the PNG " + dest.path + ": " + failure.message);
    return true;
}

}  // namespace orvantix::imagelib
