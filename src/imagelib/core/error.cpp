/*
 * Keeps each thread's last error and the process-wide pixel limit that size checks use. fail() and
 * failWithoutThrowing() record into a thread-local slot, clearError() resets it, and the accessors
 * read it back on the same thread. maxPixels() returns the value stored by setMaxPixels when it is
 * positive, else a budget computed once from the environment and memory. checkDimensions and
 * checkPictureDimensions reject nonpositive or oversize sizes through fail().
 */
#include "core/error.h"

#include "core/pixel_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace orvantix::imagelib {
namespace {

struct LastError {
    IflError code = IFL_OK;
    std::string message;
};

// There is one slot per thread, so a failure on one thread never overwrites another thread's
// report.
thread_local LastError t_lastError;

// The limit setMaxPixels put in place; 0 while the pixel budget holds.
std::atomic<int64_t> g_maxPixels{0};

int64_t budget() {
    // This is a function-local static: the environment and memory are read on the first call only,
    // and later changes to ORVANTIX_PIXEL_LIMIT have no effect.
    static const int64_t pixels =
        pixelBudget(std::getenv("ORVANTIX_PIXEL_LIMIT"), usableMemoryBytes());
    return pixels;
}

// done is the verb put into the message, such as "opened" or "handled".
bool checkSize(int64_t width, int64_t height, const char* done) {
    if (width <= 0 || height <= 0)
        return fail(IFL_ERROR_TOO_LARGE, "the picture has no pixels (" + std::to_string(width) +
                                             " x " + std::to_string(height) + ")");
    const int64_t limit = maxPixels();
    // Each side alone first, so that the product cannot overflow.
    if (width > limit || height > limit || width * height > limit)
        return fail(IFL_ERROR_TOO_LARGE, "the picture is " + std::to_string(width) + " x " +
                                             std::to_string(height) + " pixels, too large: at most " +
                                             std::to_string(limit) + " pixels can be " + done +
                                             " (ORVANTIX_PIXEL_LIMIT)");
    return true;
}

}  // namespace

bool fail(IflError code, std::string message) {
    t_lastError.code = code;
    t_lastError.message = std::move(message);
    return false;
}

void failWithoutThrowing(IflError code, const char* message) noexcept {
    t_lastError.code = code;
    try {
        t_lastError.message = message;
    } catch (...) {
        t_lastError.message.clear();
    }
}

void clearError() {
    t_lastError.code = IFL_OK;
    t_lastError.message.clear();
}

IflError lastErrorCode() { return t_lastError.code; }
const std::string& lastErrorMessage() { return t_lastError.message; }

int64_t maxPixels() {
    const int64_t set = g_maxPixels.load(std::memory_order_relaxed);
    return set > 0 ? set : budget();
}

void setMaxPixels(int64_t pixels) {
    // Zero means unset, so nonpositive input restores the budget; a request of 10^12 is stored as
    // kLargestPixelLimit.
    g_maxPixels.store(pixels <= 0 ? 0 : std::min(pixels, kLargestPixelLimit),
                      std::memory_order_relaxed);
}

bool checkDimensions(int64_t width, int64_t height) { return checkSize(width, height, "opened"); }

bool checkPictureDimensions(int64_t width, int64_t height) {
    return checkSize(width, height, "handled");
}

}  // namespace orvantix::imagelib
