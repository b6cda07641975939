/*
 * Turns parsed metadata into short display texts, one per field code. metadataField dispatches on
 * the code: camera and date prefer EXIF and fall back to XMP, orientation reads only EXIF, and the
 * profile description and the dropped-parts note come straight from their members. Every value
 * passes through trimmed, and a key that is absent yields an empty string.
 */
#include "metadata/metadata_fields.h"

#include <orvantix/ifl.h>

#include <initializer_list>

namespace orvantix::imagelib {
namespace {

// Example: " Canon\r\n" becomes "Canon", and a text of only whitespace becomes empty.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string exifText(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? std::string() : trimmed(found->toString());
}

std::string xmpText(const Exiv2::XmpData& xmp, const char* key) {
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    return found == xmp.end() ? std::string() : trimmed(found->toString());
}

// "Canon Canon EOS 5D" reads as "Canon EOS 5D": many models repeat the make.
std::string camera(const IflMetadata& metadata) {
    std::string make = exifText(metadata.exif, "Exif.Image.Make");
    std::string model = exifText(metadata.exif, "Exif.Image.Model");
    // XMP is consulted only when EXIF has neither value, so make and model always come from the
    // same source.
    if (make.empty() && model.empty()) {
        make = xmpText(metadata.xmp, "Xmp.tiff.Make");
        model = xmpText(metadata.xmp, "Xmp.tiff.Model");
    }
    if (make.empty()) return model;
    // The prefix test is case-sensitive. "NIKON" with "D700" gives "NIKON D700", an empty model
    // gives the make alone, and a model starting with the make is returned alone.
    if (model.empty() || model.compare(0, make.size(), make) == 0) return model.empty() ? make : model;
    return make + ' ' + model;
}

std::string dateTaken(const IflMetadata& metadata) {
    // The first non-empty key in this order wins, EXIF before XMP. The date is returned as stored,
    // without reformatting.
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTimeOriginal"})
        if (std::string date = exifText(metadata.exif, key); !date.empty()) return date;
    for (const char* key : {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated"})
        if (std::string date = xmpText(metadata.xmp, key); !date.empty()) return date;
    return {};
}

}  // namespace

bool isMetadataField(int field) {
    // This relies on the field codes being contiguous from CAMERA to DROPPED.
    return field >= IFL_FIELD_CAMERA && field <= IFL_FIELD_DROPPED;
}

std::string metadataField(const IflMetadata& metadata, int field) {
    switch (field) {
    case IFL_FIELD_CAMERA:
        return camera(metadata);
    case IFL_FIELD_DATE_TAKEN:
        return dateTaken(metadata);
    case IFL_FIELD_ORIENTATION:
        // This is Exiv2's text of the stored value, for example "6", not a description of the
        // rotation.
        return exifText(metadata.exif, "Exif.Image.Orientation");
    case IFL_FIELD_PROFILE_DESCRIPTION:
        return metadata.profileDescription;
    case IFL_FIELD_DROPPED:
        return metadata.dropped;
    default:
        return {};
    }
}

}  // namespace orvantix::imagelib
