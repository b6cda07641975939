// EMF: the picture is the header's bounds in device pixels on white, with every bitmap
// record drawn into it through the page and world transforms. Lines, shapes and text are
// not drawn; a metafile holding nothing else is refused as unsupported. A few kilobytes of
// records can ask for a canvas of gigabytes and have every record stretch a bitmap over all
// of it, so the canvas is bounded by the file's size and the area the records draw by the
// canvas's, both checked before the canvas is allocated.
#include "core/error.h"
#include "read/byte_view.h"
#include "read/dib.h"
#include "read/format_readers.h"
#include "read/stretch_blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace orvantix::imagelib {
namespace {

enum RecordType : uint32_t {
    kHeader = 1, kEof = 14, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
    kSetViewportOrg = 12, kSetMapMode = 17, kSaveDc = 33, kRestoreDc = 34,
    kSetWorldTransform = 35, kModifyWorldTransform = 36, kBitBlt = 76, kStretchBlt = 77,
    kSetDiBitsToDevice = 80, kStretchDiBits = 81,
};
enum MapMode : uint32_t { kText = 1, kIsotropic = 7, kAnisotropic = 8 };
enum WorldChange : uint32_t { kIdentity = 1, kLeftMultiply = 2, kRightMultiply = 3, kSet = 4 };
constexpr uint32_t kPaletteIndices = 1;  // DIB_PAL_COLORS
constexpr double kCoordinateLimit = 2147483647.0;
// Bitmap data rarely compresses better than a thousand to one, whatever holds it; up to this
// many canvas pixels (48 MB) are allowed to any file, so small metafiles drawn large still read.
constexpr int64_t kCanvasPixelsPerFileByte = 1024;
constexpr int64_t kCanvasPixelsForAnyFile = int64_t{1} << 24;
// Bands, overlays and backgrounds cover a canvas a few times; this many times is refused.
constexpr int64_t kMaxCanvasCoverage = 16;

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    Affine then(const Affine& b) const {
        return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22,
                m21 * b.m11 + m22 * b.m21, m21 * b.m12 + m22 * b.m22,
                dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
    }
};

struct DeviceContext {
    uint32_t mapMode = kText;
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    Affine world;
};

