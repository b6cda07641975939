// The fast paths (tables per channel sum or value, rows on all cores) against the plain
// one-pixel-at-a-time transcriptions: same bytes, same cut levels, same progress.
#include "support/balance_pictures.h"
#include "enhance/balance/auto_balance.h"
#include "enhance/balance/byte_map.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/balance/manual_balance_release.h"
#include "enhance/balance/saturation.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "enhance/grey_sepia/tone.h"
#include "enhance/histogram/brightness.h"
#include "enhance/histogram/histogram.h"
#include "enhance/transcription/auto_balance.h"
#include "enhance/transcription/grey_sepia.h"
#include "enhance/transcription/histogram.h"
#include "enhance/transcription/manual_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>

namespace orvantix::enhance {
namespace {

// The name feeds SCOPED_TRACE so a failure identifies the picture.
struct NamedPicture {
    std::string name;
    Image picture;
};

// The pictures span a photo, random pictures over several value ranges, a single column of 300
// rows and a single row of 301 pixels, plus one flat colour whose cut levels coincide.
std::vector<NamedPicture> pictures() {
    std::vector<NamedPicture> all;
    all.push_back({"elephants photo", testing::elephants192x108()});
    all.push_back({"random full range", testing::randomBalancePicture(97, 131, 1)});
    all.push_back({"random low contrast", testing::randomBalancePicture(160, 200, 2, 70, 170)});
    all.push_back({"random dark", testing::randomBalancePicture(64, 140, 3, 0, 60)});
    all.push_back({"random bright", testing::randomBalancePicture(140, 64, 4, 190, 255)});
    all.push_back({"one column", testing::randomBalancePicture(1, 300, 5, 20, 230)});
    all.push_back({"one row", testing::randomBalancePicture(301, 1, 6, 20, 230)});
    all.push_back({"single colour", testing::filled(50, 130, {12, 200, 77})});
    return all;
}

// Holds the output bytes together with a summary of the progress that the kernel reported.
struct Outcome {
    Image picture;
    int advances = 0;
    float step = 0.0f;
    int opened = 0;
    int closed = 0;
};

Outcome run(const Image& input, const std::function<void(Image&, ProgressSink&)>& kernel) {
    // The kernel runs on a copy, so the same input serves both implementations unchanged.
    Outcome outcome{input.copy()};
    testing::RecordingProgress progress;
    kernel(outcome.picture, progress);
    outcome.advances = progress.advances();
    outcome.step = progress.step();
    outcome.opened = progress.opened;
    outcome.closed = progress.closed;
    return outcome;
}

// Runs both kernels on the same input and requires identical bytes, advance counts, step sizes and
// open/close counts.
void expectSame(const Image& input, const std::function<void(Image&, ProgressSink&)>& fast,
                const std::function<void(Image&, ProgressSink&)>& plain) {
    const Outcome a = run(input, fast);
    const Outcome b = run(input, plain);
    EXPECT_TRUE(a.picture == b.picture);
    EXPECT_EQ(a.advances, b.advances);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.opened, b.opened);
    EXPECT_EQ(a.closed, b.closed);
}

TEST(FastMatchesReference, AutoBalanceGreyAndSepia) {
    for (const NamedPicture& p : pictures()) {
        SCOPED_TRACE(p.name);
        // Free functions convert to the std::function parameter directly.
        expectSame(p.picture, enhance::autoBalance, transcription::autoBalance);
        expectSame(p.picture, enhance::convertToGrey, transcription::convertToGrey);
        expectSame(p.picture, enhance::convertToSepia, transcription::convertToSepia);
    }
}

TEST(FastMatchesReference, HistogramAnalysis) {
    for (const NamedPicture& p : pictures()) {
        SCOPED_TRACE(p.name);
        const HistogramAnalysis fast = analyseHistogram(p.picture);
        const HistogramAnalysis plain = transcription::analyseHistogram(p.picture);
        EXPECT_EQ(fast.heights, plain.heights);
        EXPECT_EQ(fast.cutLevels, plain.cutLevels);
    }
}

// Every slider alone at several values, then mixed settings.
std::vector<BalanceSliders> sliderSettings() {
    // Fields are in the order brightness, saturation, contrast, darkArea. Each of the first three
    // is tried alone at signed values up to ±50, darkArea at 1–100, then some mixes, both extremes
    // and all zero.
    std::vector<BalanceSliders> settings;
    for (int v : {-50, -33, -25, -1, 1, 7, 25, 50}) {
        settings.push_back({v, 0, 0, 0});
        settings.push_back({0, v, 0, 0});
        settings.push_back({0, 0, v, 0});
    }
    for (int d : {1, 3, 37, 60, 99, 100}) settings.push_back({0, 0, 0, d});
    settings.push_back({13, -17, 29, 45});
    settings.push_back({-40, 44, -50, 100});
    settings.push_back({50, 50, 50, 100});
    settings.push_back({-50, -50, -50, 100});
    settings.push_back({0, 0, 0, 0});
    return settings;
}

std::string describe(const BalanceSliders& s) {
    return "sliders " + std::to_string(s.brightness) + " " + std::to_string(s.saturation) + " " +
           std::to_string(s.contrast) + " " + std::to_string(s.darkArea);
}

TEST(FastMatchesReference, RebalanceOverTheSliderRanges) {
    for (const NamedPicture& p : pictures()) {
        for (const BalanceSliders& s : sliderSettings()) {
            SCOPED_TRACE(p.name + " " + describe(s));
            // rebalance writes into a separate working picture, which is then moved back so run()
            // finds the result in picture.
            const auto fast = [&s](Image& picture, ProgressSink& progress) {
                Image working;
                enhance::rebalance(picture, working, s, progress);
                picture = std::move(working);
            };
            const auto plain = [&s](Image& picture, ProgressSink& progress) {
                Image working;
                transcription::rebalance(picture, working, s, progress);
                picture = std::move(working);
            };
            expectSame(p.picture, fast, plain);
        }
    }
}

TEST(FastMatchesReference, ReleaseRebuildsAndAnalysesInOneWalk) {
    // The pictures cover one and two threads (under and over 128 rows) and rows whose length
    // leaves every remainder of the 16-pixel vector step; the working picture starts at another
    // size or at the base's.
    for (const NamedPicture& p : pictures()) {
        // Counted once from the untouched base and reused for every slider setting.
        const DistributionCounts baseCounts = countDistributions(p.picture);
        for (const BalanceSliders& s : sliderSettings()) {
            SCOPED_TRACE(p.name + " " + describe(s));
            HistogramAnalysis analysis;
            const Outcome fast = run(p.picture, [&](Image& picture, ProgressSink& progress) {
                // Negative brightness starts the working picture at 3×2 and other settings start
                // it at the base's size, covering both starting states of the output.
                Image working = s.brightness < 0 ? Image::allocate(3, 2) : picture.copy();
                analysis = rebalanceAndAnalyse(picture, baseCounts, working, s, progress);
                picture = std::move(working);
            });
            const Outcome plain = run(p.picture, [&s](Image& picture, ProgressSink& progress) {
                Image working;
                transcription::rebalance(picture, working, s, progress);
                picture = std::move(working);
            });
            EXPECT_TRUE(fast.picture == plain.picture);
            EXPECT_EQ(fast.advances, plain.advances);
            EXPECT_EQ(fast.step, plain.step);
            // Exactly one open and one close, so the analysis runs inside the same progress
            // session as the rebuild.
            EXPECT_EQ(fast.opened, 1);
            EXPECT_EQ(fast.closed, 1);
            // The one-walk analysis must equal a separate reference analysis of the reference
            // output.
            const HistogramAnalysis expected = transcription::analyseHistogram(plain.picture);
            EXPECT_EQ(analysis.heights, expected.heights);
            EXPECT_EQ(analysis.cutLevels, expected.cutLevels);
        }
    }
}

TEST(FastMatchesReference, StretchOfEachDistributionWithFoundAndDraggedCuts) {
    for (const NamedPicture& p : pictures()) {
        const HistogramAnalysis analysis = analyseHistogram(p.picture);
        for (Distribution d : {Distribution::Brightness, Distribution::Red, Distribution::Green, Distribution::Blue}) {
            for (const CutLevels cuts :
                 {analysis.cutLevelsOf(d), CutLevels{1, 256}, CutLevels{40, 51}, CutLevels{0, 255}}) {
                SCOPED_TRACE(p.name + " distribution " + std::to_string(static_cast<int>(d)) + " cuts " +
                             std::to_string(cuts.dark) + ".." + std::to_string(cuts.bright));
                expectSame(
                    p.picture,
                    [&](Image& picture, ProgressSink& progress) {
                        enhance::stretchDistribution(picture, d, cuts, progress);
                    },
                    [&](Image& picture, ProgressSink& progress) {
                        transcription::stretchDistribution(picture, d, cuts, progress);
                    });
            }
        }
    }
}

// Each vector path is its own test case, skipped (and reported as skipped) where this processor
// does not run it.
class PathTest : public ::testing::TestWithParam<VectorPath> {
protected:
    void SetUp() override {
        // Skipping here marks each unsupported path as skipped instead of passed.
        if (!runsVectorPath(GetParam())) GTEST_SKIP() << "this processor does not run the path";
    }
};
using SaturationPaths = PathTest;
using TonePaths = PathTest;
using BrightnessPaths = PathTest;
using ByteMapPaths = PathTest;

// Each parameterised case is named after its vector path.
std::string pathName(const ::testing::TestParamInfo<VectorPath>& info) { return vectorPathName(info.param); }

TEST_P(SaturationPaths, VectorSaturationRowsMatchScalarOnes) {
    const VectorPath path = GetParam();
    // Without a gain curve (the AVX-512 path's look-up-free branch), with gains up to 5.4, and
    // with gains up to 80 (beyond the AVX-512 path's quick end of the search, which then leaves
    // the rows to the AVX2 path), saturation factors across 0..2 with every brightness offset
    // sign, on rows of every length around the 16-pixel step: the same bytes, nothing written
    // past the row, and the same counts.
    std::mt19937 random(17);
    const Image source = testing::randomBalancePicture(1003, 1, 8);
    const auto randomGains = [&random](double largest) {
        std::uniform_real_distribution<double> gain(0.0, largest);
        std::array<float, 256> gains{};
        for (float& g : gains) g = static_cast<float>(gain(random));
        return gains;
    };
    // Gains of 1 everywhere cover the case without a gain curve.
    std::array<float, 256> unitGains{};
    unitGains.fill(1.0f);
    const std::pair<std::string, std::array<float, 256>> gainSets[] = {
        {"unit gains", unitGains}, {"gains to 5.4", randomGains(5.4)}, {"gains to 80", randomGains(80.0)}};
    // Lengths 0..39 cover zero and every remainder of the 16-pixel step, and 1003 covers a full
    // row.
    std::vector<std::size_t> lengths(40);
    for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = i;
    lengths.push_back(1003);
    for (const auto& [gainName, gains] : gainSets) {
        for (const float factor : {0.0f, 0.02f, 0.5f, 0.98f, 1.3f, 1.5f, 2.0f}) {
            const SaturationCurves curves = saturationCurves(gains, factor);
            // Bounded rounding is expected for every gain set except the one reaching 80.
            EXPECT_EQ(curves.boundedRounding, gainName != "gains to 80");
            for (const int offset : {-150, 0, 33}) {
                for (const std::size_t pixels : lengths) {
                    SCOPED_TRACE(gainName + " factor " + std::to_string(factor) + " offset " + std::to_string(offset) +
                                 " pixels " + std::to_string(pixels));
                    Image scalar = Image::allocate(1003, 1);
                    // Both outputs are prefilled with 7, so a byte written past pixels makes the
                    // full-buffer comparison fail.
                    std::fill(scalar.data(), scalar.data() + scalar.byteCount(), std::uint8_t{7});
                    saturateRowOn(VectorPath::Generic, source.data(), scalar.data(), pixels, curves, offset);
                    DistributionCounts expected{};
                    // The expected counts come from the scalar output: distribution 0 is the
                    // rounded channel mean and distributions 1..3 are the channels.
                    for (std::size_t p = 0; p < pixels; ++p) {
                        const std::uint8_t* q = scalar.data() + 3 * p;
                        ++expected[0][static_cast<std::size_t>(std::lround((q[0] + q[1] + q[2]) / 3.0))];
                        for (std::size_t c = 0; c < 3; ++c) ++expected[c + 1][q[c]];
                    }
                    Image vector = Image::allocate(1003, 1);
                    std::fill(vector.data(), vector.data() + vector.byteCount(), std::uint8_t{7});
                    DistributionTally tally;
                    // Only the vector call passes a tally, so counting is tested on the vector
                    // path alone.
                    saturateRowOn(path, source.data(), vector.data(), pixels, curves, offset, &tally);
                    ASSERT_TRUE(vector == scalar);
                    DistributionCounts counts{};
                    tally.addTo(counts);
                    ASSERT_EQ(counts, expected);
                }
            }
        }
    }
}

TEST_P(TonePaths, EveryTonePathGivesTheDefinedBytesForEveryChannelSum) {
    const VectorPath path = GetParam();
    // Pixel s has channel sum s, for every sum 0..765, followed by random pixels; 800 pixels
    // leave a tail that is not a whole vector step.
    Image row = testing::randomBalancePicture(800, 1, 12);
    // R = min(s,255), G = clamp(s−255), B = max(s−510,0) sum to s. For example, s = 600 gives 255,
    // 255, 90.
    for (int s = 0; s < 766; ++s)
        testing::put(
            row, s, 0,
            {static_cast<std::uint8_t>(std::min(s, 255)), static_cast<std::uint8_t>(std::clamp(s - 255, 0, 255)),
             static_cast<std::uint8_t>(std::max(s - 510, 0))});
    for (const ToneEffect effect : {ToneEffect::Grey, ToneEffect::Sepia}) {
        Image expected = row.copy();
        NullProgress progress;
        if (effect == ToneEffect::Grey)
            transcription::convertToGrey(expected, progress);
        else
            transcription::convertToSepia(expected, progress);
        SCOPED_TRACE(effect == ToneEffect::Grey ? "grey" : "sepia");
        Image toned = row.copy();
        // Toning is done in place on one row and must match the reference whole-picture
        // conversion.
        toneRowOn(path, effect, toned.data(), 800);
        EXPECT_TRUE(toned == expected);
    }
}

TEST_P(BrightnessPaths, EveryBrightnessPathGivesTheRoundedMeanOfEveryChannelSum) {
    const VectorPath path = GetParam();
    // Pixel s has channel sum s, for every sum 0..765, then random pixels; every start and
    // length around the 32-pixel step.
    Image row = testing::randomBalancePicture(900, 1, 13);
    for (int s = 0; s < 766; ++s)
        testing::put(
            row, s, 0,
            {static_cast<std::uint8_t>(std::min(s, 255)), static_cast<std::uint8_t>(std::clamp(s - 255, 0, 255)),
             static_cast<std::uint8_t>(std::max(s - 510, 0))});
    // std::lround rounds half away from zero: a sum of 1 gives 0.33 → 0, and a sum of 2 gives 0.67
    // → 1.
    std::vector<std::uint8_t> expected(900);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::uint8_t* p = row.data() + 3 * i;
        expected[i] = static_cast<std::uint8_t>(std::lround((p[0] + p[1] + p[2]) / 3.0));
    }
    // Byte 900 is a guard that a write past the end would change.
    std::vector<std::uint8_t> brightness(900 + 1, 7);
    brightnessOfPixelsOn(path, row.data(), 900, brightness.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), brightness.begin()));
    EXPECT_EQ(brightness[900], 7);
    // Starts 0 and 5 with lengths 0..69 cover misaligned starts and every remainder of the
    // 32-pixel step, each run with its own guard byte.
    for (const std::size_t start : {std::size_t{0}, std::size_t{5}})
        for (std::size_t count = 0; count < 70; ++count) {
            std::vector<std::uint8_t> part(count + 1, 7);
            brightnessOfPixelsOn(path, row.data() + 3 * start, count, part.data());
            ASSERT_TRUE(std::equal(part.begin(), part.end() - 1, expected.begin() + static_cast<std::ptrdiff_t>(start)))
                << start << " " << count;
            ASSERT_EQ(part[count], 7) << start << " " << count;
        }
}

