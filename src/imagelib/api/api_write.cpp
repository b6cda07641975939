// Entry points for writing: argument checks, then the writers of write/.
#include "api/guarded.h"
#include "convert/image_view.h"
#include "core/error.h"
#include "write/bmp_writer.h"
#include "write/destination.h"
#include "write/gif_writer.h"
#include "write/jpeg_writer.h"
#include "write/metafile_writer.h"
#include "write/netpbm_writer.h"
#include "write/pcx_writer.h"
#include "write/png_writer.h"
#include "write/psd_writer.h"
#include "write/tga_writer.h"
#include "write/tiff_writer.h"
#include "write/wbmp_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvantix::imagelib {
namespace {

// Maps a writer's outcome to the C convention: 0, or IFL_ERROR.
int result(bool written) { return written ? 0 : IFL_ERROR; }

// A writer that fails leaves an incomplete file: the destination remembers why, so that
// IFL_CloseDest reports it too and never calls the file complete. One that succeeds leaves
// its type, which IFL_WriteMetadata trusts over the bytes.
int finish(IflDest* dest, int type, bool written) {
    // A write can only succeed past checkDestination, so dest is non-null here; on failure only
    // the first reason is recorded, and a destination already broken keeps its earlier one.
    if (written) {
        dest->writtenType = type;
    } else if (dest != nullptr && !dest->broken) {
        dest->broken = true;
        dest->failureCode = lastErrorCode();
        dest->failure = lastErrorMessage();
    }
    return result(written);
}

// The whole of a writer entry point for a file of `type` (IflFileType): `write()` checks the
// arguments and writes; whatever stops it, an exception included, spoils the destination.
template <class Write>
int writerCall(IflDest* dest, int type, Write&& write) {
    // The inner guarded turns anything thrown by the checks or the writer into false, so finish
    // still runs and spoils the destination; the outer one covers finish itself.
    return guarded(IFL_ERROR, [&] { return finish(dest, type, guarded(false, write)); });
}

bool checkDestination(const IflDest* dest) {
    // Every writer passes through here before writing, so a null or broken destination is refused
    // without being touched.
    if (dest == nullptr)
        return fail(IFL_ERROR_ARGUMENT, "no destination was given");
    // A file that already lost a write cannot be completed; say why once more.
    if (dest->broken)
        return fail(dest->failureCode, dest->failure);
    return true;
}

// Each check returns false through fail, which sets the error, so the checks chain with && and
// stop at the first bad argument.
bool checkZero(int value, const char* name) {
    if (value != 0)
        return fail(IFL_ERROR_ARGUMENT, std::string(name) + " must be 0, not " +
                                            std::to_string(value));
    return true;
}

// For example TIFF with 32 gives "TIFF is written from 24-bit pixels, not 32-bit".
bool checkBitsPerPixel(int bitsPerPixel, int expected, const char* type) {
    if (bitsPerPixel != expected)
        return fail(IFL_ERROR_ARGUMENT, std::string(type) + " is written from " +
                                            std::to_string(expected) + "-bit pixels, not " +
                                            std::to_string(bitsPerPixel) + "-bit");
    return true;
}

bool checkRgb(const IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height, int64_t rowBytes) {
    // The destination is checked before the pixels, so a broken destination's own reason is what
    // the caller sees.
    return checkDestination(dest) && checkImageArguments(pixels, width, height, rowBytes, 3, "pixel");
}

// The PNM variant IFL_WritePNM writes from `bitsPerPixel` (1, 8 or 24; others fail first).
int netpbmFileType(int bitsPerPixel) {
    // Any other value maps to PBM, but such a call fails its checks, so finish never stores that
    // type.
    return bitsPerPixel == 24 ? IFL_TYPE_PPM : bitsPerPixel == 8 ? IFL_TYPE_PGM : IFL_TYPE_PBM;
}

ImageView view(const uint8_t* pixels, int32_t width, int32_t height, int rowBytes,
               int bytesPerPixel) {
    return {pixels, width, height, rowBytes, bytesPerPixel};
}

// The checks and the write shared by the 24-bit writers that take nothing else.
template <class Writer>
bool writeTrueColour(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                     int bitsPerPixel, int rowBytes, Writer&& writer, const char* name) {
    // The order decides which error is reported: destination and buffer first, then the pixel
    // size, and the writer runs only when all pass.
    return checkRgb(dest, pixels, width, height, rowBytes) &&
           checkBitsPerPixel(bitsPerPixel, 24, name) &&
           writer(*dest, view(pixels, width, height, rowBytes, 3));
}

}  // namespace
}  // namespace orvantix::imagelib

