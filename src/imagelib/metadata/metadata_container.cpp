#include "metadata/metadata_container.h"

#include <orvantix/ifl.h>

#include <exiv2/jpgimage.hpp>
#include <exiv2/pngimage.hpp>
#include <exiv2/psdimage.hpp>
#include <exiv2/tiffimage.hpp>

namespace orvantix::imagelib {
namespace {

constexpr int kEveryPart = IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE;

// An existing file is opened, never created: `create` false.
template <class ImageClass>
Exiv2::Image::AutoPtr openExisting(Exiv2::BasicIo::AutoPtr io) {
    return Exiv2::Image::AutoPtr(new ImageClass(io, false));
}

Exiv2::Image::AutoPtr openPsd(Exiv2::BasicIo::AutoPtr io) { return Exiv2::Image::AutoPtr(new Exiv2::PsdImage(io)); }

}  // namespace

MetadataContainer metadataContainer(int fileType) {
    switch (fileType) {
    case IFL_TYPE_JPEG: return {kEveryPart, openExisting<Exiv2::JpegImage>};
    case IFL_TYPE_PNG: return {kEveryPart, openExisting<Exiv2::PngImage>};
    case IFL_TYPE_TIFF: return {kEveryPart, openExisting<Exiv2::TiffImage>, true};
    // Exiv2 writes no profile into a PSD: it would leave one out without a word.
    case IFL_TYPE_PSD: return {IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC, openPsd};
    default: return {};
    }
}

}  // namespace orvantix::imagelib
