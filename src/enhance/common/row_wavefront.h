#pragma once

#include <cstdint>
#include <functional>

namespace orvantix::enhance {

/// Runs an in-place kernel whose pixel (x, y) reads results of row y - 1 up to column x + reach
/// (and of the rows above it), as a wavefront: rows go round-robin to one thread per core, and
/// a row's span of columns starts only once the row above has finished every column that span
/// reads. Spans within a row run left to right, rows top to bottom as far as each pixel can
/// tell, so the result is that of a plain top-to-bottom, left-to-right pass, however many
/// threads the system lets start (none besides the caller will do).
///
/// `span(y, firstColumn, endColumn)` filters columns [firstColumn, endColumn) of row y; it is
/// called from several threads at once for different rows. `rowFinished()` is called on the
/// calling thread only, once per row in [firstRow, endRow), in row order, after that row and
/// every row above it are complete: it is where progress is reported. Neither may throw: the
/// rows below would wait for the unfinished one forever.
void runRowWavefront(std::int32_t firstRow, std::int32_t endRow, std::int32_t firstColumn, std::int32_t endColumn,
                     std::int32_t reach,
                     const std::function<void(std::int32_t y, std::int32_t firstColumn, std::int32_t endColumn)>& span,
                     const std::function<void()>& rowFinished);

}  // namespace orvantix::enhance
