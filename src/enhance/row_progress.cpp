#include "enhance/row_progress.h"

#include "enhance/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace orvantix::enhance {

void forEachRow(std::int32_t height, ProgressSink& progress,
                const std::function<void(std::int32_t row)>& rowWork) {
    // Threads take small runs of rows from a shared counter instead of keeping a fixed band,
    // so a thread the system holds back leaves its rows to the other one.
    constexpr std::int32_t kRowsPerRun = 8;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::int32_t> nextRow{0};
    std::atomic<std::int32_t> finished{0};
    std::int32_t reported = 0;
    const auto report = [&] {
        const std::int32_t done = finished.load(std::memory_order_relaxed);
        for (; reported < done; ++reported) progress.advance();
    };
    parallelRows(height, [&](std::int32_t, std::int32_t) {
        const bool onCaller = std::this_thread::get_id() == caller;
        for (;;) {
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= height) break;
            const std::int32_t end = std::min(height, first + kRowsPerRun);
            for (std::int32_t y = first; y < end; ++y) rowWork(y);
            finished.fetch_add(end - first, std::memory_order_relaxed);
            if (onCaller) report();
        }
    });
    report();
}

}  // namespace orvantix::enhance
