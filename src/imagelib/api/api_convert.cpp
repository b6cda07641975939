// Entry points for colour conversions and the packed DIB.
#include "api/guarded.h"
#include "convert/dib.h"
#include "convert/grey.h"
#include "convert/image_view.h"
#include "convert/quantizer.h"
#include "core/error.h"

#include <string>

using namespace orvantix::imagelib;

extern "C" {

// Checks both buffers, the palette and every setting before quantizing, so quantizeRgb only ever
// sees a 3-byte-per-pixel source, a 1-byte index buffer of the same width and height, and settings
// in range. guarded turns anything thrown inside into IFL_ERROR.
IFL_API int IFL_QuantizeRGBTo8Bit(const uint8_t* pixels, int32_t width, int32_t height,
                                  int rowBytes, uint8_t* indices, int indexRowBytes,
                                  int maxColours, uint8_t* palette, int dither, int quality,
                                  int reserved) {
    return guarded(IFL_ERROR, [&] {
        // Every entry point clears the last error first, so a call that succeeds leaves no message
        // from an earlier call behind.
        clearError();
        if (!checkImageArguments(pixels, width, height, rowBytes, 3, "pixel") ||
            !checkImageArguments(indices, width, height, indexRowBytes, 1, "index"))
            return IFL_ERROR;
        if (palette == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no palette buffer was given");
            return IFL_ERROR;
        }
        // Each setting has a closed range: for example 300 colours, dither 2 or quality 0 are
        // refused, and reserved must be exactly 0.
        if (maxColours < 2 || maxColours > 256 || (dither != 0 && dither != 1) || quality < 1 ||
            quality > 100 || reserved != 0) {
            fail(IFL_ERROR_ARGUMENT, "bad quantiser settings: " + std::to_string(maxColours) +
                                         " colours (2..256), dither " + std::to_string(dither) +
                                         " (0/1), quality " + std::to_string(quality) +
                                         " (1..100), reserved " + std::to_string(reserved));
            return IFL_ERROR;
        }
        const int colours = quantizeRgb({pixels, width, height, rowBytes, 3},
                                        {indices, width, height, indexRowBytes, 1}, palette,
                                        {maxColours, dither == 1, quality});
        // A negative count from the quantizer becomes IFL_ERROR; otherwise the caller gets the
        // count quantizeRgb returned.
        return colours < 0 ? IFL_ERROR : colours;
    });
}

IFL_API int IFL_ImageToGrayScale8Bit(const uint8_t* pixels, int32_t width, int32_t height,
                                     int bytesPerPixel, int rowBytes, uint8_t* grey,
                                     int greyRowBytes, int reserved) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // bytesPerPixel is checked first because the pixel buffer check below sizes its rows with
        // it.
        if (bytesPerPixel < 1 || bytesPerPixel > 4 || reserved != 0) {
            fail(IFL_ERROR_ARGUMENT, "bytes per pixel must be 1 to 4 and reserved 0");
            return IFL_ERROR;
        }
        if (!checkImageArguments(pixels, width, height, rowBytes, bytesPerPixel, "pixel") ||
            !checkImageArguments(grey, width, height, greyRowBytes, 1, "grey"))
            return IFL_ERROR;
        toGrey({pixels, width, height, rowBytes, bytesPerPixel}, {grey, width, height, greyRowBytes, 1});
        return 0;
    });
}

IFL_API int IFL_GrayscaleTo1Bit(const uint8_t* grey, int32_t width, int32_t height,
                                int greyRowBytes, uint8_t* bits, int bitsRowBytes, int dither,
                                int thresholdLevel, int reserved) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // Only plain thresholding is offered: dither must be 0, and the level must fit in a grey
        // byte.
        if (dither != 0 || reserved != 0 || thresholdLevel < 0 || thresholdLevel > 255) {
            fail(IFL_ERROR_ARGUMENT, "the threshold must be 0 to 255, dither and reserved 0");
            return IFL_ERROR;
        }
        // The bit buffer is checked as one byte per pixel, with the grey image's width and height.
        if (!checkImageArguments(grey, width, height, greyRowBytes, 1, "grey") ||
            !checkImageArguments(bits, width, height, bitsRowBytes, 1, "bit"))
            return IFL_ERROR;
        threshold({grey, width, height, greyRowBytes, 1}, {bits, width, height, bitsRowBytes, 1},
                  thresholdLevel);
        return 0;
    });
}

IFL_API int IFL_VerticalFlipImage(uint8_t* pixels, int rowBytes, int32_t height) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // The flip moves whole rows, so it needs no width: rowBytes covers each row and height
        // counts them.
        if (pixels == nullptr || rowBytes <= 0 || height <= 0) {
            fail(IFL_ERROR_ARGUMENT, "a flip needs pixels, positive row bytes and a positive height");
            return IFL_ERROR;
        }
        flipRows(pixels, rowBytes, height);
        return 0;
    });
}

IFL_API uint8_t* IFL_RGBToDIB(const uint8_t* pixels, int32_t width, int32_t height,
                              int rowBytes, size_t* size, int reserved) {
    // size is cleared before anything can fail, so a caller that reads it after a null return, an
    // exception included, sees 0.
    if (size != nullptr)
        *size = 0;
    return guarded(static_cast<uint8_t*>(nullptr), [&]() -> uint8_t* {
        clearError();
        if (reserved != 0) {
            fail(IFL_ERROR_ARGUMENT, "reserved must be 0");
            return nullptr;
        }
        if (!checkImageArguments(pixels, width, height, rowBytes, 3, "pixel"))
            return nullptr;
        // The size pointer is passed on for makePackedDib to set along with the buffer it returns.
        return makePackedDib({pixels, width, height, rowBytes, 3}, size);
    });
}

}  // extern "C"
