#pragma once

#include <cstdint>
#include <functional>

namespace orvantix::parallel {

/// Calls `work(first, end)` over [0, rows) split into contiguous bands of as near equal size as
/// rows allow, one per hardware thread (`maxThreads` > 0 asks for that many instead), never
/// more than 64 and never so many that a thread gets fewer than `minimumRowsPerBand` rows;
/// waits for all and returns. The last band runs on the calling thread; nothing is called for
/// rows <= 0. Each row is in exactly one band, so work whose rows are independent gives the
/// bytes of a sequential run whatever the number of threads. When the system will not start a
/// thread, the calling thread's one call covers that band and all after it, so there is still
/// one call per thread. An exception thrown by `work` on any thread is rethrown here once every
/// band has finished. Safe to call from several threads at once.
void forEachRowBand(std::int32_t rows, const std::function<void(std::int32_t first, std::int32_t end)>& work,
                    std::int32_t minimumRowsPerBand = 64, int maxThreads = 0);

}  // namespace orvantix::parallel
