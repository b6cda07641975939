#pragma once

#include "document/progress.h"
#include "parallel/row_bands.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace orvantix::enhance {

/// Calls `rowWork(y)` once for every row y in [0, height), spread over all cores with
/// parallel::forEachRowBand (threads take short runs of rows as they come free), so the rows must be
/// independent of each other. `progress` is advanced exactly
/// once per finished row, always from the calling thread (sinks need not be thread-safe): while
/// the calling thread works on its own band it reports the rows every band has finished, and the
/// rest is reported before returning. The caller opens and closes `progress`.
void forEachRow(std::int32_t height, ProgressSink& progress, const std::function<void(std::int32_t row)>& rowWork);

/// `forEachRow` for work that keeps something per thread (a tally, say): every thread makes its
/// own with `makeState()`, passes it to `rowWork(y, state)` for each of its rows and, when it
/// has no rows left, hands it to `finishState(state)`, one thread at a time.
template <typename MakeState, typename RowWork, typename FinishState>
void forEachRowWithState(std::int32_t height, ProgressSink& progress, const MakeState& makeState,
                         const RowWork& rowWork, const FinishState& finishState) {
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
    std::mutex finishing;
    parallel::forEachRowBand(height, [&](std::int32_t, std::int32_t) {
        const bool onCaller = std::this_thread::get_id() == caller;
        auto state = makeState();
        for (;;) {
            const std::int32_t first = nextRow.fetch_add(kRowsPerRun, std::memory_order_relaxed);
            if (first >= height) break;
            const std::int32_t end = std::min(height, first + kRowsPerRun);
            for (std::int32_t y = first; y < end; ++y) rowWork(y, state);
            finished.fetch_add(end - first, std::memory_order_relaxed);
            if (onCaller) report();
        }
        const std::lock_guard<std::mutex> lock(finishing);
        finishState(state);
    });
    report();
}

}  // namespace orvantix::enhance
