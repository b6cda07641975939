#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvantix::imagelib {

/// What LittleCMS makes of an embedded ICC profile.
struct ProfileCheck {
    bool usable = false;      ///< an RGB profile a transform to sRGB can be built from
    std::string description;  ///< the profile's own description (may be empty)
    std::string problem;      ///< why it is not usable
};

/// Checks that `profile` is an ICC profile of RGB colours that LittleCMS can convert to sRGB:
/// our pixels are always RGB, so a grey or CMYK profile no longer describes them.
ProfileCheck checkColourProfile(std::span<const uint8_t> profile);

}  // namespace orvantix::imagelib
