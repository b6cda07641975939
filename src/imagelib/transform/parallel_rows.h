#pragma once

#include <cstdint>
#include <functional>

namespace orvantix::imagelib {

/// Runs work(first, last) over [0, rows) split into contiguous bands, one per hardware thread
/// (`maxThreads` > 0 asks for that many instead), at least 16 rows a band, and waits for all.
/// Each row is computed by exactly one call, so the result does not depend on the number of
/// threads; bands whose thread the system will not start run on the calling thread. An
/// exception thrown by `work` on any thread is rethrown here once every band has finished.
void forEachRowBand(int32_t rows, const std::function<void(int32_t first, int32_t last)>& work,
                    int maxThreads = 0);

}  // namespace orvantix::imagelib
