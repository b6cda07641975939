// PNG through libpng: every colour type and bit depth becomes 8-bit RGB; transparency is
// composited on white. Beside the picture itself only one row is held, interlaced or not.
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

// zlib's deflate turns at most 1032 bytes into one: a run of 258 bytes costs two one-bit codes.
constexpr uint64_t kLargestDeflateRatio = 1032;
constexpr std::size_t kSignatureBytes = 8;

// The bytes of every IDAT chunk in the file, which hold the whole compressed picture.
uint64_t compressedPictureBytes(std::span<const uint8_t> content) {
    uint64_t total = 0;
    std::size_t offset = kSignatureBytes;
    while (offset <= content.size() && content.size() - offset >= 8) {
        const uint8_t* chunk = content.data() + offset;
        const uint64_t length = uint64_t{chunk[0]} << 24 | uint64_t{chunk[1]} << 16 |
                                uint64_t{chunk[2]} << 8 | chunk[3];
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) total += length;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0 || length > content.size()) break;
        offset += 12 + static_cast<std::size_t>(length);  // length, type, data, CRC
    }
    return total;
}

// A picture whose data could not fit in the file's compressed bytes even at deflate's best is
// refused before anything is allocated for it: a few kilobytes may declare gigabytes.
bool checkCompressedSize(png_structp png, png_infop info, const PngInput& input) {
    const uint64_t bitsPerPixel =
        uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
    const uint64_t pictureBytes = uint64_t{png_get_image_width(png, info)} *
                                  png_get_image_height(png, info) * bitsPerPixel / 8;
    const uint64_t present = compressedPictureBytes(input.content);
    if (present * kLargestDeflateRatio >= pictureBytes) return true;
    return fail(IFL_ERROR_CORRUPT,
                "the PNG file is truncated: its " + std::to_string(png_get_image_width(png, info)) +
                    " x " + std::to_string(png_get_image_height(png, info)) +
                    " picture needs at least " +
                    std::to_string(pictureBytes / kLargestDeflateRatio) +
                    " bytes of compressed data, and it holds " + std::to_string(present));
}

void compositeRow(const uint8_t* rgba, uint8_t* rgb, int32_t width) {
    for (int32_t x = 0; x < width; ++x, rgba += 4, rgb += 3)
        for (int c = 0; c < 3; ++c) rgb[c] = overWhite(rgba[c], rgba[3]);
}

// An interlaced picture with alpha, read without libpng's interlace handling, which would need
// the whole picture with its alpha until the last pass: each of the seven passes then gives
// rows of only its own pixels, and as every pixel belongs to exactly one pass it is
// composited once, straight into its place. Empty passes are skipped by libpng too.
void readPassesOverWhite(png_structp png, RgbImage& image, uint8_t* rgbaRow) {
    const auto width = static_cast<png_uint_32>(image.width);
    const auto height = static_cast<png_uint_32>(image.height);
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0) continue;
        for (png_uint_32 row = 0; row < rows; ++row) {
            png_read_row(png, rgbaRow, nullptr);
            const png_uint_32 y = PNG_PASS_START_ROW(pass) + row * PNG_PASS_ROW_OFFSET(pass);
            uint8_t* out = image.row(static_cast<int32_t>(y));
            const uint8_t* in = rgbaRow;
            for (png_uint_32 column = 0; column < columns; ++column, in += 4) {
                uint8_t* pixel =
                    out + 3 * (PNG_PASS_START_COL(pass) + column * PNG_PASS_COL_OFFSET(pass));
                for (int c = 0; c < 3; ++c) pixel[c] = overWhite(in[c], in[3]);
            }
        }
    }
}

// Kept free of C++ objects with destructors: libpng leaves through longjmp.
bool decode(png_structp png, png_infop info, PngInput& input, RgbImage& image,
            std::vector<uint8_t>& rgbaRow, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return fail(IFL_ERROR_CORRUPT, "the PNG file is damaged: " + input.message);
    png_set_read_fn(png, &input, readPngBytes);
    // Sizes are judged by checkDimensions(), not by libpng's smaller default limits.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Text, profiles and the other side chunks play no part in the pixels read here, and
    // libpng would allocate whatever length one claims (1.6 GB for 119 bytes): they are skipped.
    static constexpr png_byte kIgnoredChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!checkDimensions(width, height) || !checkCompressedSize(png, info, input)) return false;
    if (!allocateRgbImage(image, width, height)) return false;

    const int colourType = png_get_color_type(png, info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                          png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!hasAlpha) {
        png_set_strip_alpha(png);
        // libpng puts each pass's pixels into the picture's own rows.
        png_set_interlace_handling(png);
    }
    png_read_update_info(png, info);

    if (!hasAlpha) {
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.row(static_cast<int32_t>(y));
        png_read_image(png, rows.data());
    } else {
        rgbaRow.resize(static_cast<std::size_t>(width) * 4);
        if (interlaced) {
            readPassesOverWhite(png, image, rgbaRow.data());
        } else {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, rgbaRow.data(), nullptr);
                compositeRow(rgbaRow.data(), image.row(static_cast<int32_t>(y)), image.width);
            }
        }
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
    std::vector<uint8_t> rgbaRow;
    std::vector<png_bytep> rows;
    bool decoded = false;
    try {
        decoded = decode(png, info, input, image, rgbaRow, rows);
    } catch (const std::bad_alloc&) {
        decoded = fail(IFL_ERROR_MEMORY, "not enough memory to read the PNG file");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) image = RgbImage{};
    return decoded;
}

}  // namespace orvantix::imagelib
