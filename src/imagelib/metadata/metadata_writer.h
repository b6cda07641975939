#pragma once

#include "metadata/metadata_set.h"

#include <cstdint>
#include <string>

namespace orvantix::imagelib {

/// Puts `metadata`, made ready for the new file (metadataForNewFile), into the complete picture
/// file at `path`, whose picture is `width` x `height`. Parts the file's type cannot hold, and
/// parts Exiv2 fails to write, are left out: their IFL_METADATA_ mask is returned, with the
/// reasons added to `dropped`, and the file keeps the rest. Returns -1 with the last error
/// recorded when the file could not be read or rewritten; it may then be incomplete.
int writeMetadataFile(const std::string& path, const IflMetadata& metadata, int32_t width,
                      int32_t height, std::string& dropped);

}  // namespace orvantix::imagelib
