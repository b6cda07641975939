#include "read/magick_failure.h"

#include <cstring>

namespace orvantix::imagelib {

IflError magickResourceFailure(const ExceptionInfo& exception) {
    const char* reason = exception.reason != nullptr ? exception.reason : "";
    if (std::strstr(reason, "memory allocation failed") != nullptr)
        return IFL_ERROR_MEMORY;
    // The pixel cache reports running out of memory and disk as its own kind of error, and the
    // width and height limits surface as an image error, not a resource one.
    if (exception.severity == ResourceLimitError || exception.severity == CacheError ||
        std::strstr(reason, "exceeds limit") != nullptr)
        return IFL_ERROR_TOO_LARGE;
    return IFL_OK;
}

std::string describeMagickException(const ExceptionInfo& exception) {
    std::string text = exception.reason != nullptr ? exception.reason : "unknown error";
    if (exception.description != nullptr)
        text += std::string(" (") + exception.description + ")";
    return text;
}

}  // namespace orvantix::imagelib
