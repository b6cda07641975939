// WMF: a metafile that is one bitmap record filling its frame (what bitmap-to-metafile
// writers produce) is decoded here, pixel for pixel; any other drawing goes to MagickCore,
// which renders it through libwmf. Every record is checked here first, so a broken file is
// refused before libwmf sees it, and a drawing that would keep the renderer busy for long
// (wmf_drawing_work.h) is refused too.
#include "core/error.h"
#include "read/byte_view.h"
#include "read/dib.h"
#include "read/quiet_stderr.h"
#include "read/format_readers.h"
#include "read/stretch_blit.h"
#include "read/wmf_bitmap_frame.h"
#include "read/wmf_drawing_work.h"

#include <cstdlib>
#include <optional>

namespace orvantix::imagelib {
namespace {

// Placeable files begin with this key; kPlaceableSize bytes of placeable header then precede the
// kHeaderSize-byte standard header.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// Colour usage meaning the DIB's colour table holds indices into the metafile's logical palette
// instead of colours.
constexpr uint16_t kPaletteIndices = 1;  // DIB_PAL_COLORS

enum Function : uint16_t {
    kEof = 0x0000, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kStretchDib = 0x0F43,
    kDibStretchBlt = 0x0B41, kDibBitBlt = 0x0940, kSetDibToDevice = 0x0D33,
};

// Records that set state without drawing anything.
bool drawsNothing(uint16_t function) {
    // Any function neither listed here nor handled by the record loop counts as drawing.
    switch (function) {
    case 0x001E: case 0x0035: case 0x00F7: case 0x0102: case 0x0103: case 0x0104: case 0x0105:
    case 0x0106: case 0x0107: case 0x0108: case 0x0127: case 0x012D: case 0x012E: case 0x01F0:
    case 0x0149: case 0x0201: case 0x0209: case 0x020A: case 0x020D: case 0x020E: case 0x0231:
    case 0x0234: case 0x02FA: case 0x02FB: case 0x02FC: case 0x0626:
        return true;
    default:
        return false;
    }
}

// The one bitmap record of the metafile: where it draws and which part of its DIB.
struct BitmapRecord {
    PixelRect destination;  // logical units
    PixelRect source;       // DIB pixels
    // Set for the records whose source y counts from the DIB's bottom row.
    bool sourceFromBottom = false;
    // Stays 0 for the two blit records, which have no colour usage word.
    uint16_t colourUsage = 0;
    // Empty when the record is no longer than its fixed parameters.
    std::span<const uint8_t> dib;
};

std::optional<BitmapRecord> bitmapRecordOf(uint16_t function, const ByteView& p, std::size_t words) {
    // Parameters are stored last argument first.
    BitmapRecord b;
    switch (function) {
    case kStretchDib:
        b.colourUsage = p.u16le(4);
        b.source = {p.i16le(12), p.i16le(10), p.i16le(8), p.i16le(6)};
        b.destination = {p.i16le(20), p.i16le(18), p.i16le(16), p.i16le(14)};
        b.sourceFromBottom = true;
        b.dib = p.bytes().subspan(std::min<std::size_t>(22, p.size()));
        return b;
    case kDibStretchBlt:
        // A blit without a bitmap has only its fixed words. 0x0B41 >> 8 is 11, so a 14-word record
        // falls to the loop's drawing branch.
        if (words == (function >> 8) + 3u) return std::nullopt;  // no bitmap: a pattern fill
        b.source = {p.i16le(10), p.i16le(8), p.i16le(6), p.i16le(4)};
        b.destination = {p.i16le(18), p.i16le(16), p.i16le(14), p.i16le(12)};
        b.dib = p.bytes().subspan(std::min<std::size_t>(20, p.size()));
        return b;
    case kDibBitBlt:
        if (words == (function >> 8) + 3u) return std::nullopt;
        // BitBlt has no source size; the destination's width and height serve for both.
        b.source = {p.i16le(6), p.i16le(4), p.i16le(10), p.i16le(8)};
        b.destination = {p.i16le(14), p.i16le(12), p.i16le(10), p.i16le(8)};
        b.dib = p.bytes().subspan(std::min<std::size_t>(16, p.size()));
        return b;
    case kSetDibToDevice:
        // The two words after colour usage, before the source rectangle, are not read.
        b.colourUsage = p.u16le(0);
        b.source = {p.i16le(8), p.i16le(6), p.i16le(12), p.i16le(10)};
        b.destination = {p.i16le(16), p.i16le(14), p.i16le(12), p.i16le(10)};
        b.sourceFromBottom = true;
        b.dib = p.bytes().subspan(std::min<std::size_t>(18, p.size()));
        return b;
    default:
        return std::nullopt;
    }
}

// One unit of slack either way: 99 or 101 match 100.
bool nearlyEqual(int64_t a, int64_t b) { return std::llabs(a - b) <= 1; }

// True when `record` covers the frame: same origin, same size give or take one unit.
bool fillsFrame(const PixelRect& d, const PixelRect& frame) {
    // A mirrored destination (negative width or height) never fills the frame.
    return d.width > 0 && d.height > 0 && d.x == frame.x && d.y == frame.y &&
           nearlyEqual(d.width, frame.width) && nearlyEqual(d.height, frame.height);
}

}  // namespace

WmfBitmapFrame decodeWmfBitmapFrame(std::span<const uint8_t> content, RgbImage& image) {
    using Outcome = WmfBitmapFrame;
    const ByteView file(content);
    std::size_t offset = 0;
    std::optional<PixelRect> frame;
    std::optional<PixelRect> placeableFrame;
    uint16_t unitsPerInch = 0;
    // The placeable frame is kept apart for weighing because a later SetWindowExt replaces only
    // `frame`.
    if (file.u32le(0) == kPlaceableKey) {
        const int16_t left = file.i16le(6);
        const int16_t top = file.i16le(8);
        frame = placeableFrame = PixelRect{left, top, file.i16le(10) - left, file.i16le(12) - top};
        unitsPerInch = file.u16le(14);
        offset = kPlaceableSize;
    }
    const uint16_t headerWords = file.u16le(offset + 2);
    const uint32_t largestRecordWords = file.u32le(offset + 12);
    offset += std::size_t{headerWords} * 2;
    // Only a nine-word header is accepted, and it must lie wholly inside the file.
    if (headerWords * 2u != kHeaderSize || !file.has(0, offset)) {
        fail(IFL_ERROR_CORRUPT, "the WMF file's header is damaged");
        return Outcome::failed;
    }
    std::optional<BitmapRecord> bitmap;
    int bitmaps = 0;
    bool drawsOtherThings = false;
    WmfDrawingWork work;
    bool ended = false;
    int64_t windowX = 0, windowY = 0;
    // Only an end record stops the loop. A file without one runs past its end and is refused as
    // truncated.
    while (!ended) {
        const uint32_t words = file.u32le(offset);
        const uint16_t function = file.u16le(offset + 4);
        // Three words hold just the size and function. No record may exceed the header's largest
        // size or run past the file.
        if (words < 3 || words > largestRecordWords || !file.has(offset, std::size_t{words} * 2)) {
            fail(IFL_ERROR_CORRUPT, "the WMF file is truncated or has a damaged record");
            return Outcome::failed;
        }
        const ByteView parameters(content.subspan(offset + 6, std::size_t{words} * 2 - 6));
        if (function == kEof) {
            ended = true;
        } else if (function == kSetWindowOrg) {
            // Stored last argument first: y, then x.
            windowY = parameters.i16le(0);
            windowX = parameters.i16le(2);
        } else if (function == kSetWindowExt) {
            // The latest origin set before this extent gives the frame's corner.
            frame = PixelRect{windowX, windowY, parameters.i16le(2), parameters.i16le(0)};
        } else if (auto record = bitmapRecordOf(function, parameters, words)) {
            // Every bitmap record is counted and weighed, but only the last is kept.
            bitmap = record;
            ++bitmaps;
            if (!work.addBitmap(record->destination)) return Outcome::failed;
        } else if (!drawsNothing(function)) {
            drawsOtherThings = true;
            if (!work.add(function, parameters)) return Outcome::failed;
        }
        offset += std::size_t{words} * 2;
    }
    // Without a placeable frame, withinLimits sizes the canvas around what the records reach.
    const auto renderElsewhere = [&] {
        return work.withinLimits(placeableFrame, unitsPerInch) ? Outcome::renderElsewhere
                                                                : Outcome::failed;
    };
    // bitmaps is tested first, so `bitmap` is read only when exactly one was found.
    if (bitmaps != 1 || drawsOtherThings || !frame || !fillsFrame(bitmap->destination, *frame))
        return renderElsewhere();
    // Palette indices need the metafile's logical palette, which is not decoded here.
    if (bitmap->colourUsage == kPaletteIndices) return renderElsewhere();

    RgbImage dib;
    // A bitmap that cannot be decoded fails the file instead of going to the renderer.
    if (!decodePackedDib(bitmap->dib, dib)) return Outcome::failed;
    PixelRect source = bitmap->source;
    // stretchBlit counts rows from the top. In a 100-row bottom-up DIB, y 10 with height 30
    // becomes row 60.
    if (bitmap->sourceFromBottom && dibDeclaredHeight(bitmap->dib) > 0)
        source.y = dib.height - source.y - source.height;
    // A source part outside the DIB goes to the renderer rather than being clipped.
    if (source.width <= 0 || source.height <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.width > dib.width || source.y + source.height > dib.height)
        return renderElsewhere();
    if (!allocateRgbImage(image, source.width, source.height)) return Outcome::failed;
    // The target has the source part's own size, so the picture keeps the DIB's resolution.
    stretchBlit(dib, source, image, {0, 0, source.width, source.height});
    return Outcome::decoded;
}

bool readWmf(std::span<const uint8_t> content, RgbImage& image) {
    switch (decodeWmfBitmapFrame(content, image)) {
    case WmfBitmapFrame::decoded:
        return true;
    case WmfBitmapFrame::failed:
        // Leaves the caller an empty image on failure.
        image = RgbImage{};
        return false;
    case WmfBitmapFrame::renderElsewhere:
        break;
    }
    // libwmf reports every odd record on stderr, and MagickCore offers no switch for it.
    const QuietStderr quiet;
    // quiet lives to the end of the function, covering the whole MagickCore read.
    return readWithMagick(content, "WMF", image);
}

}  // namespace orvantix::imagelib
