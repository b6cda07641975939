/*
 * Decodes uncompressed and bit-field DIBs into an upright RGB image. readLayout parses the header
 * into a DibLayout, checkLayout refuses what decodeRow has no path for, and decode turns each
 * stored row into three bytes per pixel. Colour-table lookups go through a ByteView over the
 * header bytes, and the row data is checked to hold height whole rows before any row is read.
 * decodeDib and decodePackedDib differ only in where the rows come from. The EMF reader uses
 * dibDeclaredHeight to decide whether a source rectangle counts from the bottom row.
 */
#include "read/dib.h"

#include "core/error.h"
#include "read/byte_view.h"

#include <bit>
#include <limits>
#include <string>

namespace orvantix::imagelib {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Values as stored in the header's compression field; only kRgb and the two bit-field kinds are
// decoded.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                              kAlphaBitFields = 6 };

struct DibLayout {
    int64_t width = 0;
    int64_t height = 0;  // always positive; topDown says the row order
    bool topDown = false;
    uint16_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[3] = {0, 0, 0};
    // Where the colour table starts in the header bytes, after the header and any masks that
    // follow it.
    std::size_t paletteOffset = 0;
    // 4 bytes per entry (blue, green, red, reserved), or 3 for a core header.
    std::size_t paletteEntrySize = 4;
    // 0 above 8 bits per pixel.
    std::size_t paletteEntries = 0;
    std::size_t headerBytes = 0;  // header, masks and colour table together
};

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;

    // shift drops the mask's trailing zero bits, and maximum is the largest value the mask holds:
    // 0x03E0 gives shift 5 and maximum 31.
    explicit Channel(uint32_t bits) : mask(bits) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        maximum = mask >> shift;
    }
    uint8_t of(uint32_t pixel) const {
        // A zero mask makes a channel that is always 0.
        if (maximum == 0) return 0;
        const uint64_t value = (pixel & mask) >> shift;
        // Rounds to the nearest of 256 steps: with maximum 31, value 16 gives (4080 + 15) / 31 =
        // 132, and 31 gives 255.
        return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }
};

// Reads past the end of `info` come back as 0, and the single overrun check after all reads
// catches them.
bool readLayout(const ByteView& info, DibLayout& layout) {
    const uint32_t headerSize = info.u32le(0);
    // A core header has 16-bit unsigned width and height and no compression field, so it is never
    // top-down and stays kRgb.
    if (headerSize == kCoreHeaderSize) {
        layout.width = info.u16le(4);
        layout.height = info.u16le(6);
        layout.bitCount = info.u16le(10);
        layout.paletteEntrySize = 3;
        layout.paletteOffset = kCoreHeaderSize;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= 1024) {
        layout.width = info.i32le(4);
        const int64_t height = info.i32le(8);
        layout.topDown = height < 0;
        // Height is kept positive: -100 gives 100 rows with topDown set.
        layout.height = height < 0 ? -height : height;
        layout.bitCount = info.u16le(14);
        layout.compression = info.u32le(16);
        layout.paletteOffset = headerSize;
        if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
            // Version 1 headers keep the masks after the header; later versions inside it.
            const std::size_t at = headerSize == kInfoHeaderSize ? kInfoHeaderSize : 40;
            for (int c = 0; c < 3; ++c) layout.masks[c] = info.u32le(at + 4 * c);
            // Only a 40-byte header has the masks after it, so only then does the colour table
            // move past them: 12 bytes for three masks, 16 with the alpha mask.
            if (headerSize == kInfoHeaderSize)
                layout.paletteOffset += layout.compression == kAlphaBitFields ? 16 : 12;
        }
        const uint32_t coloursUsed = info.u32le(32);
        // A colours-used count is cut to what the bit count can index: 300 at 8 bits gives 256.
        if (layout.bitCount <= 8 && coloursUsed != 0)
            layout.paletteEntries = std::min<std::size_t>(coloursUsed, std::size_t{1} << layout.bitCount);
    } else {
        return fail(IFL_ERROR_CORRUPT, "the embedded bitmap has an unknown header");
    }
    // A count of 0 means the full table, 2 to the power of the bit count: 16 entries at 4 bits.
    if (layout.bitCount <= 8 && layout.paletteEntries == 0)
        layout.paletteEntries = std::size_t{1} << layout.bitCount;
    if (layout.bitCount > 8) layout.paletteEntries = 0;
    // Example: a 40-byte header at 8 bits with 256 entries spans 40 + 256 * 4 = 1064 bytes.
    layout.headerBytes = layout.paletteOffset + layout.paletteEntries * layout.paletteEntrySize;
    if (info.overrun()) return fail(IFL_ERROR_CORRUPT, "the embedded bitmap is truncated");
    return true;
}

// Bit fields are taken only with 16 or 32 bits. A layout that passes ends with checkDimensions on
// its width and height.
bool checkLayout(const DibLayout& layout) {
    switch (layout.compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields:
        break;
    case kRle8:
    case kRle4:
        return fail(IFL_ERROR_UNSUPPORTED, "run-length compressed bitmaps in metafiles cannot be read");
    // Every value other than the five handled above, including 4 and 5, lands here.
    default:
        return fail(IFL_ERROR_UNSUPPORTED, "JPEG or PNG bitmaps in metafiles cannot be read");
    }
    const uint16_t bits = layout.bitCount;
    const bool plain = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!plain || (layout.compression != kRgb && bits != 16 && bits != 32))
        return fail(IFL_ERROR_UNSUPPORTED, "bitmaps of " + std::to_string(bits) +
                                               " bits per pixel in metafiles cannot be read");
    return checkDimensions(layout.width, layout.height);
}

