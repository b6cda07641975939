#pragma once

#include <cstdint>
#include <functional>

namespace orvantix::imagelib {

/// Runs work(first, last) over [0, rows) split into contiguous bands, one per hardware thread
/// (`maxThreads` > 0 asks for that many instead), at least 16 rows a band, and waits for all. Each row is computed by exactly one call, so the result does
/// not depend on the number of threads. Throws std::system_error when no thread can start
/// (the bands already started have finished by then).
void forEachRowBand(int32_t rows, const std::function<void(int32_t first, int32_t last)>& work,
                    int maxThreads = 0);

}  // namespace orvantix::imagelib
