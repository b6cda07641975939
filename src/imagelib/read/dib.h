#pragma once

#include "read/rgb_image.h"

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

/// Decodes a device-independent bitmap as metafiles embed it: `info` holds the header
/// (BITMAPCOREHEADER, BITMAPINFOHEADER or a later version), the colour masks when the header
/// leaves them out, and the colour table; `bits` holds the pixel rows. Reads 1, 4 and 8 bits
/// with a colour table, 16 and 32 bits (plain or with bit fields) and 24 bits, bottom-up or
/// top-down; RLE, JPEG and PNG compression give IFL_ERROR_UNSUPPORTED. The result is upright.
/// Never reads outside the two spans.
bool decodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits, RgbImage& image);

/// The same for a packed DIB (header, masks, colour table and rows back to back), as WMF
/// bitmap records carry it.
bool decodePackedDib(std::span<const uint8_t> packed, RgbImage& image);

/// The number of rows `info` declares, negative for a top-down bitmap (0 when unreadable).
int32_t dibDeclaredHeight(std::span<const uint8_t> info);

}  // namespace orvantix::imagelib
