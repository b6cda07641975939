#pragma once

#include <orvantix/ifl.h>

#include <string>

namespace orvantix::imagelib {

/// Records why the current call failed, for IFL_GetLastError on this thread. Returns false so
/// readers and writers can `return fail(...)`.
bool fail(IflError code, std::string message);
/// fail() for the exception barrier: never throws, and records `code` even when there is no
/// memory left for the message (which is then empty).
void failWithoutThrowing(IflError code, const char* message) noexcept;
/// Clears the last error (a successful entry point calls this first).
void clearError();
IflError lastErrorCode();
const std::string& lastErrorMessage();

/// The largest picture, in pixels, that allocating calls accept.
int64_t maxPixels();
void setMaxPixels(int64_t pixels);

/// True when width x height is positive and within the pixel limit, and width x height x 3
/// fits a signed 32-bit count; otherwise records IFL_ERROR_TOO_LARGE naming the size.
bool checkDimensions(int64_t width, int64_t height);

}  // namespace orvantix::imagelib
