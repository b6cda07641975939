#pragma once

#include "metadata/metadata_set.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvantix::imagelib {

/// Reads the metadata of the picture file at `path`. Never fails for a bad file: a part beyond
/// the bounds of metadata_limits.h (weighed before Exiv2 sees it), or that Exiv2 or LittleCMS
/// cannot make sense of, is left out and named in `dropped`, and a file type that holds no
/// metadata gives an empty set. May throw std::bad_alloc.
IflMetadata readMetadataFile(const std::string& path);

/// The same for a file's content already in memory.
IflMetadata readMetadataBytes(std::span<const uint8_t> content);

}  // namespace orvantix::imagelib
