// JPEG through libjpeg-turbo, decoding straight into the picture's rows with the library's
// default settings (the same work djpeg does), then turning the picture upright by its Exif
// orientation. From a file the compressed data is read a block at a time as the decoder asks
// for it, as djpeg does, rather than copied whole into memory first.
#include "core/error.h"
#include "read/file_source.h"
#include "read/format_readers.h"
#include "read/orientation.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace orvantix::imagelib {
namespace {

// Every scan makes the decoder pass over all of the picture's coefficients again, so a small
// file of many tiny scans keeps it busy for minutes (10000 scans in 400 KB: 95 s). Encoders
// write a dozen or so (a few dozen when they search for the smallest file); past this many the
// file is refused, as TurboJPEG's scan limit does. At 500 a flat 4-megapixel picture still took
// 5.8 s; at 100 it takes about a second.
constexpr int kMaxScans = 100;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly;    // the data ran out before the last row was decoded
    bool tooManyScans;  // the decoder reached scan kMaxScans + 1
    jpeg_progress_mgr progress;  // counts the scans (onJpegProgress)
};

// Called by libjpeg as it consumes input (every row of MCUs), so the count is checked as soon
// as a scan past the limit starts.
void onJpegProgress(j_common_ptr info) {
    if (!info->is_decompressor ||
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->tooManyScans = true;
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings stay off stderr; running out of data before the last row is remembered, since
// libjpeg would otherwise fill the rest of the picture with grey and call it a success.
void onJpegMessage(j_common_ptr info, int level) {
    if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF || !info->is_decompressor) return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->output_height == 0 || decompress->output_scanline < decompress->output_height)
        reinterpret_cast<JpegErrors*>(info->err)->endedEarly = true;
}

void silence(j_common_ptr) {}

// Adobe applications store CMYK inverted (255 = no ink); others store ink amounts.
void cmykRowToRgb(const uint8_t* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = static_cast<uint8_t>((ink * k + 127u) / 255u);
        }
    }
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation({marker->data, marker->data_length});
            if (orientation != 1) return orientation;
        }
    return 1;
}

// Large enough that the decoder asks for more only every few hundred rows of an ordinary
// photograph, small enough to stay in the processor's cache.
constexpr std::size_t kInputBlockBytes = 64 * 1024;

// A libjpeg data source over the file of an IflSource (`manager` first, as libjpeg hands back a
// pointer to it). At the end of the file it warns and ends the data with an EOI marker, as
// libjpeg's own sources do, so a truncated file is told apart the same way.
struct FileInput {
    jpeg_source_mgr manager;
    IflSource* source;
    int64_t next;     // the next byte to read, counted from the source's position
    bool readFailed;  // the file could not be read (the reason is recorded)
    JOCTET block[kInputBlockBytes];
};

void startFileInput(j_decompress_ptr) {}
void finishFileInput(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr info) {
    auto* input = reinterpret_cast<FileInput*>(info->src);
    const int64_t left = std::max<int64_t>(0, sourceRemaining(*input->source) - input->next);
    std::size_t count = static_cast<std::size_t>(std::min<int64_t>(left, kInputBlockBytes));
    if (count > 0 && !readSourceRange(*input->source, input->next, input->block, count)) {
        input->readFailed = true;
        ERREXIT(info, JERR_FILE_READ);
    }
    input->next += static_cast<int64_t>(count);
    if (count == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        input->block[0] = 0xFF;
        input->block[1] = JPEG_EOI;
        count = 2;
    }
    input->manager.next_input_byte = input->block;
    input->manager.bytes_in_buffer = count;
    return TRUE;
}

// Skipped segments (those not saved) are passed over in the file, not read.
void skipInFile(j_decompress_ptr info, long bytes) {
    auto* input = reinterpret_cast<FileInput*>(info->src);
    if (bytes <= 0) return;
    const auto skipped = static_cast<std::size_t>(bytes);
    if (skipped <= input->manager.bytes_in_buffer) {
        input->manager.next_input_byte += skipped;
        input->manager.bytes_in_buffer -= skipped;
        return;
    }
    input->next += static_cast<int64_t>(skipped - input->manager.bytes_in_buffer);
    input->manager.bytes_in_buffer = 0;
}

