/*
 * Computes a stretch's byte level by the defining division and builds `StretchLevels`, whose
 * bucket tables give that level without a division. For each level 1..255 the constructor bisects
 * the float order to find the threshold, puts the threshold in its bucket, and then forms
 * per-bucket counts of the thresholds in lower buckets. The exact flag is cleared once any bucket
 * receives a second threshold.
 */
#include "enhance/noise/stretch_levels.h"

#include <bit>
#include <limits>
#include <stdexcept>

#include "enhance/common/nearest_level.h"

namespace orvantix::enhance::noise {

std::uint8_t stretchedLevel(float value, double low, double span) {
    // The result is rounded to float before it is limited, and the tables must reproduce that
    // rounding.
    float stretched = static_cast<float>((static_cast<double>(value) - low) / span);
    if (stretched < 0.0f) stretched = 0.0f;
    if (stretched > 1.0f) stretched = 1.0f;
    return nearestLevel(static_cast<double>(stretched) * 255.0);
}

namespace {

// Every float but NaN as an integer of the same order (both zeros as 0).
std::int64_t orderKey(float value) {
    // Non-negative patterns already ascend. A negative pattern maps to INT32_MIN - bits, so -0.0
    // gives 0, the smallest negative denormal gives -1, and larger magnitudes give lower keys.
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(value));
    return bits >= 0 ? bits : std::int64_t{std::numeric_limits<std::int32_t>::min()} - bits;
}

float fromOrderKey(std::int64_t key) {
    // This inverts `orderKey`; key 0 comes back as +0.
    const std::int64_t bits = key >= 0 ? key : std::int64_t{std::numeric_limits<std::int32_t>::min()} - key;
    return std::bit_cast<float>(static_cast<std::int32_t>(bits));
}

// The smallest float whose level is `level` or more: -infinity has level 0 and +infinity 255.
float thresholdOf(int level, double low, double span) {
    // Invariant: the level at `below` is under `level` and the level at `atOrAbove` reaches it.
    // This holds at the start for 1..255, and the keys between the infinities include no NaN.
    std::int64_t below = orderKey(-std::numeric_limits<float>::infinity());
    std::int64_t atOrAbove = orderKey(std::numeric_limits<float>::infinity());
    while (atOrAbove - below > 1) {
        const std::int64_t middle = below + (atOrAbove - below) / 2;
        if (stretchedLevel(fromOrderKey(middle), low, span) >= level)
            atOrAbove = middle;
        else
            below = middle;
    }
    // The two keys are now adjacent floats, so `atOrAbove` is the smallest float that qualifies.
    return fromOrderKey(atOrAbove);
}

}  // namespace

StretchLevels::StretchLevels(double low, double span, int buckets) {
    // Written as !(span > 0.0), the test also rejects a NaN span.
    if (!(span > 0.0) || buckets < 1) throw std::invalid_argument("stretch tables need a positive span and buckets");
    m_lowest = static_cast<float>(low);
    m_scale = static_cast<float>(buckets / span);
    m_lastBucket = static_cast<float>(buckets - 1);
    // Before the prefix sum, every bucket counts no lower thresholds.
    m_levelBelowStore.assign(static_cast<std::size_t>(buckets), 0);
    // NaN: no value is at or above it.
    m_innerThresholdStore.assign(static_cast<std::size_t>(buckets), std::numeric_limits<float>::quiet_NaN());
    std::vector<std::int32_t> held(static_cast<std::size_t>(buckets), 0);
    m_thresholds[0] = -std::numeric_limits<float>::infinity();
    for (int level = 1; level < 256; ++level) {
        m_thresholds[level] = thresholdOf(level, low, span);
        const auto bucket = static_cast<std::size_t>(bucketOf(m_thresholds[level]));
        // A second threshold in one bucket overwrites the first on the next line, so `levelOf`
        // would lose a level.
        if (++held[bucket] > 1) m_exact = false;
        m_innerThresholdStore[bucket] = m_thresholds[level];
    }
    // This prefix sum gives each bucket the number of thresholds in lower buckets. For example,
    // held {1, 0, 1} gives levelBelow {0, 1, 1}.
    for (std::size_t bucket = 1; bucket < held.size(); ++bucket)
        m_levelBelowStore[bucket] = m_levelBelowStore[bucket - 1] + held[bucket - 1];
}

}  // namespace orvantix::enhance::noise
