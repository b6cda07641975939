#include "transform/parallel_rows.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace orvantix::imagelib {

void forEachRowBand(int32_t rows, const std::function<void(int32_t first, int32_t last)>& work,
                    int maxThreads) {
    constexpr int32_t kMinRowsPerBand = 16;  // below this a thread costs more than it saves
    int32_t threads = static_cast<int32_t>(std::thread::hardware_concurrency());
    if (maxThreads > 0)
        threads = maxThreads;
    threads = std::clamp<int32_t>(std::min(threads, rows / kMinRowsPerBand), 1, 64);
    if (threads == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    const int32_t band = (rows + threads - 1) / threads;
    const auto joinAll = [&helpers] {
        for (std::thread& helper : helpers)
            helper.join();
    };
    try {
        for (int32_t t = 1; t < threads; ++t) {
            const int32_t first = t * band;
            const int32_t last = std::min(rows, first + band);
            if (first < last)
                helpers.emplace_back(work, first, last);
        }
    } catch (...) {
        joinAll();  // a thread that cannot start must not leave the others unjoined
        throw;
    }
    work(0, std::min(rows, band));
    joinAll();
}

}  // namespace orvantix::imagelib
