/*
 * Estimates how much rendering a WMF drawing would take. While the record scan runs, add() and
 * addBitmap() are called once per drawing record. Each call either stores that record's logical
 * bounding box or counts it as reaching the whole canvas. When the scan is done, withinLimits()
 * turns a frame into the canvas size in pixels. It then refuses the drawing if that canvas, or the
 * canvas multiplied by the total coverage of all shapes, exceeds kMaxRenderedPixels.
 */
#include "read/wmf_drawing_work.h"

#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvantix::imagelib {
namespace {

// Record functions whose reach add() measures or counts; any other function falls to the switch's
// default and is only counted.
enum Function : uint16_t {
    kRectangle = 0x041B, kEllipse = 0x0418, kRoundRect = 0x061C, kArc = 0x0817, kPie = 0x081A,
    kChord = 0x0830, kPatBlt = 0x061D, kPolygon = 0x0324, kPolyline = 0x0325,
    kPolyPolygon = 0x0538, kFloodFill = 0x0419, kExtFloodFill = 0x0548, kFillRegion = 0x0228,
    kPaintRegion = 0x012B, kInvertRegion = 0x012A, kFrameRegion = 0x0429, kBitBlt = 0x0922,
    kStretchBlt = 0x0B23,
};

// Parameters are stored last argument first: a box as bottom, right, top, left from `at`.
PixelRect boxAt(const ByteView& p, std::size_t at) {
    // Example: parameters bottom 50, right 40, top 10, left 5 give {5, 10, 35, 40}. A box stored
    // upside down gives a negative size, which normalised() later straightens.
    const int64_t left = p.i16le(at + 6);
    const int64_t top = p.i16le(at + 4);
    return {left, top, p.i16le(at + 2) - left, p.i16le(at) - top};
}

// The box around `count` points (x, y pairs) from `at`.
PixelRect pointsBox(const ByteView& p, std::size_t at, std::size_t count) {
    // Sentinels outside the 16-bit range of any point, so the first point read replaces all four.
    int64_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
    // Stops at `count` or at the first point that would run past the parameters. For example,
    // points (3, 4) and (10, -2) give {3, -2, 7, 6}.
    for (std::size_t i = 0; i < count && p.has(at + 4 * i, 4); ++i) {
        const int64_t x = p.i16le(at + 4 * i);
        const int64_t y = p.i16le(at + 4 * i + 2);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // No point read leaves left above right, giving an empty box.
    return left > right ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
}

PixelRect normalised(PixelRect r) {
    // Example: {10, 0, -4, 5} becomes {6, 0, 4, 5}, covering the same columns.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

// The share of `frame` that `box` covers (0 to 1).
double shareOf(const PixelRect& box, const PixelRect& frame) {
    const PixelRect b = normalised(box);
    const PixelRect f = normalised(frame);
    // A frame with no area counts as fully covered, which avoids dividing by zero.
    if (f.width == 0 || f.height == 0) return 1;
    const int64_t columns = std::min(b.x + b.width, f.x + f.width) - std::max(b.x, f.x);
    const int64_t rows = std::min(b.y + b.height, f.y + f.height) - std::max(b.y, f.y);
    if (columns <= 0 || rows <= 0) return 0;
    // Example: box {0, 0, 50, 50} in frame {0, 0, 100, 100} gives 0.25.
    return double(columns) * double(rows) / (double(f.width) * double(f.height));
}

// MagickCore renders a placeable file at 96 pixels per inch of its own units; without the
// placeable header it takes the units for points (72 per inch), or twips (1440 per inch) when
// the drawing spans a million square units or more.
double canvasSide(int64_t units, double unitsPerInch) {
    // Example: 1440 units at 1440 per inch make 96 pixels. ceil counts a partial pixel as a whole
    // one.
    return std::ceil(double(units) * 96.0 / unitsPerInch);
}

}  // namespace

bool WmfDrawingWork::count() {
    // The counter advances even on refusal, so the 100001st record and every later one fail.
    if (++m_records <= kMaxDrawingRecords) return true;
    return fail(IFL_ERROR_UNSUPPORTED, "the WMF file has more than " +
                                           std::to_string(kMaxDrawingRecords) + " drawing records");
}

bool WmfDrawingWork::add(uint16_t function, const ByteView& p) {
    if (!count()) return false;
    switch (function) {
    case kRectangle:
    case kEllipse: m_shapes.push_back(boxAt(p, 0)); break;
    // RoundRect stores two corner words before its box.
    case kRoundRect: m_shapes.push_back(boxAt(p, 4)); break;
    case kArc:
    case kPie:
    // These store four words of arc end points before the box.
    case kChord: m_shapes.push_back(boxAt(p, 8)); break;
    case kPatBlt:
        // The raster operation takes the first four bytes. The box then follows as height, width,
        // y and x rather than as corners.
        m_shapes.push_back({p.i16le(10), p.i16le(8), p.i16le(6), p.i16le(4)});
        break;
    case kPolygon:
    // The first word is the point count, and the points follow it.
    case kPolyline: m_shapes.push_back(pointsBox(p, 2, p.u16le(0))); break;
    case kPolyPolygon: {
        const std::size_t polygons = p.u16le(0);
        std::size_t points = 0;
        // A word per polygon holds its point count, and all the points follow those counts. For
        // example, two polygons of 3 and 4 points put 7 points from byte 6.
        for (std::size_t i = 0; i < polygons; ++i) points += p.u16le(2 + 2 * i);
        m_shapes.push_back(pointsBox(p, 2 + 2 * polygons, points));
        break;
    }
    case kFloodFill:
    case kExtFloodFill:
    case kFillRegion:
    case kPaintRegion:
    case kInvertRegion:
    case kFrameRegion:
    case kBitBlt:
    // Each of these counts as one full canvas of drawing, whatever its parameters.
    case kStretchBlt: ++m_coveringEverything; break;
    default: break;  // lines and text: their reach follows their pen and font, not the canvas
    }
    return true;
}

bool WmfDrawingWork::addBitmap(const PixelRect& destination) {
    if (!count()) return false;
    m_shapes.push_back(destination);
    return true;
}

bool WmfDrawingWork::withinLimits(std::optional<PixelRect> frame, uint16_t unitsPerInch) const {
    if (!frame) {
        // Without a frame the renderer draws around what the records reach.
        int64_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
        for (const PixelRect& shape : m_shapes) {
            const PixelRect s = normalised(shape);
            left = std::min(left, s.x);
            top = std::min(top, s.y);
            right = std::max(right, s.x + s.width);
            bottom = std::max(bottom, s.y + s.height);
        }
        // No shapes leave the union empty, so the canvas is 0 pixels and passes.
        frame = left > right ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
    }
    const PixelRect f = normalised(*frame);
    double perInch = unitsPerInch;
    // 1024 x 1024 is the "million square units" threshold. Example: 2000 x 1000 units reach it, so
    // twips apply, giving a 134 x 67 pixel canvas.
    if (perInch == 0) perInch = double(f.width) * double(f.height) < 1024.0 * 1024.0 ? 72 : 1440;
    const double width = canvasSide(f.width, perInch);
    const double height = canvasSide(f.height, perInch);
    const double canvas = width * height;
    // kMaxRenderedPixels is 16777216, so a 5000 x 4000 canvas fails here with IFL_ERROR_TOO_LARGE
    // before any shape is weighed.
    if (canvas > kMaxRenderedPixels)
        return fail(IFL_ERROR_TOO_LARGE,
                    "the WMF drawing is too large to render: " + std::to_string(int64_t(width)) +
                        " x " + std::to_string(int64_t(height)) + " pixels");
    // Example: on a 1000000-pixel canvas, 10 fills plus 20 rectangles each covering half the frame
    // total 20000000 pixels. That is refused, and the message reports 20 times over.
    double covered = canvas * m_coveringEverything;
    for (const PixelRect& shape : m_shapes) covered += canvas * shareOf(shape, f);
    if (covered > kMaxRenderedPixels)
        return fail(IFL_ERROR_UNSUPPORTED,
                    "the WMF file's shapes fill its " + std::to_string(int64_t(width)) + " x " +
                        std::to_string(int64_t(height)) + " picture " +
                        std::to_string(int64_t(covered / canvas)) +
                        " times over: more than " + std::to_string(int64_t(kMaxRenderedPixels)) +
                        " pixels of drawing");
    return true;
}

}  // namespace orvantix::imagelib
