#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvantix::imagelib {

/// Bytes to change in a copy of the file so that Exiv2 passes over one block of metadata: a
/// JPEG segment's or PNG chunk's signature, a TIFF entry's count, a PSD resource's number.
struct MetadataPatch {
    std::size_t offset = 0;
    std::vector<uint8_t> bytes;
};

/// What a file's containers hold before Exiv2 is asked to read them.
struct MetadataSurvey {
    /// A JPEG, PNG, TIFF or PSD: the types whose metadata Exiv2 reads and we bound. Other
    /// types (GIF, BMP, TGA ...) carry nothing Exiv2 reads.
    bool known = false;
    /// The blocks to hide from Exiv2, each part beyond the bounds of metadata_limits.h.
    std::vector<MetadataPatch> patches;
    /// One line per part left out and why ("XMP: 60002 elements and attributes, ...").
    std::vector<std::string> leftOut;
};

/// Walks the segments of a JPEG, the chunks of a PNG (inflating compressed text and profiles
/// no further than the bounds), the first directory of a TIFF and the image resources of a PSD,
/// finds the EXIF, XMP, IPTC and colour profile each holds as Exiv2 would, and weighs them
/// against the bounds of metadata_limits.h (each XMP packet's shape, each part's total size).
/// Costs one pass over the bytes of the metadata, never more.
MetadataSurvey surveyMetadata(std::span<const uint8_t> file);

/// The patches that hide every XMP packet of the PSD `file` (none for other files), within the
/// bounds or not: MagickCore parses a PSD's XMP while it reads the pixels, in time quadratic in
/// its properties, and the pixels never need it.
std::vector<MetadataPatch> psdXmpPatches(std::span<const uint8_t> file);

/// Writes `patches` into `file` (a copy of the file's content).
void applyPatches(std::span<uint8_t> file, const std::vector<MetadataPatch>& patches);

}  // namespace orvantix::imagelib
