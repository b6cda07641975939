#include "transform/parallel_rows.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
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
    const int32_t band = (rows + threads - 1) / threads;
    // An exception inside a helper would end the program; it is carried to this thread.
    std::vector<std::exception_ptr> helperFailures(static_cast<std::size_t>(threads - 1));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    // Helpers take the first bands and this thread the rest, which includes every band whose
    // thread the system would not start: each row is still computed once, by the same work.
    int32_t rest = 0;
    for (std::size_t helper = 0; helper + 1 < static_cast<std::size_t>(threads) && rest < rows;
         ++helper) {
        const int32_t last = std::min(rows, rest + band);
        try {
            helpers.emplace_back([&work, &helperFailures, helper, first = rest, last] {
                try {
                    work(first, last);
                } catch (...) {
                    helperFailures[helper] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
        rest = last;
    }
    std::exception_ptr failure;
    try {
        work(rest, rows);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& helperFailure : helperFailures)
        if (!failure)
            failure = helperFailure;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace orvantix::imagelib
