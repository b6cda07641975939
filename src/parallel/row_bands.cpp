#include "parallel/row_bands.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace orvantix::parallel {

void forEachRowBand(std::int32_t rows, const std::function<void(std::int32_t first, std::int32_t end)>& work,
                    std::int32_t minimumRowsPerBand, int maxThreads) {
    constexpr std::int32_t kMostThreads = 64;
    if (rows <= 0) return;
    const std::int32_t wanted =
        maxThreads > 0 ? maxThreads : static_cast<std::int32_t>(std::thread::hardware_concurrency());
    const std::int32_t bands =
        std::clamp(std::min(wanted, rows / std::max<std::int32_t>(1, minimumRowsPerBand)), 1, kMostThreads);
    if (bands == 1) {
        work(0, rows);
        return;
    }
    // Band i starts at rows * i / bands: no band is empty, and the last one is this thread's.
    const auto bandStart = [rows, bands](std::int32_t band) {
        return static_cast<std::int32_t>(std::int64_t{rows} * band / bands);
    };
    // An exception inside a helper would end the program; it is carried to this thread.
    std::vector<std::exception_ptr> helperFailures(static_cast<std::size_t>(bands - 1));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    // Helpers take the first bands and this thread the rest, which includes every band whose
    // thread the system would not start.
    std::int32_t first = 0;
    for (std::int32_t band = 0; band + 1 < bands; ++band) {
        const std::int32_t end = bandStart(band + 1);
        try {
            helpers.emplace_back([&work, &helperFailures, band, first, end] {
                try {
                    work(first, end);
                } catch (...) {
                    helperFailures[static_cast<std::size_t>(band)] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
        first = end;
    }
    std::exception_ptr failure;
    try {
        work(first, rows);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& helperFailure : helperFailures)
        if (!failure) failure = helperFailure;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orvantix::parallel
