#pragma once

// The byte level of the stretch (v - low) / span, limited to 0..1, then nearest(x 255), found
// without a division. The level never falls as v grows (every step of that arithmetic keeps the
// order of its inputs), so it is the number of thresholds t1..t255 at or below v, where tk is the
// smallest float whose level is k or more; each tk is found once by bisection over the floats
// against the arithmetic itself. A value's bucket, a scaled float offset from `low`, also keeps
// the order, so every threshold of a lower bucket lies below the value and every one of a higher
// bucket above it: the level is the count of thresholds in lower buckets plus one when the
// bucket's own threshold is at or below the value, provided no bucket holds two thresholds.

#include <cstdint>
#include <vector>

namespace orvantix::enhance::noise {

/// The stretch's level of `value`, by the defining arithmetic: (value - low) / span in double,
/// stored in single precision, limited to 0..1, then nearest(x 255) halves away from zero.
std::uint8_t stretchedLevel(float value, double low, double span);

/// The lookup tables of one stretch. 8 bytes per bucket; built in well under a millisecond.
class StretchLevels {
public:
    static constexpr int kDefaultBuckets = 2048;

    /// Tables for the stretch by `low` and `span` (span > 0) over `buckets` buckets (at
    /// least 1). Throws std::invalid_argument otherwise.
    StretchLevels(double low, double span, int buckets = kDefaultBuckets);

    /// False when some bucket holds two thresholds (a stretch too narrow for the buckets, or a
    /// level that jumps by two at one float): the tables must not be used then, the division must.
    bool isExact() const { return m_exact; }
    /// The smallest float whose level is `level` or more, for `level` 1..255.
    float threshold(int level) const { return m_thresholds[level]; }

    /// Bucket of `value`: trunc(min(max((value - lowest) x scale, 0), buckets - 1)) in single
    /// precision, 0 for NaN. The vector forms compute the same.
    int bucketOf(float value) const {
        float scaled = (value - m_lowest) * m_scale;
        if (!(scaled > 0.0f)) scaled = 0.0f;
        if (scaled > m_lastBucket) scaled = m_lastBucket;
        return static_cast<int>(scaled);
    }
    /// The level of `value` from the tables; equal to `stretchedLevel` when `isExact()`.
    std::uint8_t levelOf(float value) const {
        const int bucket = bucketOf(value);
        return static_cast<std::uint8_t>(m_levelBelowStore[static_cast<std::size_t>(bucket)] +
                                         (value >= m_innerThresholdStore[static_cast<std::size_t>(bucket)] ? 1 : 0));
    }

    float lowest() const { return m_lowest; }
    float scale() const { return m_scale; }
    float lastBucket() const { return m_lastBucket; }
    /// Per bucket: the number of thresholds in lower buckets.
    const std::int32_t* levelBelow() const { return m_levelBelowStore.data(); }
    /// Per bucket: its own threshold, or NaN when it holds none (no value compares at or above NaN).
    const float* innerThreshold() const { return m_innerThresholdStore.data(); }

private:
    float m_thresholds[256];
    float m_lowest;
    float m_scale;
    float m_lastBucket;
    bool m_exact = true;
    std::vector<std::int32_t> m_levelBelowStore;
    std::vector<float> m_innerThresholdStore;
};

}  // namespace orvantix::enhance::noise
