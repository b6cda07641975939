#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace orvantix::enhance {

/// Splits rows [0, height) into contiguous bands, one per hardware thread, and calls
/// `work(firstRow, endRow)` for each band, the last band on the calling thread. Returns when
/// every band is done. Kernels whose rows are independent use this and stay bit-identical to a
/// sequential run; pictures smaller than `minimumRowsPerBand` rows per band stay on one thread.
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
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    const std::int32_t rowsPerBand = (height + bands - 1) / bands;
    std::int32_t first = 0;
    for (std::int32_t band = 0; band + 1 < bands && first < height; ++band, first += rowsPerBand)
        helpers.emplace_back(work, first, std::min(height, first + rowsPerBand));
    if (first < height) work(first, height);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace orvantix::enhance
