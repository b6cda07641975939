#pragma once

#include <cstdint>

namespace orvantix::imagelib {

/// No picture may be larger than this, whatever is asked: width x height x 3 must fit the
/// signed 32-bit counts the document and the row-bytes arguments use.
constexpr int64_t kLargestPixelLimit = INT32_MAX / 3;

/// The largest picture a machine with `memoryBytes` of memory (0: unknown) opens by default:
/// a quarter of the memory in RGB pixels (three bytes each), at most kLargestPixelLimit (which
/// is below a gigapixel).
int64_t defaultPixelBudget(uint64_t memoryBytes);

/// The pixel budget for an environment value of ORVANTIX_PIXEL_LIMIT (nullptr when unset):
/// a positive whole number of pixels, capped at kLargestPixelLimit, replaces the default;
/// anything else is ignored.
int64_t pixelBudget(const char* environmentValue, uint64_t memoryBytes);

/// The memory this process may count on, in bytes: the physical memory, or the limit of its
/// control group when that is lower; 0 when neither can be found.
uint64_t usableMemoryBytes();

}  // namespace orvantix::imagelib
