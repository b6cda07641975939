// PNG through libpng: every colour type and bit depth becomes 8-bit RGB; transparency is
// composited on white.
#include "core/error.h"
#include "read/format_readers.h"

#include <cstring>
#include <string>
#include <vector>

#include <png.h>

namespace orvantix::imagelib {
namespace {

struct PngInput {
    std::span<const uint8_t> content;
    std::size_t position = 0;
    std::string message;
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngInput*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->content.size() - input->position) png_error(png, "the file is truncated");
    std::memcpy(out, input->content.data() + input->position, count);
    input->position += count;
}

void compositeRow(const uint8_t* rgba, uint8_t* rgb, int32_t width) {
    for (int32_t x = 0; x < width; ++x, rgba += 4, rgb += 3)
        for (int c = 0; c < 3; ++c) rgb[c] = overWhite(rgba[c], rgba[3]);
}

// Kept free of C++ objects with destructors: libpng leaves through longjmp.
bool decode(png_structp png, png_infop info, PngInput& input, RgbImage& image,
            std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return fail(IFL_ERROR_CORRUPT, "the PNG file is damaged: " + input.message);
    png_set_read_fn(png, &input, readPngBytes);
    // Sizes are judged by checkDimensions(), not by libpng's smaller default limits.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!allocateRgbImage(image, width, height)) return false;

    const int colourType = png_get_color_type(png, info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                          png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!hasAlpha) png_set_strip_alpha(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    rows.resize(height);
    if (!hasAlpha) {
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.row(static_cast<int32_t>(y));
        png_read_image(png, rows.data());
    } else if (passes == 1) {
        rgba.resize(static_cast<std::size_t>(width) * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rgba.data(), nullptr);
            compositeRow(rgba.data(), image.row(static_cast<int32_t>(y)), image.width);
        }
    } else {
        // Interlaced passes refine earlier rows, so the whole picture with alpha is needed.
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        png_read_image(png, rows.data());
        for (png_uint_32 y = 0; y < height; ++y)
            compositeRow(rows[y], image.row(static_cast<int32_t>(y)), image.width);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool readPng(std::span<const uint8_t> content, RgbImage& image) {
    PngInput input;
    input.content = content;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(IFL_ERROR_MEMORY, "not enough memory to read the PNG file");
    }
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    bool decoded = false;
    try {
        decoded = decode(png, info, input, image, rgba, rows);
    } catch (const std::bad_alloc&) {
        decoded = fail(IFL_ERROR_MEMORY, "not enough memory to read the PNG file");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) image = RgbImage{};
    return decoded;
}

}  // namespace orvantix::imagelib
