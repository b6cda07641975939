#include "enhance/common/row_wavefront.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace orvantix::enhance {

namespace {

// Columns per published step: small enough that the thread on the next row never waits long,
// large enough that the shared counters are touched rarely.
constexpr std::int32_t kColumnsPerStep = 48;

void waitUntilReached(const std::atomic<std::int32_t>& done, std::int32_t column) {
    // The row above is usually a few pixels away: spin briefly, then sleep until it moves, so
    // that a busy machine does not lose its cores to a spinning thread.
    for (int spins = 0; spins < 200; ++spins) {
        if (done.load(std::memory_order_acquire) >= column) return;
        __builtin_ia32_pause();
    }
    for (std::int32_t seen = done.load(std::memory_order_acquire); seen < column;
         seen = done.load(std::memory_order_acquire))
        done.wait(seen, std::memory_order_acquire);
}

}  // namespace

void runRowWavefront(std::int32_t firstRow, std::int32_t endRow, std::int32_t firstColumn, std::int32_t endColumn,
                     std::int32_t reach, const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& span,
                     const std::function<void()>& rowFinished) {
    const std::int32_t rows = endRow - firstRow;
    if (rows <= 0) return;
    if (endColumn <= firstColumn) {
        for (std::int32_t y = firstRow; y < endRow; ++y) rowFinished();
        return;
    }
    const auto hardware = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::int32_t threads = std::min(hardware, rows);
    // Columns finished so far in each row (the next column to filter).
    auto done = std::make_unique<std::atomic<std::int32_t>[]>(static_cast<std::size_t>(rows));
    for (std::int32_t i = 0; i < rows; ++i) done[i].store(firstColumn, std::memory_order_relaxed);

    std::int32_t reported = 0;
    // The threads that started, published once starting is over: rows go round-robin to them
    // only, so a thread the system would not start leaves no row undone.
    std::atomic<std::int32_t> started{0};
    const auto work = [&](std::int32_t thread) {
        started.wait(0, std::memory_order_acquire);
        const std::int32_t stride = started.load(std::memory_order_acquire);
        for (std::int32_t index = thread; index < rows; index += stride) {
            const std::int32_t y = firstRow + index;
            for (std::int32_t x = firstColumn; x < endColumn; x += kColumnsPerStep) {
                const std::int32_t stop = std::min(endColumn, x + kColumnsPerStep);
                if (index > 0) waitUntilReached(done[index - 1], std::min(endColumn, stop + reach));
                span(y, x, stop);
                done[index].store(stop, std::memory_order_release);
                done[index].notify_all();
            }
            // This row's last span waited for the row above to finish, so every row up to
            // this one is complete.
            if (thread == 0)
                for (; reported <= index; ++reported) rowFinished();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (std::int32_t thread = 1; thread < threads; ++thread) {
        try {
            helpers.emplace_back(work, thread);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    started.store(static_cast<std::int32_t>(helpers.size()) + 1, std::memory_order_release);
    started.notify_all();
    work(0);
    for (std::thread& helper : helpers) helper.join();
    for (; reported < rows; ++reported) rowFinished();
}

}  // namespace orvantix::enhance
