// Entry points for errors, limits and buffers. They only copy, store and free, so they need
// no exception barrier (see guarded.h).
#include "core/error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {

IFL_API int IFL_GetLastError(char* message, int capacity) {
    using namespace orvantix::imagelib;
    if (message != nullptr && capacity > 0) {
        const std::string& text = lastErrorMessage();
        const std::size_t length = std::min<std::size_t>(text.size(), capacity - 1);
        std::memcpy(message, text.data(), length);
        message[length] = '\0';
    }
    return lastErrorCode();
}

IFL_API void IFL_SetMaxPixels(int64_t maxPixels) { orvantix::imagelib::setMaxPixels(maxPixels); }

IFL_API int64_t IFL_GetMaxPixels(void) { return orvantix::imagelib::maxPixels(); }

IFL_API void IFL_FreeBuffer(void* buffer) { std::free(buffer); }

}  // extern "C"