void attachFileInput(FileInput& input, IflSource& source) {
    input.manager.init_source = startFileInput;
    input.manager.fill_input_buffer = fillFromFile;
    input.manager.skip_input_data = skipInFile;
    input.manager.resync_to_restart = jpeg_resync_to_restart;
    input.manager.term_source = finishFileInput;
    input.manager.next_input_byte = nullptr;
    input.manager.bytes_in_buffer = 0;
    input.source = &source;
    input.next = 0;
    input.readFailed = false;
}

// Where the compressed data comes from: the whole file in memory, or a file read as decoded.
struct CompressedData {
    std::span<const uint8_t> content;
    FileInput* file;
};

// Kept free of C++ objects with destructors: libjpeg leaves through longjmp.
bool decode(jpeg_decompress_struct& info, JpegErrors& errors, const CompressedData& data,
            RgbImage& image, std::vector<uint8_t>& cmykRow, int& orientation) {
    if (setjmp(errors.jump) != 0) {
        if (data.file != nullptr && data.file->readFailed) return false;
        if (info.err->msg_code == JERR_OUT_OF_MEMORY)
            return fail(IFL_ERROR_MEMORY, "not enough memory to read the JPEG file");
        if (errors.tooManyScans)
            return fail(IFL_ERROR_UNSUPPORTED,
                        "the JPEG file has more than " + std::to_string(kMaxScans) + " scans");
        return fail(IFL_ERROR_CORRUPT, std::string("the JPEG file is damaged: ") + errors.message);
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;  // after creating: creating clears it
    if (data.file != nullptr)
        info.src = &data.file->manager;
    else
        jpeg_mem_src(&info, data.content.data(), static_cast<unsigned long>(data.content.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (!allocateRgbImage(image, info.output_width, info.output_height)) return false;
    orientation = orientationOf(info);
    if (cmyk) cmykRow.resize(static_cast<std::size_t>(info.output_width) * 4);

    jpeg_start_decompress(&info);
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height && !errors.endedEarly) {
        if (cmyk) {
            JSAMPROW row = cmykRow.data();
            const JDIMENSION y = info.output_scanline;
            if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
            cmykRowToRgb(cmykRow.data(), image.row(static_cast<int32_t>(y)), info.output_width,
                         inverted);
            continue;
        }
        JSAMPROW rows[16];
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = image.row(static_cast<int32_t>(first + i));
        if (jpeg_read_scanlines(&info, rows, count) == 0) break;
    }
    if (errors.endedEarly || info.output_scanline < info.output_height)
        return fail(IFL_ERROR_CORRUPT, "the JPEG file is truncated");
    jpeg_finish_decompress(&info);
    return true;
}

bool readCompressed(const CompressedData& data, RgbImage& image) {
    jpeg_decompress_struct info{};  // destroying it is safe even before it was created
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    errors.manager.output_message = silence;
    errors.progress.progress_monitor = onJpegProgress;
    std::vector<uint8_t> cmykRow;
    int orientation = 1;
    bool decoded = false;
    try {
        decoded = decode(info, errors, data, image, cmykRow, orientation);
    } catch (const std::bad_alloc&) {
        decoded = fail(IFL_ERROR_MEMORY, "not enough memory to read the JPEG file");
    }
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        image = RgbImage{};
        return false;
    }
    return applyOrientation(image, orientation);
}

}  // namespace

bool readJpeg(std::span<const uint8_t> content, RgbImage& image) {
    return readCompressed({content, nullptr}, image);
}

bool readJpegFromFile(IflSource& source, RgbImage& image) {
    const auto input = std::make_unique<FileInput>();
    attachFileInput(*input, source);
    return readCompressed({{}, input.get()}, image);
}

}  // namespace orvantix::imagelib
