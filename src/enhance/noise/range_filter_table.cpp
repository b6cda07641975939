/*
 * Builds the range weight and weighted value for every (centre, neighbour) pair of byte levels on
 * one filter scale, and repacks that table as interleaved single-precision pairs. Each entry
 * repeats the kernel's neighbour arithmetic, so a lookup equals the computation.
 */
#include "enhance/noise/range_filter_kernel.h"

#include "enhance/common/float_image.h"

namespace orvantix::enhance::kernel {

LevelPairTable levelPairTable(float scale) {
    float levels[256];
    // The 256 possible scaled levels are computed once, and all 65536 pairs reuse them.
    for (int level = 0; level < 256; ++level) levels[level] = scaledUnitLevel(level, scale);
    LevelPairTable table;
    table.weights.resize(256 * 256);
    table.values.resize(256 * 256);
    for (int centre = 0; centre < 256; ++centre)
        for (int neighbour = 0; neighbour < 256; ++neighbour) {
            const double a = levels[neighbour];
            const double difference = a - static_cast<double>(levels[centre]);
            // The weight is rounded to single precision before the weighted value uses it, as in
            // the kernel. For example, equal levels give a difference of 0, a weight of 1 and a
            // value of a.
            const float weight = static_cast<float>(1.0 / (1.0 + difference * difference));
            // The index centre x 256 + neighbour is the one `addLevelPair` reads.
            table.weights[static_cast<std::size_t>(centre) * 256 + neighbour] = weight;
            table.values[static_cast<std::size_t>(centre) * 256 + neighbour] =
                static_cast<float>(a * static_cast<double>(weight));
        }
    return table;
}

PackedLevelPairs packLevelPairs(const LevelPairTable& table) {
    PackedLevelPairs packed;
    // Each entry holds two floats: the weight, then the weighted value.
    packed.pairs.resize(2 * table.weights.size());
    for (std::size_t index = 0; index < table.weights.size(); ++index) {
        // Both doubles were stored from floats, so this narrowing is exact.
        packed.pairs[2 * index] = static_cast<float>(table.weights[index]);
        packed.pairs[2 * index + 1] = static_cast<float>(table.values[index]);
    }
    return packed;
}

}  // namespace orvantix::enhance::kernel
