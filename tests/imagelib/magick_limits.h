// Lowering MagickCore's resource limits for one test, so that a small picture meets the
// failures a large one meets under the system's policy.
#pragma once

#include <magick/MagickCore.h>

namespace orvantix::imagelib::test {

/// Lowers one limit for its lifetime (MagickCore only lets them go below its policy); the
/// previous value is put back. MagickCore must be running: read or write through it first.
class LowerMagickLimit {
public:
    LowerMagickLimit(ResourceType type, MagickSizeType limit)
        : m_type(type), m_previous(GetMagickResourceLimit(type)) {
        SetMagickResourceLimit(type, limit);
    }
    ~LowerMagickLimit() { SetMagickResourceLimit(m_type, m_previous); }
    LowerMagickLimit(const LowerMagickLimit&) = delete;
    LowerMagickLimit& operator=(const LowerMagickLimit&) = delete;

private:
    ResourceType m_type;
    MagickSizeType m_previous;
};

/// A pixel cache of at most 1,000 pixels or bytes, in memory, mapped or on disk.
struct TinyPixelCache {
    LowerMagickLimit area{AreaResource, 1000};
    LowerMagickLimit memory{MemoryResource, 1000};
    LowerMagickLimit map{MapResource, 1000};
    LowerMagickLimit disk{DiskResource, 1000};
};

}  // namespace orvantix::imagelib::test
