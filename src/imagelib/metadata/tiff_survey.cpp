// A TIFF's metadata: the first directory, where Exiv2 finds XMP, IPTC and the profile.
#include "metadata/survey_blocks.h"

#include <algorithm>

namespace orvantix::imagelib::survey {
namespace {

struct TiffTag {
    uint16_t tag;
    Part part;
};

constexpr std::array<TiffTag, 4> kTiffTags = {{{700, kXmp}, {33723, kIptc}, {34377, kIptc}, {34675, kProfile}}};

std::size_t tiffTypeSize(uint32_t type) {
    constexpr std::array<std::size_t, 14> kSizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < kSizes.size() ? kSizes[type] : 0;
}

}  // namespace

void surveyTiff(Bytes file, Survey& survey) {
    const bool little = file[0] == 'I';
    const auto read = [&](std::size_t at, int width) {
        return little ? littleEndian(file, at, width) : bigEndian(file, at, width);
    };
    const std::size_t directory = read(4, 4);
    if (directory > file.size() || file.size() - directory < 2) return;
    const std::size_t entries = read(directory, 2);
    for (std::size_t index = 0; index < entries; ++index) {
        const std::size_t entry = directory + 2 + 12 * index;
        if (entry + 12 > file.size()) break;
        const uint16_t tag = static_cast<uint16_t>(read(entry, 2));
        const auto found =
            std::find_if(kTiffTags.begin(), kTiffTags.end(), [&](const TiffTag& known) { return known.tag == tag; });
        if (found == kTiffTags.end()) continue;
        const uint64_t bytes = uint64_t{tiffTypeSize(read(entry + 2, 2))} * read(entry + 4, 4);
        const std::size_t dataAt = bytes <= 4 ? entry + 8 : read(entry + 8, 4);
        // A count of 0 leaves the entry without data: Exiv2 reads nothing from it.
        const MetadataPatch hide{entry + 4, {0, 0, 0, 0}};
        // Data past the end of the file is refused by Exiv2 before it reads any.
        if (dataAt > file.size() || bytes > file.size() - dataAt) continue;
        const Bytes data = file.subspan(dataAt, bytes);
        if (found->part == kXmp)
            survey.addXmp(text(data), hide);
        else
            survey.add(found->part, data.size(), {}, hide);
    }
}

}  // namespace orvantix::imagelib::survey
