// A PSD's metadata: its image resources.
#include "metadata/survey_blocks.h"

#include <algorithm>

namespace orvantix::imagelib::survey {
namespace {

// A resource number to look for, and the part of metadata its data counts towards.
struct PsdResource {
    uint16_t id;
    Part part;
};

constexpr std::array<PsdResource, 5> kPsdResources = {
    {{0x0424, kXmp}, {0x0404, kIptc}, {0x0422, kExif}, {0x0423, kExif}, {0x040F, kProfile}}};

}  // namespace

void surveyPsd(Bytes file, Survey& survey) {
    constexpr std::size_t kHeaderBytes = 26;
    // The 26 header bytes must be there, followed by the 4-byte lengths of the mode data and
    // resource sections.
    if (file.size() < kHeaderBytes + 8) return;
    const std::size_t modeData = bigEndian(file, kHeaderBytes, 4);
    if (modeData > file.size() - kHeaderBytes - 8) return;
    std::size_t at = kHeaderBytes + 4 + modeData;
    // The resource section ends at its declared length, cut to what the file holds.
    const std::size_t end = at + 4 + std::min<std::size_t>(bigEndian(file, at, 4), file.size() - at - 4);
    at += 4;
    while (at + 12 <= end) {
        const uint16_t id = static_cast<uint16_t>(bigEndian(file, at + 4, 2));
        // The name is a length byte plus that many characters, padded to an even count: length 0
        // takes 2 bytes, length 4 takes 6.
        const std::size_t nameBytes = (file[at + 6] + 2u) & ~std::size_t{1};
        const std::size_t sizeAt = at + 6 + nameBytes;
        if (sizeAt + 4 > end) break;
        const std::size_t size = bigEndian(file, sizeAt, 4);
        const Bytes data = slice(file, sizeAt + 4, std::min(size, end - sizeAt - 4));
        const auto found = std::find_if(kPsdResources.begin(), kPsdResources.end(),
                                        [&](const PsdResource& known) { return known.id == id; });
        if (found != kPsdResources.end()) {
            // Exiv2 passes by resource numbers it does not know.
            const MetadataPatch hide{at + 4, {0x7F, 0xFF}};
            if (found->part == kXmp)
                survey.addXmp(text(data), hide);
            else
                survey.add(found->part, size, {}, hide);
        }
        // A resource running past the section is still recorded, but the walk stops after it.
        if (size > end - sizeAt - 4) break;
        // Data is padded to an even length, so a 5-byte resource is followed by the next one 6
        // bytes on.
        at = sizeAt + 4 + size + (size & 1);
    }
}

}  // namespace orvantix::imagelib::survey
