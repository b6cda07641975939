#pragma once

#include "document/progress.h"

#include <cstdint>
#include <functional>

namespace orvantix::enhance {

/// Calls `rowWork(y)` once for every row y in [0, height), spread over all cores with
/// parallelRows (threads take short runs of rows as they come free), so the rows must be
/// independent of each other. `progress` is advanced exactly
/// once per finished row, always from the calling thread (sinks need not be thread-safe): while
/// the calling thread works on its own band it reports the rows every band has finished, and the
/// rest is reported before returning. The caller opens and closes `progress`.
void forEachRow(std::int32_t height, ProgressSink& progress,
                const std::function<void(std::int32_t row)>& rowWork);

}  // namespace orvantix::enhance