using namespace orvantix::imagelib;

extern "C" {

// options may be null for a plain file; otherwise it must hold 0 or IFL_DEST_IN_MEMORY, which
// builds the file in memory as IFL_WriteMetadata requires.
IFL_API IflDest* IFL_OpenFileDest(const char* path, int pathFieldLength, int* options) {
    return guarded(static_cast<IflDest*>(nullptr), [&]() -> IflDest* {
        clearError();
        if (path == nullptr || pathFieldLength <= 0) {
            fail(IFL_ERROR_ARGUMENT, "no file name was given");
            return nullptr;
        }
        if (options != nullptr && *options != 0 && *options != IFL_DEST_IN_MEMORY) {
            fail(IFL_ERROR_ARGUMENT, "unknown destination options " + std::to_string(*options));
            return nullptr;
        }
        // As in reading, the name ends at the first NUL or fills the field; a field starting with
        // NUL is refused.
        const auto* end = static_cast<const char*>(std::memchr(path, '\0', pathFieldLength));
        const std::string name(path, end != nullptr ? end - path : pathFieldLength);
        if (name.empty()) {
            fail(IFL_ERROR_ARGUMENT, "the file name is empty");
            return nullptr;
        }
        return openDestination(name, options != nullptr && *options == IFL_DEST_IN_MEMORY);
    });
}

IFL_API int IFL_CloseDest(IflDest* dest) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // fail returns false, which result turns into IFL_ERROR.
        if (dest == nullptr)
            return result(fail(IFL_ERROR_ARGUMENT, "no destination was given"));
        return result(closeDestination(dest));
    });
}

// Writes a 24-bit BMP: no palette, both reserved fields 0, then the shared true-colour checks and
// writeBmp.
IFL_API int IFL_WriteBMP(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, const uint8_t* palette,
                         int paletteColours, int reserved1, int reserved2) {
    return writerCall(dest, IFL_TYPE_BMP, [&] {
        clearError();
        // The palette is refused before the reserved fields, since only 24-bit BMP is written.
        if (palette != nullptr || paletteColours != 0)
            return fail(IFL_ERROR_ARGUMENT, "a 24-bit BMP has no palette");
        return checkZero(reserved1, "reserved1") && checkZero(reserved2, "reserved2") &&
               writeTrueColour(dest, pixels, width, height, bitsPerPixel, rowBytes,
                               writeBmp, "BMP");
    });
}

IFL_API int IFL_WriteJPG(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, int quality, int reserved1,
                         int reserved2) {
    return writerCall(dest, IFL_TYPE_JPEG, [&] {
        clearError();
        // JPEG checks the reserved fields, the destination and pixels, then the pixel size;
        // quality is not refused when out of range but clamped, so 0 becomes 1 and 150 becomes
        // 100.
        return checkZero(reserved1, "reserved1") && checkZero(reserved2, "reserved2") &&
               checkRgb(dest, pixels, width, height, rowBytes) &&
               checkBitsPerPixel(bitsPerPixel, 24, "JPEG") &&
               writeJpeg(*dest, view(pixels, width, height, rowBytes, 3),
                         std::clamp(quality, 1, 100));
    });
}

