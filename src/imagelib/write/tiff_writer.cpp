/*
 * Writes RGB as a strip-based TIFF through libtiff. The destination's open file sits behind
 * libtiff's client callbacks, so failed writes and seeks are recorded by the destination.
 * writeTiff opens the client with libtiff's messages routed into a TiffMessages. writeStrips sets
 * the tags, writes each row and flushes the directory, and writeTiff then closes libtiff without
 * closing the file.
 */
#include "write/tiff_writer.h"

#include "core/error.h"
#include "read/tiff_messages.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <tiffio.h>

namespace orvantix::imagelib {
namespace {

// libtiff writes through these so the destination keeps track of failed writes.
tmsize_t readNothing(thandle_t, void*, tmsize_t) { return 0; }

// Returning -1 instead of a short count makes libtiff treat the write as failed.
tmsize_t writeToDestination(thandle_t handle, void* data, tmsize_t size) {
    auto* dest = static_cast<IflDest*>(handle);
    return writeBytes(*dest, data, static_cast<std::size_t>(size)) ? size : -1;
}

toff_t seekDestination(thandle_t handle, toff_t offset, int whence) {
    auto* dest = static_cast<IflDest*>(handle);
    // A seek flushes the buffered rows, so a full disk often shows here first.
    if (fseeko(dest->file, static_cast<off_t>(offset), whence) != 0) {
        failWrite(*dest, errno);
        return static_cast<toff_t>(-1);
    }
    // libtiff expects the new position, which ftello reports.
    return static_cast<toff_t>(ftello(dest->file));
}

// The destination owns the file, so libtiff's close leaves it open.
int closeNothing(thandle_t) { return 0; }

toff_t destinationSize(thandle_t handle) {
    auto* dest = static_cast<IflDest*>(handle);
    // stdio is flushed first so fstat counts the buffered bytes; a failed fstat reports size 0.
    std::fflush(dest->file);
    struct stat status {};
    return fstat(fileno(dest->file), &status) == 0 ? static_cast<toff_t>(status.st_size) : 0;
}

// Returning 0 tells libtiff the file cannot be mapped.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// After a failed write the destination keeps its own reason (failDestination).
bool tiffFailure(IflDest& dest, const TiffMessages& messages, const char* step) {
    std::string reason = "cannot write the TIFF " + dest.path + ": libtiff failed to " + step;
    if (!messages.firstError.empty())
        reason += " (" + messages.firstError + ")";
    return failDestination(dest, IFL_ERROR_WRITE, reason);
}

bool writeStrips(TIFF* tiff, IflDest& dest, const TiffMessages& messages, const ImageView& rgb,
                 int compression) {
    // The && chain stops at the first tag libtiff rejects. Passing 0 to TIFFDefaultStripSize lets
    // libtiff choose the rows per strip.
    const bool tagsSet =
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rgb.width)) &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rgb.height)) &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (!tagsSet)
        return tiffFailure(dest, messages, "set the picture's tags");
    // Some codecs change the row they are given, so each row goes through a copy.
    std::vector<uint8_t> row(static_cast<std::size_t>(rgb.width) * 3);
    for (int32_t y = 0; y < rgb.height; ++y) {
        std::copy_n(rgb.row(y), row.size(), row.begin());
        // Rows go in ascending order with sample 0, since the planar configuration is contiguous.
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) != 1)
            return tiffFailure(dest, messages, "write a row");
    }
    if (TIFFFlush(tiff) != 1)
        return tiffFailure(dest, messages, "write the directory");
    return true;
}

}  // namespace

// The compression tag is 16 bits, so values outside 1 to 65535 are refused before libtiff is asked
// whether the codec is built in.
bool isTiffCompressionWritable(int compression) {
    return compression > 0 && compression <= 0xFFFF &&
           TIFFIsCODECConfigured(static_cast<uint16_t>(compression)) != 0;
}

bool writeTiff(IflDest& dest, const ImageView& rgb, int compression) {
    TiffMessages messages;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return fail(IFL_ERROR_MEMORY, "not enough memory to start a TIFF");
    // libtiff would print its errors and warnings; its first error joins our message.
    routeTiffMessages(options, messages);
    TIFF* tiff = TIFFClientOpenExt(dest.path.c_str(), "w", &dest, readNothing,
                                   writeToDestination, seekDestination, closeNothing,
                                   destinationSize, mapNothing, unmapNothing, options);
    // Freed as soon as the open returns, whether or not it succeeded.
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return tiffFailure(dest, messages, "start the file");
    const bool written = writeStrips(tiff, dest, messages, rgb, compression);
    // libtiff is closed on both paths, and the result of writeStrips is returned unchanged.
    TIFFClose(tiff);
    return written;
}

}  // namespace orvantix::imagelib
