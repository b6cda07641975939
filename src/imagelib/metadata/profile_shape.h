#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvantix::imagelib {

/// Why the ICC profile `profile` is beyond the bounds of metadata_limits.h: its size, a
/// multi-process element tag with more elements than allowed or listing the same bytes more
/// than once, or a colour lookup table with more grid points than allowed; empty when it is
/// within them. Reads only the tag table and the headers of the lookup tags, so LittleCMS is
/// asked about a profile only once its cost is known to be small. A profile too damaged to
/// walk is left to LittleCMS to refuse.
std::string profileBeyondBounds(std::span<const uint8_t> profile);

}  // namespace orvantix::imagelib