// Writes from 1-byte palette indices; bitsPerPixel sets the palette size, and interlacing and
// transparency travel to writeGif in a GifLayout.
IFL_API int IFL_WriteGIF(IflDest* dest, const uint8_t* indices, int32_t width, int32_t height,
                         int rowBytes, int interlaced, int transparentIndex, int bitsPerPixel,
                         const uint8_t* palette, int reserved) {
    return writerCall(dest, IFL_TYPE_GIF, [&] {
        clearError();
        if (!checkZero(reserved, "reserved") || !checkDestination(dest) ||
            !checkImageArguments(indices, width, height, rowBytes, 1, "index"))
            return false;
        // The pixel size is checked before the transparent index, since it sets the palette's
        // size.
        if (bitsPerPixel < 1 || bitsPerPixel > 8)
            return fail(IFL_ERROR_ARGUMENT, "a GIF has 1 to 8 bits per pixel, not " +
                                                std::to_string(bitsPerPixel));
        if (palette == nullptr)
            return fail(IFL_ERROR_ARGUMENT, "no palette was given");
        if (interlaced != 0 && interlaced != 1)
            return fail(IFL_ERROR_ARGUMENT, "interlaced must be 0 or 1");
        // -1 is accepted besides any index in the palette of 2^bitsPerPixel entries: at 4 bits, -1
        // to 15.
        if (transparentIndex < -1 || transparentIndex >= (1 << bitsPerPixel))
            return fail(IFL_ERROR_ARGUMENT, "the transparent index " +
                                                std::to_string(transparentIndex) +
                                                " is outside the palette");
        const GifLayout layout{bitsPerPixel, palette, interlaced == 1, transparentIndex};
        return writeGif(*dest, view(indices, width, height, rowBytes, 1), layout);
    });
}

IFL_API int IFL_WritePNG(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int rowBytes, int bitDepth, const uint8_t* palette, int paletteColours,
                         int colourType, int interlaced, int reserved1, int reserved2) {
    return writerCall(dest, IFL_TYPE_PNG, [&] {
        clearError();
        // Rows stepping backwards (a negative rowBytes) are as long as forward ones.
        if (!checkZero(reserved1, "reserved1") || !checkZero(reserved2, "reserved2") ||
            !checkRgb(dest, pixels, width, height, std::abs(int64_t{rowBytes})))
            return false;
        // Only one PNG layout is written; any palette, other depth or other colour type is
        // refused.
        if (bitDepth != 8 || colourType != 2 || palette != nullptr || paletteColours != 0)
            return fail(IFL_ERROR_ARGUMENT,
                        "PNG is written as 8-bit RGB (depth 8, colour type 2, no palette)");
        if (interlaced != 0 && interlaced != 1)
            return fail(IFL_ERROR_ARGUMENT, "interlaced must be 0 or 1");
        // The view keeps the signed rowBytes; only the check used its magnitude, so -300 is
        // checked as 300.
        return writePng(*dest, view(pixels, width, height, rowBytes, 3), interlaced == 1);
    });
}

// bitsPerPixel picks the variant: 24 writes PPM from 3-byte pixels, 8 PGM and 1 PBM from one byte
// per pixel.
IFL_API int IFL_WritePNM(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, int maxValue, int reserved) {
    // The file type is chosen before any check, from bitsPerPixel alone.
    return writerCall(dest, netpbmFileType(bitsPerPixel), [&] {
        clearError();
        if (!checkZero(reserved, "reserved") || !checkDestination(dest))
            return false;
        if (maxValue != 255)
            return fail(IFL_ERROR_ARGUMENT, "PNM is written with the maximum value 255, not " +
                                                std::to_string(maxValue));
        // bytesPerPixel is worked out before bitsPerPixel is validated but used only after.
        const int bytesPerPixel = bitsPerPixel == 24 ? 3 : 1;
        if (bitsPerPixel != 24 && bitsPerPixel != 8 && bitsPerPixel != 1)
            return fail(IFL_ERROR_ARGUMENT, "PNM is written from 1, 8 or 24-bit pixels, not " +
                                                std::to_string(bitsPerPixel) + "-bit");
        if (!checkImageArguments(pixels, width, height, rowBytes, bytesPerPixel, "pixel"))
            return false;
        const NetpbmType type = bitsPerPixel == 24  ? NetpbmType::Ppm
                                : bitsPerPixel == 8 ? NetpbmType::Pgm
                                                    : NetpbmType::Pbm;
        return writeNetpbm(*dest, view(pixels, width, height, rowBytes, bytesPerPixel), type);
    });
}

