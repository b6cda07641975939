#pragma once

// What the container walkers of metadata_survey share: the parts of metadata and their size
// bounds, the blocks found so far, and reading a file's bytes without reading past its end.
#include "metadata/metadata_limits.h"
#include "metadata/metadata_survey.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::imagelib::survey {

enum Part { kExif, kXmp, kIptc, kProfile, kPartCount };

struct PartBound {
    const char* name;
    std::size_t maxBytes;
};

inline constexpr std::array<PartBound, kPartCount> kPartBounds = {{
    {"EXIF", kMaxExifBytes},
    {"XMP", kMaxXmpBytes},
    {"IPTC", kMaxIptcBytes},
    {"colour profile", kMaxProfileBytes},
}};

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

using Bytes = std::span<const uint8_t>;

inline std::string_view text(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

inline bool startsWith(Bytes bytes, std::string_view prefix) { return text(bytes).starts_with(prefix); }

/// The bytes from `at` on, at most `count` of them (fewer when the file ends first).
inline Bytes slice(Bytes bytes, std::size_t at, std::size_t count) {
    if (at >= bytes.size()) return {};
    return bytes.subspan(at, std::min(count, bytes.size() - at));
}

/// An unsigned number of `width` bytes at `at`, which the caller has checked are there.
inline uint32_t bigEndian(Bytes bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

inline uint32_t littleEndian(Bytes bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

/// The inflated bytes of zlib data, stopping once there are more than `cap`; nullopt when
/// zlib finds the stream damaged first (Exiv2 then says so itself).
std::optional<std::string> inflateAtMost(Bytes compressed, std::size_t cap);

/// A part beyond its size bound when inflating stopped at the bound, so its size is not known.
std::string inflatesBeyond(std::size_t limit);

/// The metadata blocks of one file, weighed part by part once the walk is done.
class Survey {
public:
    /// A block of `part` of `bytes` bytes; `problem` says why it alone is beyond the bounds
    /// (empty when it is not); `hide` hides it from Exiv2.
    void add(Part part, std::size_t bytes, std::string problem, MetadataPatch hide);
    /// An XMP packet: its shape and size.
    void addXmp(std::string_view packet, MetadataPatch hide);

    /// The patches that hide every block of `part`.
    std::vector<MetadataPatch> patchesOf(Part part) const;
    /// Each part with a block beyond the bounds, or whose blocks together are, left out.
    MetadataSurvey result() const;

private:
    struct Block {
        Part part;
        std::size_t bytes;
        std::string problem;
        MetadataPatch hide;
    };
    std::vector<Block> m_blocks;
};

/// The walkers, one per container: each adds the blocks of the file (which starts with its
/// container's signature) to `survey` as Exiv2 would find them.
void surveyJpeg(Bytes file, Survey& survey);
void surveyPng(Bytes file, Survey& survey);
void surveyTiff(Bytes file, Survey& survey);
void surveyPsd(Bytes file, Survey& survey);

}  // namespace orvantix::imagelib::survey
