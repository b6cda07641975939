#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace orvantix::enhance {

/// Splits rows [0, height) into contiguous bands, one per hardware thread, and calls
/// `work(firstRow, endRow)` for each band, the last band on the calling thread. Returns when
/// every band is done. Kernels whose rows are independent use this and stay bit-identical to a
/// sequential run; pictures smaller than `minimumRowsPerBand` rows per band stay on one thread.
/// When the system will not start a thread, the calling thread's one call covers that band and
/// all after it, so there is still one call per thread. An exception thrown by `work` on any
/// thread is rethrown here once every band has finished.
inline void parallelRows(std::int32_t height,
                         const std::function<void(std::int32_t firstRow, std::int32_t endRow)>& work,
                         std::int32_t minimumRowsPerBand = 64) {
    const auto hardware = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::int32_t bands =
        std::max<std::int32_t>(1, std::min(hardware, height / std::max<std::int32_t>(1, minimumRowsPerBand)));
    if (bands <= 1) {
        if (height > 0) work(0, height);
        return;
    }
    // An exception inside a helper would end the program; it is carried to this thread.
    std::vector<std::exception_ptr> helperFailures(static_cast<std::size_t>(bands - 1));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    const std::int32_t rowsPerBand = (height + bands - 1) / bands;
    std::int32_t first = 0;
    for (std::size_t band = 0; band + 1 < static_cast<std::size_t>(bands) && first < height; ++band) {
        const std::int32_t end = std::min(height, first + rowsPerBand);
        try {
            helpers.emplace_back([&work, &helperFailures, band, first, end] {
                try {
                    work(first, end);
                } catch (...) {
                    helperFailures[band] = std::current_exception();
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
        if (first < height) work(first, height);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& helperFailure : helperFailures)
        if (!failure) failure = helperFailure;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orvantix::enhance