IFL_API int IFL_WritePCX(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t* /*workBuffer*/, int reserved1,
                         int reserved2) {
    // The work buffer is ignored; PCX, PSD and TGA take the same route through writeTrueColour.
    return writerCall(dest, IFL_TYPE_PCX, [&] {
        clearError();
        return checkZero(reserved1, "reserved1") && checkZero(reserved2, "reserved2") &&
               writeTrueColour(dest, pixels, width, height, bitsPerPixel, rowBytes,
                               writePcx, "PCX");
    });
}

IFL_API int IFL_WritePSD(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t* /*workBuffer*/, int reserved) {
    // PSD has a single reserved field; otherwise it goes the same way as PCX and TGA.
    return writerCall(dest, IFL_TYPE_PSD, [&] {
        clearError();
        return checkZero(reserved, "reserved") &&
               writeTrueColour(dest, pixels, width, height, bitsPerPixel, rowBytes,
                               writePsd, "PSD");
    });
}

IFL_API int IFL_WriteTGA(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t* /*workBuffer*/, int reserved1,
                         int reserved2) {
    return writerCall(dest, IFL_TYPE_TGA, [&] {
        clearError();
        return checkZero(reserved1, "reserved1") && checkZero(reserved2, "reserved2") &&
               writeTrueColour(dest, pixels, width, height, bitsPerPixel, rowBytes,
                               writeTga, "TGA");
    });
}

IFL_API int IFL_WriteTIFF(IflDest* dest, const uint8_t* pixels, int32_t width, int32_t height,
                          int bitsPerPixel, int rowBytes, uint8_t* /*workBuffer*/,
                          int compression, int reserved1, int reserved2) {
    // TIFF is the only 24-bit writer here that takes a compression setting.
    return writerCall(dest, IFL_TYPE_TIFF, [&] {
        clearError();
        if (!checkZero(reserved1, "reserved1") || !checkZero(reserved2, "reserved2") ||
            !checkRgb(dest, pixels, width, height, rowBytes) ||
            !checkBitsPerPixel(bitsPerPixel, 24, "TIFF"))
            return false;
        // Compression is checked after the pixels, by isTiffCompressionWritable, and passed on
        // unchanged.
        if (!isTiffCompressionWritable(compression))
            return fail(IFL_ERROR_ARGUMENT, "unknown TIFF compression " +
                                                std::to_string(compression));
        return writeTiff(*dest, view(pixels, width, height, rowBytes, 3), compression);
    });
}

IFL_API int IFL_WriteWBMP(IflDest* dest, const uint8_t* grey, int32_t width, int32_t height,
                          int rowBytes, int reserved) {
    return writerCall(dest, IFL_TYPE_WBMP, [&] {
        clearError();
        // WBMP is written from one grey byte per pixel, with a fixed level handed to writeWbmp.
        return checkZero(reserved, "reserved") && checkDestination(dest) &&
               checkImageArguments(grey, width, height, rowBytes, 1, "grey") &&
               writeWbmp(*dest, view(grey, width, height, rowBytes, 1), 127);
    });
}

IFL_API int IFL_WriteRGBToMetafile(IflDest* dest, const uint8_t* pixels, int32_t width,
                                   int32_t height, int rowBytes, int enhanced, int reserved) {
    // The type is chosen before enhanced is checked: 1 gives EMF and any other value WMF, but a
    // value other than 0 or 1 then fails, so that type is never stored.
    return writerCall(dest, enhanced == 1 ? IFL_TYPE_EMF : IFL_TYPE_WMF, [&] {
        clearError();
        if (!checkZero(reserved, "reserved") || !checkRgb(dest, pixels, width, height, rowBytes))
            return false;
        if (enhanced != 0 && enhanced != 1)
            return fail(IFL_ERROR_ARGUMENT, "the metafile kind must be 1 (EMF) or 0 (WMF)");
        return writeMetafile(*dest, view(pixels, width, height, rowBytes, 3), enhanced == 1);
    });
}

}  // extern "C"
