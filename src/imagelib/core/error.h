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

/// The largest picture, in pixels, that readers and the entry points taking pictures accept:
/// the one set by setMaxPixels, or else the pixel budget (core/pixel_budget.h) worked out once
/// from ORVANTIX_PIXEL_LIMIT and the machine's memory.
int64_t maxPixels();
/// Sets the limit (at most kLargestPixelLimit); values <= 0 go back to the pixel budget.
void setMaxPixels(int64_t pixels);

/// True when width x height is positive and within the pixel limit; otherwise records
/// IFL_ERROR_TOO_LARGE with a message naming the size, the limit and how to change it.
/// Every reader checks a picture's size this way before allocating for it.
bool checkDimensions(int64_t width, int64_t height);
/// The same check for a picture a caller hands over (writers, conversions, geometry), whose
/// message speaks of handling rather than opening it.
bool checkPictureDimensions(int64_t width, int64_t height);

}  // namespace orvantix::imagelib
