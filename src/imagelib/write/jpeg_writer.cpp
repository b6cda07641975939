#include "write/jpeg_writer.h"

#include "core/error.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace orvantix::imagelib {
namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
    int systemError;  // errno as the error was raised: why a write to the file failed
};

void onJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    manager->systemError = errno;
    info->err->format_message(info, manager->message);
    std::longjmp(manager->escape, 1);
}

void ignoreJpegMessage(j_common_ptr) {}

// libjpeg reports a failed fwrite as an error of its own; errno still tells why.
bool compress(jpeg_compress_struct& info, JpegErrorManager& errors, std::FILE* file,
              const ImageView& rgb, int quality) {
    if (setjmp(errors.escape) != 0)
        return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width);
    info.image_height = static_cast<JDIMENSION>(rgb.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // As cjpeg: below quality 25 the tables need 16-bit entries rather than being clipped to
    // the baseline's 8 bits.
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    constexpr int kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (info.next_scanline < info.image_height) {
        const JDIMENSION first = info.next_scanline;
        int count = 0;
        for (; count < kRowsPerCall && first + count < info.image_height; ++count)
            // libjpeg only reads the rows; its interface predates const.
            rows[count] = const_cast<JSAMPROW>(rgb.row(static_cast<int32_t>(first + count)));
        jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

bool writeJpeg(IflDest& dest, const ImageView& rgb, int quality) {
    if (rgb.width > JPEG_MAX_DIMENSION || rgb.height > JPEG_MAX_DIMENSION)
        return fail(IFL_ERROR_UNSUPPORTED, "a JPEG holds at most " +
                                               std::to_string(JPEG_MAX_DIMENSION) +
                                               " pixels a side");
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = ignoreJpegMessage;
    const bool written = compress(info, errors, dest.file, rgb, quality);
    jpeg_destroy_compress(&info);
    if (written)
        return true;
    // libjpeg's stdio destination reports a failed fwrite or fflush as an error of its own,
    // with a guess at the cause; errno knows it.
    if (errors.base.msg_code == JERR_FILE_WRITE)
        return failWrite(dest, errors.systemError);
    if (errors.base.msg_code == JERR_OUT_OF_MEMORY)
        return failDestination(dest, IFL_ERROR_MEMORY,
                               "not enough memory to write the JPEG " + dest.path);
    return failDestination(dest, IFL_ERROR_WRITE,
                           "cannot write the JPEG " + dest.path + ": " + errors.message);
}

}  // namespace orvantix::imagelib
