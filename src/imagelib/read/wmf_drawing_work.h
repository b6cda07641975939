#pragma once

#include "read/byte_view.h"
#include "read/stretch_blit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvantix::imagelib {

/// How much a WMF drawing asks of the renderer (MagickCore through libwmf), which fills
/// fewer than ten million pixels a second: a few kilobytes of records, each filling a canvas
/// of many megapixels, would keep it busy for minutes. Gathered record by record while the
/// metafile is checked, then weighed before the drawing is handed over.
class WmfDrawingWork {
public:
    /// Pixels of drawing (the canvas counted once per shape that covers it) rendered at most:
    /// a page-sized drawing covered twenty times over, about two seconds of rendering.
    static constexpr double kMaxRenderedPixels = double(int64_t{1} << 24);
    /// Drawing records in one metafile at most.
    static constexpr int kMaxDrawingRecords = 100000;

    /// Notes one drawing record (`parameters` are its words after the function). Returns
    /// false with the reason recorded once there are more than kMaxDrawingRecords.
    bool add(uint16_t function, const ByteView& parameters);
    /// Notes a bitmap record drawing into `destination` (logical units), as add() does.
    bool addBitmap(const PixelRect& destination);

    /// True when rendering stays within kMaxRenderedPixels: the canvas MagickCore makes of
    /// `frame` (logical units; for a placeable file with `unitsPerInch`, 0 otherwise, at 96
    /// pixels per inch) and the part of it every shape covers. Records the reason otherwise.
    bool withinLimits(std::optional<PixelRect> frame, uint16_t unitsPerInch) const;

private:
    bool count();

    int m_records = 0;
    int m_coveringEverything = 0;     // fills and regions: they may reach the whole canvas
    std::vector<PixelRect> m_shapes;  // the logical bounding boxes of shapes and bitmaps
};

}  // namespace orvantix::imagelib
