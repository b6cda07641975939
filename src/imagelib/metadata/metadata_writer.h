#pragma once

#include "metadata/metadata_set.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvantix::imagelib {

/// The complete picture file `file`, of the type `fileType` (the IflFileType its writer wrote,
/// IFL_TYPE_UNKNOWN when none has), whose picture is `width` x `height`, with `metadata` put
/// in, made ready for the new file (metadataForNewFile). The file is opened as `fileType`, its
/// bytes never sniffed. Parts that type cannot hold, and parts Exiv2 fails to write, are left
/// out, and so are parts our own reader does not find in the new file (read back before it is
/// returned): their IFL_METADATA_ mask goes to `leftOut`, with the reasons added to `dropped`,
/// and the file keeps the rest. Nothing (the file stays as it is) when no part is written. May
/// throw std::bad_alloc.
std::optional<std::vector<uint8_t>> withMetadata(std::span<const uint8_t> file, int fileType,
                                                 const IflMetadata& metadata, int32_t width, int32_t height,
                                                 int& leftOut, std::string& dropped);

}  // namespace orvantix::imagelib
