#pragma once

#include "metadata/metadata_set.h"

#include <cstdint>

namespace orvantix::imagelib {

/// Removes what describes the layout of the file the EXIF came from rather than the picture:
/// strip and tile offsets, sample layout, sub-images, and the copies of the profile, XMP and
/// IPTC that a TIFF keeps in its directory (they travel as parts of their own).
void removeFileStructure(Exiv2::ExifData& exif);

/// The metadata as a new file of the picture holds it: our pixels are upright after reading,
/// so the orientation is 1; the pixel dimensions are the picture's `width` and `height` (after
/// any crop, turn or resize); the embedded thumbnails, which show the picture as it was, go.
IflMetadata metadataForNewFile(const IflMetadata& metadata, int32_t width, int32_t height);

}  // namespace orvantix::imagelib