int64_t toDevice(double value) {
    return std::lround(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// The part of `to` inside a canvas of width x height, in pixels.
int64_t areaOnCanvas(PixelRect to, int64_t width, int64_t height) {
    if (to.width < 0) to = {to.x + to.width, to.y, -to.width, to.height};
    if (to.height < 0) to = {to.x, to.y + to.height, to.width, -to.height};
    const int64_t columns = std::min(to.x + to.width, width) - std::max<int64_t>(to.x, 0);
    const int64_t rows = std::min(to.y + to.height, height) - std::max<int64_t>(to.y, 0);
    return columns > 0 && rows > 0 ? columns * rows : 0;
}

struct EmfPainter {
    EmfPainter(int64_t left, int64_t top, int64_t width, int64_t height, RgbImage* target)
        : canvas(target), originX(left), originY(top), canvasWidth(width), canvasHeight(height) {}

    RgbImage* canvas;  // null while measuring: bitmap records only add up the area they cover
    int64_t originX = 0;
    int64_t originY = 0;
    int64_t canvasWidth = 0;
    int64_t canvasHeight = 0;
    int64_t covered = 0;  // canvas pixels the bitmap records draw, overlaps counted again
    DeviceContext dc;
    std::vector<DeviceContext> saved;

    // A logical rectangle in device pixels relative to the picture's top left corner.
    bool toCanvas(double x, double y, double width, double height, PixelRect& out) const {
        const Affine& w = dc.world;
        if (w.m12 != 0 || w.m21 != 0)
            return fail(IFL_ERROR_UNSUPPORTED, "rotated or sheared bitmaps in EMF files cannot be read");
        double scaleX = 1;
        double scaleY = 1;
        if (dc.mapMode == kIsotropic || dc.mapMode == kAnisotropic) {
            if (dc.windowExtX == 0 || dc.windowExtY == 0)
                return fail(IFL_ERROR_CORRUPT, "the EMF file has an empty window extent");
            scaleX = dc.viewportExtX / dc.windowExtX;
            scaleY = dc.viewportExtY / dc.windowExtY;
        }
        auto mapX = [&](double v) {
            return (w.m11 * v + w.dx - dc.windowOrgX) * scaleX + dc.viewportOrgX;
        };
        auto mapY = [&](double v) {
            return (w.m22 * v + w.dy - dc.windowOrgY) * scaleY + dc.viewportOrgY;
        };
        const int64_t left = toDevice(mapX(x));
        const int64_t top = toDevice(mapY(y));
        out = {left - originX, top - originY, toDevice(mapX(x + width)) - left,
               toDevice(mapY(y + height)) - top};
        return true;
    }

    // Draws the DIB of a bitmap record. `fromBottom`: the source rectangle counts rows from
    // the bitmap's origin, which is its bottom row for a bottom-up DIB (the DIBits records).
    bool drawBitmap(const ByteView& record, std::size_t infoAt, std::size_t bitsAt,
                    uint32_t usage, PixelRect from, double x, double y, double width,
                    double height, bool fromBottom) {
        const uint32_t infoOffset = record.u32le(infoAt);
        const uint32_t infoSize = record.u32le(infoAt + 4);
        const uint32_t bitsOffset = record.u32le(bitsAt);
        const uint32_t bitsSize = record.u32le(bitsAt + 4);
        if (infoSize == 0) return true;  // a pattern fill, no bitmap
        if (usage == kPaletteIndices)
            return fail(IFL_ERROR_UNSUPPORTED, "EMF bitmaps that refer to a logical palette cannot be read");
        if (!record.has(infoOffset, infoSize) || !record.has(bitsOffset, bitsSize))
            return fail(IFL_ERROR_CORRUPT, "an EMF bitmap record points outside itself");
        PixelRect to;
        if (!toCanvas(x, y, width, height, to)) return false;
        if (canvas == nullptr) {
            covered += areaOnCanvas(to, canvasWidth, canvasHeight);
            return true;
        }
        const auto info = record.bytes().subspan(infoOffset, infoSize);
        RgbImage bitmap;
        if (!decodeDib(info, record.bytes().subspan(bitsOffset, bitsSize), bitmap)) return false;
        if (fromBottom && dibDeclaredHeight(info) > 0) from.y = bitmap.height - from.y - from.height;
        stretchBlit(bitmap, from, *canvas, to);
        return true;
    }

    bool play(uint32_t type, const ByteView& r) {
        switch (type) {
        case kSetMapMode: dc.mapMode = r.u32le(8); return true;
        case kSetWindowExt: dc.windowExtX = r.i32le(8); dc.windowExtY = r.i32le(12); return true;
        case kSetWindowOrg: dc.windowOrgX = r.i32le(8); dc.windowOrgY = r.i32le(12); return true;
        case kSetViewportExt: dc.viewportExtX = r.i32le(8); dc.viewportExtY = r.i32le(12); return true;
        case kSetViewportOrg: dc.viewportOrgX = r.i32le(8); dc.viewportOrgY = r.i32le(12); return true;
        case kSaveDc: saved.push_back(dc); return true;
        case kRestoreDc: return restore(r.i32le(8));
        case kSetWorldTransform: dc.world = transformAt(r, 8); return true;
        case kModifyWorldTransform: return modifyWorld(transformAt(r, 8), r.u32le(32));
        case kBitBlt:
            return drawBitmap(r, 84, 92, r.u32le(80), {r.i32le(44), r.i32le(48), r.i32le(32), r.i32le(36)},
                              r.i32le(24), r.i32le(28), r.i32le(32), r.i32le(36), false);
        case kStretchBlt:
            return drawBitmap(r, 84, 92, r.u32le(80), {r.i32le(44), r.i32le(48), r.i32le(100), r.i32le(104)},
                              r.i32le(24), r.i32le(28), r.i32le(32), r.i32le(36), false);
        case kSetDiBitsToDevice:
            return drawBitmap(r, 48, 56, r.u32le(64), {r.i32le(32), r.i32le(36), r.i32le(40), r.i32le(44)},
                              r.i32le(24), r.i32le(28), r.i32le(40), r.i32le(44), true);
        case kStretchDiBits:
            return drawBitmap(r, 48, 56, r.u32le(64), {r.i32le(32), r.i32le(36), r.i32le(40), r.i32le(44)},
                              r.i32le(24), r.i32le(28), r.i32le(72), r.i32le(76), true);
        default:
            return true;
        }
    }

    static Affine transformAt(const ByteView& r, std::size_t at) {
        float values[6];
        for (int i = 0; i < 6; ++i) {
            const uint32_t bits = r.u32le(at + 4 * i);
            std::memcpy(&values[i], &bits, 4);
            if (!std::isfinite(values[i])) values[i] = 0;
        }
        return {values[0], values[1], values[2], values[3], values[4], values[5]};
    }

    bool modifyWorld(const Affine& change, uint32_t mode) {
        switch (mode) {
        case kIdentity: dc.world = Affine{}; return true;
        case kLeftMultiply: dc.world = change.then(dc.world); return true;
        case kRightMultiply: dc.world = dc.world.then(change); return true;
        case kSet: dc.world = change; return true;
        default: return fail(IFL_ERROR_CORRUPT, "the EMF file has an unknown transform change");
        }
    }

    // A negative level counts back from the latest save; a positive one names it.
    bool restore(int32_t level) {
        const int64_t depth = static_cast<int64_t>(saved.size());
        const int64_t target = level < 0 ? depth + level : static_cast<int64_t>(level) - 1;
        if (target < 0 || target >= depth) return true;
        dc = saved[static_cast<std::size_t>(target)];
        saved.resize(static_cast<std::size_t>(target));
        return true;
    }
};

bool isBitmapRecord(uint32_t type, const ByteView& record) {
    switch (type) {
    case kBitBlt:
    case kStretchBlt:
        return record.u32le(88) != 0;  // without a bitmap header it is a pattern fill
    case kSetDiBitsToDevice:
    case kStretchDiBits:
        return record.u32le(52) != 0;
    default:
        return false;
    }
}

// Calls `visit(type, record)` for every record up to EMR_EOF; false (with the reason
// recorded) when a record runs past the file, the end record is missing or `visit` fails.
template <class Visit>
bool forEachRecord(std::span<const uint8_t> content, Visit visit) {
    const ByteView file(content);
    std::size_t offset = 0;
    while (offset < content.size()) {
        const uint32_t type = file.u32le(offset);
        const uint32_t size = file.u32le(offset + 4);
        if (size < 8 || size % 4 != 0 || !file.has(offset, size))
            return fail(IFL_ERROR_CORRUPT, "the EMF file is truncated or has a damaged record");
        if (!visit(type, ByteView(content.subspan(offset, size)))) return false;
        if (type == kEof) return true;
        offset += size;
    }
    return fail(IFL_ERROR_CORRUPT, "the EMF file is truncated");
}

}  // namespace

bool readEmf(std::span<const uint8_t> content, RgbImage& image) {
    const ByteView file(content);
    const uint32_t headerSize = file.u32le(4);
    if (file.u32le(0) != kHeader || headerSize < 88 || !file.has(0, headerSize))
        return fail(IFL_ERROR_CORRUPT, "the EMF file's header is truncated");
    // A first pass checks every record before the picture is allocated.
    int bitmaps = 0;
    if (!forEachRecord(content, [&](uint32_t type, const ByteView& record) {
            bitmaps += isBitmapRecord(type, record) ? 1 : 0;
            return true;
        }))
        return false;
    if (bitmaps == 0)
        return fail(IFL_ERROR_UNSUPPORTED,
                    "this EMF file holds only drawing commands (lines, shapes, text); only "
                    "metafiles that hold bitmaps can be read");

    const int64_t left = file.i32le(8);
    const int64_t top = file.i32le(12);
    // Bounds are inclusive device pixels.
    const int64_t width = file.i32le(16) - left + 1;
    const int64_t height = file.i32le(20) - top + 1;
    if (!checkDimensions(width, height)) return false;
    const int64_t pixels = width * height;
    const auto fileBytes = static_cast<int64_t>(content.size());
    if (pixels > std::max(kCanvasPixelsForAnyFile, kCanvasPixelsPerFileByte * fileBytes))
        return fail(IFL_ERROR_TOO_LARGE, "the EMF file is too small for the " +
                                             std::to_string(width) + " x " +
                                             std::to_string(height) + " picture it declares");
    EmfPainter measure(left, top, width, height, nullptr);
    if (!forEachRecord(content, [&](uint32_t type, const ByteView& record) {
            return measure.play(type, record);
        }))
        return false;
    if (measure.covered > kMaxCanvasCoverage * pixels)
        return fail(IFL_ERROR_UNSUPPORTED, "the EMF file's bitmap records cover its picture more than " +
                                               std::to_string(kMaxCanvasCoverage) + " times over");

    if (!allocateRgbImage(image, width, height)) return false;
    std::memset(image.pixels.get(), 255, image.rowBytes() * image.height);
    EmfPainter painter(left, top, width, height, &image);
    if (forEachRecord(content, [&](uint32_t type, const ByteView& record) {
            return painter.play(type, record);
        }))
        return true;
    image = RgbImage{};
    return false;
}

}  // namespace orvantix::imagelib
