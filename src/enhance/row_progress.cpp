#include "enhance/row_progress.h"

#include "enhance/parallel_rows.h"

#include <atomic>
#include <thread>

namespace orvantix::enhance {

void forEachRow(std::int32_t height, ProgressSink& progress,
                const std::function<void(std::int32_t row)>& rowWork) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::int32_t> finished{0};
    std::int32_t reported = 0;
    const auto report = [&] {
        const std::int32_t done = finished.load(std::memory_order_relaxed);
        for (; reported < done; ++reported) progress.advance();
    };
    parallelRows(height, [&](std::int32_t firstRow, std::int32_t endRow) {
        const bool onCaller = std::this_thread::get_id() == caller;
        for (std::int32_t y = firstRow; y < endRow; ++y) {
            rowWork(y);
            finished.fetch_add(1, std::memory_order_relaxed);
            if (onCaller) report();
        }
    });
    report();
}

}  // namespace orvantix::enhance
