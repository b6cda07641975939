#pragma once

#include <exiv2/basicio.hpp>
#include <exiv2/image.hpp>

namespace orvantix::imagelib {

/// What Exiv2 can put into a file of one of the types our writers write.
struct MetadataContainer {
    /// The IFL_METADATA_ parts Exiv2 writes into the type (0: none).
    int parts = 0;
    /// Exiv2's image class of the type over `io`, made as that type whatever the bytes say.
    /// Null when `parts` is 0.
    Exiv2::Image::AutoPtr (*open)(Exiv2::BasicIo::AutoPtr io) = nullptr;
    /// Exiv2 rewrites the bytes it was given where it can, so they must be its own to change.
    bool editedInPlace = false;
};

/// The container for `fileType` (an IflFileType a writer wrote). The type comes from the
/// writer, never from the content: Exiv2's ImageFactory sniffs, and pixels can imitate another
/// type's signature (a TIFF whose first pixels read "CR\2\0" is taken for a CR2, and Exiv2's CR2
/// encoder crashes on it). Types Exiv2 has no writable class for hold no parts.
MetadataContainer metadataContainer(int fileType);

}  // namespace orvantix::imagelib
