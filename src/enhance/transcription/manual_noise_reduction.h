#pragma once

#include <vector>

#include "document/image.h"
#include "enhance/common/float_image.h"

namespace orvantix::enhance::transcription {

/// Manual noise reduction as a plain transcription of its definition: 24 single-precision
/// ring-sum planes (eight per channel: W0, V0, W1, V1, W2, V2, W3, V3), filled once, then
/// combined at each slider position. The yardstick for `ManualNoiseSession`; use that one.
class ManualNoiseReduction {
public:
    /// Fills the float image with v / 255 from `picture`, which must outlive this object.
    explicit ManualNoiseReduction(Image& picture);
    /// Fills the ring-sum planes (once per opening).
    void precompute();
    /// Filters at slider `position` (0..100) from the ring sums, stretches the result and writes
    /// it into the picture. A float image with one value throughout is divided back to its
    /// former scale and the picture is not written.
    void compute(int position);

private:
    float& plane(int channel, int member, std::int32_t x, std::int32_t y);

    Image& m_picture;
    FloatImage m_image;
    std::int32_t m_planeWidth = 0;
    std::vector<std::vector<float>> m_planes;
};

}  // namespace orvantix::enhance::transcription
