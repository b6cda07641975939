// Entry points for resize, crop and quarter turns.
#include "api/guarded.h"
#include "convert/image_view.h"
#include "core/error.h"
#include "transform/crop.h"
#include "transform/quarter_turn.h"
#include "transform/resample.h"

#include <string>

using namespace orvantix::imagelib;

extern "C" {

// Resizes 3-byte pixels only; IFL_RESIZE_FAST chooses the fast filter and IFL_RESIZE_BETTER
// Lanczos3. Both buffers are checked against their own width, height and row bytes before resample
// runs.
IFL_API int IFL_ResizeImage(const uint8_t* source, int32_t width, int32_t height, int rowBytes,
                            uint8_t* destination, int32_t newWidth, int32_t newHeight,
                            int newRowBytes, int bytesPerPixel, int method, int reserved) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (bytesPerPixel != 3 || reserved != 0) {
            fail(IFL_ERROR_ARGUMENT, "resize takes 3 bytes per pixel and reserved 0");
            return IFL_ERROR;
        }
        if (method != IFL_RESIZE_BETTER && method != IFL_RESIZE_FAST) {
            fail(IFL_ERROR_ARGUMENT, "unknown resize method " + std::to_string(method) +
                                         " (17 better quality, 18 fast)");
            return IFL_ERROR;
        }
        if (!checkImageArguments(source, width, height, rowBytes, 3, "source") ||
            !checkImageArguments(destination, newWidth, newHeight, newRowBytes, 3, "destination"))
            return IFL_ERROR;
        const bool resized = resample(
            {source, width, height, rowBytes, 3}, {destination, newWidth, newHeight, newRowBytes, 3},
            method == IFL_RESIZE_FAST ? ResampleFilter::Fast : ResampleFilter::Lanczos3);
        // resample can still refuse after all checks pass, which becomes IFL_ERROR.
        return resized ? 0 : IFL_ERROR;
    });
}

IFL_API int IFL_CropImage(const uint8_t* source, int32_t width, int32_t height, int rowBytes,
                          uint8_t* destination, int newRowBytes, const IflRect* rect,
                          int bytesPerPixel) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        // Any pixel size from 1 to 4 bytes can be cropped, unlike resize, which takes only 3.
        if (bytesPerPixel < 1 || bytesPerPixel > 4) {
            fail(IFL_ERROR_ARGUMENT, "bytes per pixel must be 1 to 4");
            return IFL_ERROR;
        }
        if (rect == nullptr) {
            fail(IFL_ERROR_ARGUMENT, "no crop rectangle was given");
            return IFL_ERROR;
        }
        // checkCropRect runs before the destination is checked, since the destination's size is
        // the rectangle's: a rectangle of 10, 20, 110, 70 needs a 100 by 50 destination.
        if (!checkImageArguments(source, width, height, rowBytes, bytesPerPixel, "source") ||
            !checkCropRect(*rect, width, height) ||
            !checkImageArguments(destination, rect->right - rect->left, rect->bottom - rect->top,
                                 newRowBytes, bytesPerPixel, "destination"))
            return IFL_ERROR;
        crop({source, width, height, rowBytes, bytesPerPixel},
             {destination, rect->right - rect->left, rect->bottom - rect->top, newRowBytes,
              bytesPerPixel},
             *rect);
        return 0;
    });
}

// Turns the picture a quarter in place; turn 0 is clockwise and 2 counter-clockwise, and flags
// must be exactly 9.
IFL_API int IFL_QuickRotateImageInPlace(uint8_t* pixels, int32_t width, int32_t height, int turn,
                                        int bytesPerPixel, int flags) {
    return guarded(IFL_ERROR, [&] {
        clearError();
        if (turn != IFL_TURN_CLOCKWISE && turn != IFL_TURN_COUNTERCLOCKWISE) {
            fail(IFL_ERROR_ARGUMENT, "unknown turn " + std::to_string(turn) +
                                         " (0 clockwise, 2 counter-clockwise)");
            return IFL_ERROR;
        }
        if (bytesPerPixel < 1 || bytesPerPixel > 4 || flags != 9) {
            fail(IFL_ERROR_ARGUMENT, "bytes per pixel must be 1 to 4 and flags 9");
            return IFL_ERROR;
        }
        // Rows are taken as packed, width * bytesPerPixel with no padding, computed in 64 bits so
        // a large width cannot overflow an int before the check: 40000 pixels at 4 bytes gives
        // 160000.
        if (!checkImageArguments(pixels, width, height, int64_t{width} * bytesPerPixel, bytesPerPixel,
                                 "pixel"))
            return IFL_ERROR;
        // A refusal from quarterTurn becomes IFL_ERROR.
        return quarterTurn(pixels, width, height, bytesPerPixel, turn == IFL_TURN_CLOCKWISE)
                   ? 0
                   : IFL_ERROR;
    });
}

}  // extern "C"
