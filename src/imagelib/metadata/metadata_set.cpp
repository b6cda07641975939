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
    // A reason may quote the file (Exiv2 names what it could not read): a line break in it
    // would start a line of its own in every listing of the reasons.
    for (const char c : line) {
        if (c == '\n')
            dropped += "\\n";
        else if (c == '\r')
            dropped += "\\r";
        else
            dropped += c;
    }
}

}  // namespace orvantix::imagelib
