/*
 * Works out the default pixel limit. usableMemoryBytes() takes the smaller of the physical memory
 * reported by sysconf and the cgroup v2 memory.max value. pixelBudget() prefers a valid
 * ORVANTIX_PIXEL_LIMIT over a quarter of that memory counted in 3-byte pixels.
 */
#include "core/pixel_budget.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace orvantix::imagelib {
namespace {

uint64_t physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// cgroup v2's memory.max holds a byte count or "max" (no limit).
uint64_t controlGroupLimitBytes() {
    std::ifstream file("/sys/fs/cgroup/memory.max");
    std::string text;
    // Reading stops at whitespace; "max" or any non-digit text counts as no limit, which is 0.
    if (!(file >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    errno = 0;
    const unsigned long long bytes = std::strtoull(text.c_str(), nullptr, 10);
    // strtoull sets errno on overflow, and that case is also treated as no limit.
    return errno == 0 ? bytes : 0;
}

}  // namespace

int64_t defaultPixelBudget(uint64_t memoryBytes) {
    if (memoryBytes == 0) return kLargestPixelLimit;
    // For example 8 GiB gives 8589934592/4/3 = 715827882 pixels, which equals kLargestPixelLimit.
    const uint64_t quarterInPixels = memoryBytes / 4 / 3;
    return static_cast<int64_t>(std::min<uint64_t>(quarterInPixels, kLargestPixelLimit));
}

int64_t pixelBudget(const char* environmentValue, uint64_t memoryBytes) {
    if (environmentValue != nullptr) {
        const std::string text(environmentValue);
        // At most 18 digits keeps stoll within int64 range, so it cannot throw; "0" yields 0 and
        // falls through to the default.
        if (!text.empty() && text.size() <= 18 &&
            text.find_first_not_of("0123456789") == std::string::npos) {
            const int64_t pixels = std::stoll(text);
            if (pixels > 0) return std::min(pixels, kLargestPixelLimit);
        }
    }
    return defaultPixelBudget(memoryBytes);
}

uint64_t usableMemoryBytes() {
    const uint64_t physical = physicalMemoryBytes();
    const uint64_t group = controlGroupLimitBytes();
    if (group == 0) return physical;
    return physical == 0 ? group : std::min(physical, group);
}

}  // namespace orvantix::imagelib
