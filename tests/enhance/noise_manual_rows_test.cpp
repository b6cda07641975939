#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "enhance/noise/manual_noise_filter.h"
#include "enhance/noise/noise_constants.h"
#include "enhance/noise/stretch_to_bytes.h"
#include "support/noise_test_pictures.h"

namespace orvantix::enhance::manual_noise {
namespace {

// Row lengths around the vector widths (4 values per step for the filter, 16 for the stretch),
// so that every tail length occurs.
constexpr std::size_t kCounts[] = {0, 1, 3, 4, 5, 15, 16, 17, 31, 33, 64, 67};

TEST(ManualNoiseRows, Avx2FilterMatchesTheGenericOneBitForBit) {
    if (!runsVectorPath(VectorPath::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 random(21);
    std::uniform_real_distribution<float> weight(0.0f, 8.0f);
    std::uniform_real_distribution<float> value(0.0f, 180.0f);
    std::uniform_int_distribution<int> level(0, 255);
    const CentreValues centres = centreValues();
    const double ringWeights[4] = {1.0, 0.9600055, 0.8493658, 0.6925693};
    for (const std::size_t count : kCounts) {
        SCOPED_TRACE(count);
        std::vector<float> planes(6 * count + 1);
        for (std::size_t plane = 0; plane < 6; ++plane)
            for (std::size_t i = 0; i < count; ++i)
                planes[plane * count + i] = plane % 2 == 0 ? weight(random) : value(random);
        std::vector<std::uint8_t> levels(count + 4);
        for (std::uint8_t& byte : levels) byte = static_cast<std::uint8_t>(level(random));
        std::vector<float> generic(count + 1, -1.0f), avx2(count + 1, -1.0f);
        ValueRange genericRange{5.0f, 6.0f}, avx2Range{5.0f, 6.0f};
        filterFromRingSumsOn(VectorPath::Generic, planes.data(), count, levels.data(), centres, count, ringWeights,
                             generic.data(), genericRange);
        filterFromRingSumsOn(VectorPath::Avx2, planes.data(), count, levels.data(), centres, count, ringWeights,
                             avx2.data(), avx2Range);
        EXPECT_EQ(avx2, generic);
        EXPECT_EQ(avx2Range.smallest, genericRange.smallest);
        EXPECT_EQ(avx2Range.largest, genericRange.largest);
    }
}

TEST(ManualNoiseRows, Avx2StretchMatchesTheGenericOneByteForByte) {
    if (!runsVectorPath(VectorPath::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 random(22);
    // The range is narrower than the values, so that both limits clip, and every whole and half
    // level of the stretch occurs exactly.
    const double low = 10.0;
    const double span = 255.0;
    std::vector<float> values;
    for (int half = -20; half <= 530; ++half) values.push_back(static_cast<float>(low + half * 0.5));
    std::uniform_real_distribution<float> anywhere(0.0f, 280.0f);
    for (int i = 0; i < 2000; ++i) values.push_back(anywhere(random));
    for (const std::size_t count : kCounts) {
        SCOPED_TRACE(count);
        for (const std::size_t start : {std::size_t{0}, std::size_t{7}}) {
            std::vector<std::uint8_t> generic(count, 7), avx2(count, 7);
            noise::stretchOnlyToBytesOn(VectorPath::Generic, values.data() + start, generic.data(), count, low, span);
            noise::stretchOnlyToBytesOn(VectorPath::Avx2, values.data() + start, avx2.data(), count, low, span);
            EXPECT_EQ(avx2, generic);
        }
    }
    std::vector<std::uint8_t> generic(values.size()), avx2(values.size());
    noise::stretchOnlyToBytesOn(VectorPath::Generic, values.data(), generic.data(), values.size(), low, span);
    noise::stretchOnlyToBytesOn(VectorPath::Avx2, values.data(), avx2.data(), values.size(), low, span);
    EXPECT_EQ(avx2, generic);
    EXPECT_EQ(avx2.front(), 0);
    EXPECT_EQ(avx2[550], 255);
    // The stretch that keeps its values: the AVX2 build of the generic loop.
    std::vector<float> genericValues = values, avx2Values = values;
    noise::stretchToBytesOn(VectorPath::Generic, genericValues.data(), generic.data(), values.size(), low, span);
    noise::stretchToBytesOn(VectorPath::Avx2, avx2Values.data(), avx2.data(), values.size(), low, span);
    EXPECT_EQ(avx2, generic);
    EXPECT_EQ(avx2Values, genericValues);
}

// The eight-lane ring sums add their terms in another order than the definition; the sums are
// exact, so the stored planes must not differ in a single bit. The AVX2 build of the generic
// loop must not either. Widths give every length of the last, short group of eight values; the
// last row reaches the end of the picture's memory.
TEST(ManualNoiseRows, VectorRingSumsMatchTheDefinitionOrderBitForBit) {
    const kernel::LevelPairTable table = kernel::levelPairTable(kManualRangeScale);
    const kernel::PackedLevelPairs pairs = kernel::packLevelPairs(table);
    for (const VectorPath path : kRingSumsPaths) {
        if (path == VectorPath::Generic || !runsVectorPath(path)) continue;
        SCOPED_TRACE(vectorPathName(path));
        for (std::int32_t width = 7; width <= 17; ++width) {
            SCOPED_TRACE(width);
            const Image picture = testing::randomNoisePicture(width, 9, static_cast<std::uint32_t>(width));
            const std::int32_t firstColumn = kFilterRadius;
            const std::int32_t endColumn = width - kFilterRadius;
            const std::size_t planeValues = 3 * static_cast<std::size_t>(endColumn - firstColumn);
            for (std::int32_t y = kFilterRadius; y < picture.height() - kFilterRadius; ++y) {
                std::vector<float> inOrder(6 * planeValues + 8, -1.0f);
                std::vector<float> onPath(6 * planeValues + 8, -1.0f);
                const auto rowBytes = static_cast<std::ptrdiff_t>(picture.rowBytes());
                ringSumsOfRowOn(VectorPath::Generic, picture.row(y), rowBytes, table, pairs, firstColumn, endColumn,
                                inOrder.data(), planeValues);
                ringSumsOfRowOn(path, picture.row(y), rowBytes, table, pairs, firstColumn, endColumn, onPath.data(),
                                planeValues);
                EXPECT_EQ(onPath, inOrder) << "row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance::manual_noise
