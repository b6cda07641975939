/*
 * Routes the stretch to a vector path in three forms: in place with bytes, bytes only by division,
 * and bytes only from `StretchLevels` tables. The public forms pass
 * `fastestPathOf(kStretchPaths)`; the `...On` forms take the path explicitly.
 */
#include "enhance/noise/stretch_to_bytes.h"

#include "enhance/noise/stretch_to_bytes_vector.h"

namespace orvantix::enhance::noise {

void stretchToBytesOn(VectorPath path, float* values, std::uint8_t* bytes, std::size_t count, double low, double span) {
    if (path == VectorPath::Avx2)
        stretchToBytesAvx2(values, bytes, count, low, span);
    else
        stretchPortable<true>(values, values, bytes, count, low, span);
}

void stretchOnlyToBytesOn(VectorPath path, const float* values, std::uint8_t* bytes, std::size_t count, double low,
                          double span) {
    if (path == VectorPath::Avx2)
        stretchOnlyToBytesAvx2(values, bytes, count, low, span);
    else
        stretchPortable<false>(values, nullptr, bytes, count, low, span);
}

void stretchOnlyToBytesOn(VectorPath path, const float* values, std::uint8_t* bytes, std::size_t count, double low,
                          double span, const StretchLevels& levels) {
    // When a bucket holds two thresholds the tables lose a level, so the division decides every
    // byte.
    if (!levels.isExact()) {
        stretchOnlyToBytesOn(path, values, bytes, count, low, span);
    } else if (path == VectorPath::Avx2) {
        stretchOnlyToBytesByTableAvx2(values, bytes, count, levels);
    } else {
        // This is the scalar form of the table lookup, one bucket and one comparison per value.
        for (std::size_t i = 0; i < count; ++i) bytes[i] = levels.levelOf(values[i]);
    }
}

void stretchToBytes(float* values, std::uint8_t* bytes, std::size_t count, double low, double span) {
    // The path is chosen again on each call.
    stretchToBytesOn(fastestPathOf(kStretchPaths), values, bytes, count, low, span);
}

void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span) {
    stretchOnlyToBytesOn(fastestPathOf(kStretchPaths), values, bytes, count, low, span);
}

void stretchOnlyToBytes(const float* values, std::uint8_t* bytes, std::size_t count, double low, double span,
                        const StretchLevels& levels) {
    stretchOnlyToBytesOn(fastestPathOf(kStretchPaths), values, bytes, count, low, span, levels);
}

}  // namespace orvantix::enhance::noise
