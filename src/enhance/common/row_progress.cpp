/*
 * Implements forEachRow as forEachRowWithState with an empty per-thread state whose finish step
 * does nothing.
 */
#include "enhance/common/row_progress.h"

namespace orvantix::enhance {

void forEachRow(std::int32_t height, ProgressSink& progress, const std::function<void(std::int32_t row)>& rowWork) {
    struct NoState {};
    forEachRowWithState(
        height, progress, [] { return NoState{}; }, [&rowWork](std::int32_t y, NoState&) { rowWork(y); },
        [](NoState&) {});
}

}  // namespace orvantix::enhance
