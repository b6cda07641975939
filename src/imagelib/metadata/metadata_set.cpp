#include "metadata/metadata_set.h"

#include <orvantix/ifl.h>

namespace orvantix::imagelib {

int metadataParts(const IflMetadata& metadata) {
    return (metadata.exif.empty() ? 0 : IFL_METADATA_EXIF) |
           (metadata.xmp.empty() ? 0 : IFL_METADATA_XMP) |
           (metadata.iptc.empty() ? 0 : IFL_METADATA_IPTC) |
           (metadata.profile.empty() ? 0 : IFL_METADATA_PROFILE);
}

void noteDropped(std::string& dropped, const std::string& line) {
    if (!dropped.empty()) dropped += '\n';
    dropped += line;
}

}  // namespace orvantix::imagelib