TEST(FastMatchesReference, BrightnessCountsArePixelByPixelCounts) {
    for (const NamedPicture& p : pictures()) {
        SCOPED_TRACE(p.name);
        ValueCounts expected{};
        const std::uint8_t* byte = p.picture.data();
        for (std::size_t i = 0; i < p.picture.byteCount(); i += 3)
            ++expected[static_cast<std::size_t>(std::lround((byte[i] + byte[i + 1] + byte[i + 2]) / 3.0))];
        // countBrightness must give the same histogram as the pixel-by-pixel rounded means above.
        EXPECT_EQ(countBrightness(p.picture), expected);
    }
}

TEST_P(ByteMapPaths, EveryByteMapPathMapsExactlyTheBytesAsked) {
    const VectorPath path = GetParam();
    // Lengths around the 64-byte step and rows whose channel bytes cross block edges.
    std::mt19937 random(23);
    // A random table, so a byte that is mapped twice or not mapped at all shows up.
    ByteMap map{};
    for (auto& value : map) value = static_cast<std::uint8_t>(random());
    const Image source = testing::randomBalancePicture(100, 1, 31);
    // Bytes at index count and beyond must keep the 7. A count of 300 is the whole 100-pixel row.
    for (const std::size_t count : {0, 1, 63, 64, 65, 128, 200, 300}) {
        std::vector<std::uint8_t> out(source.byteCount(), 7);
        mapBytesOn(path, source.data(), out.data(), count, map);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i < count ? map[source.data()[i]] : 7) << count << " byte " << i;
    }
    // Only bytes below 3 × pixels with i % 3 == channel change. For 22 pixels that is 66 bytes,
    // crossing the 64-byte edge, and 43 pixels gives 129 bytes, crossing 128.
    for (const std::size_t pixels : {1, 21, 22, 43, 64, 100}) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            Image row = source.copy();
            mapChannelOn(path, row.data(), pixels, channel, map);
            for (std::size_t i = 0; i < row.byteCount(); ++i) {
                const std::uint8_t before = source.data()[i];
                ASSERT_EQ(row.data()[i], i < 3 * pixels && i % 3 == channel ? map[before] : before)
                    << pixels << " pixels, channel " << channel << ", byte " << i;
            }
        }
    }
}

// Each suite is instantiated over its own list of paths, so each path becomes a separately named
// case.
INSTANTIATE_TEST_SUITE_P(FastMatchesReference, SaturationPaths, ::testing::ValuesIn(kSaturationPaths), pathName);
INSTANTIATE_TEST_SUITE_P(FastMatchesReference, TonePaths, ::testing::ValuesIn(kTonePaths), pathName);
INSTANTIATE_TEST_SUITE_P(FastMatchesReference, BrightnessPaths, ::testing::ValuesIn(kBrightnessPaths), pathName);
INSTANTIATE_TEST_SUITE_P(FastMatchesReference, ByteMapPaths, ::testing::ValuesIn(kByteMapPaths), pathName);

}  // namespace
}  // namespace orvantix::enhance
