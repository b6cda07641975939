#pragma once

#include <string>

#include <tiffio.h>

namespace orvantix::imagelib {

/// What libtiff had to say about one file: its first error, kept for our message. Warnings
/// are dropped. Nothing reaches stderr, where libtiff's default handlers print.
struct TiffMessages {
    std::string firstError;
};

/// Routes the errors and warnings of the file `options` opens to `messages`, which must
/// outlive that file.
void routeTiffMessages(TIFFOpenOptions* options, TiffMessages& messages);

}  // namespace orvantix::imagelib
