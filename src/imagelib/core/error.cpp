#include "core/error.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace orvantix::imagelib {
namespace {

struct LastError {
    IflError code = IFL_OK;
    std::string message;
};

thread_local LastError t_lastError;

// width x height x 3 must fit the signed 32-bit counts the document uses.
constexpr int64_t kDefaultMaxPixels = std::numeric_limits<int32_t>::max() / 3;
std::atomic<int64_t> g_maxPixels{kDefaultMaxPixels};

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

int64_t maxPixels() { return g_maxPixels.load(std::memory_order_relaxed); }

void setMaxPixels(int64_t pixels) {
    g_maxPixels.store(pixels <= 0 || pixels > kDefaultMaxPixels ? kDefaultMaxPixels : pixels,
                      std::memory_order_relaxed);
}

bool checkDimensions(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return fail(IFL_ERROR_TOO_LARGE, "the picture has no pixels (" + std::to_string(width) +
                                             " x " + std::to_string(height) + ")");
    if (width > maxPixels() || height > maxPixels() || width * height > maxPixels())
        return fail(IFL_ERROR_TOO_LARGE, "the picture is too large (" + std::to_string(width) +
                                             " x " + std::to_string(height) + " pixels)");
    return true;
}

}  // namespace orvantix::imagelib
