#include "ui/display_profile_checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <set>

namespace orvantix::ui {
namespace {

// A profile's table has a handful of elements (curves, matrix, grid, curves); a chain of many
// more is no real device's description, and each element is paid for on every colour sampled.
constexpr cmsUInt32Number kMaxElements = 32;
// A 3-input grid of 101 points a side; real profiles use 17 to 65.
constexpr std::uint32_t kMaxGridPoints = 101 * 101 * 101;
// LittleCMS builds an 8-bit RGB transform by sampling the profile's tables on a 33-point grid.
constexpr double kSamplesPerBuild = 33.0 * 33.0 * 33.0;
// The longest the display may wait for a transform, as predicted from timing the tables.
constexpr std::chrono::duration<double> kLongestBuild = std::chrono::seconds(1);

constexpr std::array<cmsTagSignature, 6> kTableTags = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag,
                                                       cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag};

// Black, white, the greys between, primaries and secondaries, and a few colours inside the cube.
constexpr std::array<std::array<std::uint8_t, 3>, 12> kProbeColours = {{{0, 0, 0},
                                                                        {255, 255, 255},
                                                                        {64, 64, 64},
                                                                        {128, 128, 128},
                                                                        {192, 192, 192},
                                                                        {255, 0, 0},
                                                                        {0, 255, 0},
                                                                        {0, 0, 255},
                                                                        {255, 255, 0},
                                                                        {0, 255, 255},
                                                                        {200, 120, 40},
                                                                        {40, 90, 160}}};

/// False when the table under `tag` is a chain of processing elements longer than the bound,
/// read from its header alone: LittleCMS walks the whole chain to link each element it reads,
/// so merely reading a chain of tens of thousands takes minutes.
bool elementCountWithinBounds(cmsHPROFILE profile, cmsTagSignature tag) {
    // Type signature, 4 reserved bytes, input and output channels (2 bytes each), element count.
    std::array<std::uint8_t, 16> header{};
    if (cmsReadRawTag(profile, tag, header.data(), header.size()) < header.size()) return false;
    const auto bigEndian = [&header](std::size_t at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    return bigEndian(0) != cmsSigMultiProcessElementType || bigEndian(12) <= kMaxElements;
}

/// Counts grid points and stops once there are too many.
cmsInt32Number countGridPoint(const cmsUInt16Number[], cmsUInt16Number[], void* count) {
    return ++*static_cast<std::uint32_t*>(count) <= kMaxGridPoints;
}

bool gridWithinBounds(cmsStage* stage) {
    std::uint32_t count = 0;
    cmsStageSampleCLut16bit(stage, countGridPoint, &count, SAMPLER_INSPECT);
    return count <= kMaxGridPoints;
}

/// The time one colour takes through `table`: the best of a few rounds over the probe colours,
/// so that a moment's preemption of this thread does not count.
std::chrono::duration<double> timePerColour(const cmsPipeline* table) {
    std::array<cmsFloat32Number, cmsMAXCHANNELS> in{};
    std::array<cmsFloat32Number, cmsMAXCHANNELS> out{};
    auto best = std::chrono::duration<double>::max();
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& colour : kProbeColours) {
            std::transform(colour.begin(), colour.end(), in.begin(), [](std::uint8_t v) { return v / 255.0f; });
            cmsPipelineEvalFloat(in.data(), out.data(), table);
        }
        best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
    }
    return best / static_cast<double>(kProbeColours.size());
}

bool tableFitForDisplay(const cmsPipeline* table) {
    if (cmsPipelineStageCount(table) > kMaxElements) return false;
    if (cmsPipelineInputChannels(table) > cmsMAXCHANNELS || cmsPipelineOutputChannels(table) > cmsMAXCHANNELS)
        return false;
    for (cmsStage* stage = cmsPipelineGetPtrToFirstStage(table); stage != nullptr; stage = cmsStageNext(stage)) {
        if (cmsStageType(stage) == cmsSigCLutElemType && !gridWithinBounds(stage)) return false;
    }
    // Elements of few points can still cost much each (a curve of thousands of segments).
    return timePerColour(table) * kSamplesPerBuild <= kLongestBuild;
}

}  // namespace

bool tablesFitForDisplay(cmsHPROFILE profile) {
    return std::all_of(kTableTags.begin(), kTableTags.end(), [profile](cmsTagSignature tag) {
        if (!cmsIsTag(profile, tag)) return true;
        if (!elementCountWithinBounds(profile, tag)) return false;
        const auto* table = static_cast<const cmsPipeline*>(cmsReadTag(profile, tag));
        return table != nullptr && tableFitForDisplay(table);
    });
}

bool keepsColoursApart(cmsHTRANSFORM transform) {
    std::set<std::uint32_t> shown;
    for (const auto& colour : kProbeColours) {
        // BGRA, as the display's pixels are.
        const std::array<std::uint8_t, 4> in = {colour[2], colour[1], colour[0], 255};
        std::array<std::uint8_t, 4> out{};
        cmsDoTransform(transform, in.data(), out.data(), 1);
        shown.insert(std::uint32_t{out[0]} | std::uint32_t{out[1]} << 8 | std::uint32_t{out[2]} << 16);
    }
    return shown.size() > 1;
}

}  // namespace orvantix::ui