// Writes width RGB triples from one stored row; `palette` is the view over the header, so
// colour-table reads stay inside it.
void decodeRow(const DibLayout& layout, const ByteView& palette, const uint8_t* in, uint8_t* out,
               const Channel (&channels)[3]) {
    const int64_t width = layout.width;
    const int bits = layout.bitCount;
    for (int64_t x = 0; x < width; ++x, out += 3) {
        if (bits <= 8) {
            const std::size_t bitOffset = static_cast<std::size_t>(x) * bits;
            // Pixels are packed from the high bits down. At 4 bits, x = 3 is bit offset 12, so
            // byte 1 shifted by 8 - 4 - 4 = 0: its low nibble.
            const unsigned index = (in[bitOffset / 8] >> (8 - bits - bitOffset % 8)) & ((1u << bits) - 1);
            // An index past the table gives black instead of a read beyond the table.
            if (index >= layout.paletteEntries) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            // Entries are stored blue, green, red, so they are copied in reverse into RGB.
            const std::size_t entry = layout.paletteOffset + index * layout.paletteEntrySize;
            out[0] = palette.u8(entry + 2);
            out[1] = palette.u8(entry + 1);
            out[2] = palette.u8(entry);
        } else if (bits == 24) {
            // 24-bit pixels are also stored blue, green, red.
            out[0] = in[3 * x + 2];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x];
        } else {
            // 16- and 32-bit pixels are little-endian words split by the three channel masks.
            const uint32_t pixel = bits == 16 ? uint32_t{in[2 * x]} | uint32_t{in[2 * x + 1]} << 8
                                              : uint32_t{in[4 * x]} | uint32_t{in[4 * x + 1]} << 8 |
                                                    uint32_t{in[4 * x + 2]} << 16 |
                                                    uint32_t{in[4 * x + 3]} << 24;
            for (int c = 0; c < 3; ++c) out[c] = channels[c].of(pixel);
        }
    }
}

bool decode(const DibLayout& layout, const ByteView& info, std::span<const uint8_t> bits,
            RgbImage& image) {
    if (!checkLayout(layout)) return false;
    // Each row is padded to a multiple of 4 bytes: 3 pixels at 24 bits take (72 + 31) / 32 * 4 =
    // 12 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    // Dividing the byte count by the row size avoids forming rowBytes * height.
    if (bits.size() / rowBytes < static_cast<std::size_t>(layout.height))
        return fail(IFL_ERROR_CORRUPT, "the embedded bitmap is truncated");
    uint32_t masks[3] = {layout.masks[0], layout.masks[1], layout.masks[2]};
    // Plain 16 bits is 5 bits each of red, green and blue; plain 32 bits is 8 each, with the top
    // byte unused. At 8 bits or fewer and at 24 bits, the channels go unused.
    if (layout.compression == kRgb && layout.bitCount == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (layout.compression == kRgb && layout.bitCount == 32) {
        masks[0] = 0xFF0000; masks[1] = 0x00FF00; masks[2] = 0x0000FF;
    }
    const Channel channels[3] = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2])};
    if (!allocateRgbImage(image, layout.width, layout.height)) return false;
    for (int32_t y = 0; y < image.height; ++y) {
        // Bottom-up bitmaps store the last picture row first, so output row 0 comes from stored
        // row height - 1.
        const int32_t stored = layout.topDown ? y : image.height - 1 - y;
        decodeRow(layout, info, bits.data() + rowBytes * static_cast<std::size_t>(stored),
                  image.row(y), channels);
    }
    return true;
}

}  // namespace

// The colour table is read from `info` and the rows from `bits`. The table's whole extent is
// checked here before decodeRow reads it.
bool decodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits, RgbImage& image) {
    const ByteView view(info);
    DibLayout layout;
    if (!readLayout(view, layout)) return false;
    if (!view.has(0, layout.headerBytes))
        return fail(IFL_ERROR_CORRUPT, "the embedded bitmap's colour table is truncated");
    return decode(layout, view, bits, image);
}

bool decodePackedDib(std::span<const uint8_t> packed, RgbImage& image) {
    const ByteView view(packed);
    DibLayout layout;
    if (!readLayout(view, layout)) return false;
    if (!view.has(0, layout.headerBytes))
        return fail(IFL_ERROR_CORRUPT, "the embedded bitmap's colour table is truncated");
    // The rows start right after the header, masks and colour table, at headerBytes.
    return decode(layout, view, packed.subspan(layout.headerBytes), image);
}

// Reads only the height field, without readLayout's checks. A core header's unsigned height is
// never negative; a header size under 40 other than 12 gives 0, as does an `info` too short to
// hold the field.
int32_t dibDeclaredHeight(std::span<const uint8_t> info) {
    const ByteView view(info);
    const uint32_t headerSize = view.u32le(0);
    if (headerSize == kCoreHeaderSize) return view.u16le(6);
    return headerSize >= kInfoHeaderSize ? view.i32le(8) : 0;
}

}  // namespace orvantix::imagelib
