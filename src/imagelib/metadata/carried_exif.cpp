/*
 * Prepares metadata read from one file for writing into a new file of the same picture.
 * removeFileStructure erases the main-directory tags in a fixed table and every tag whose group
 * names another picture. metadataForNewFile copies five members, drops the embedded thumbnails
 * from both EXIF and XMP, and resets orientation and pixel dimensions. The EXIF keys are set even
 * when absent, but only if the EXIF is non-empty; the XMP keys are updated only where they already
 * exist.
 */
#include "metadata/carried_exif.h"

#include <exiv2/exif.hpp>
#include <exiv2/value.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace orvantix::imagelib {
namespace {

// Tags of the main directory that belong to the file's own layout.
constexpr std::array<uint16_t, 30> kLayoutTags = {
    0x00fe,  // NewSubfileType
    0x00ff,  // SubfileType
    0x0100,  // ImageWidth
    0x0101,  // ImageLength
    0x0102,  // BitsPerSample
    0x0103,  // Compression
    0x0106,  // PhotometricInterpretation
    0x0107,  // Thresholding
    0x010a,  // FillOrder
    0x0111,  // StripOffsets
    0x0115,  // SamplesPerPixel
    0x0116,  // RowsPerStrip
    0x0117,  // StripByteCounts
    0x011c,  // PlanarConfiguration
    0x013d,  // Predictor
    0x0140,  // ColorMap
    0x0142,  // TileWidth
    0x0143,  // TileLength
    0x0144,  // TileOffsets
    0x0145,  // TileByteCounts
    0x014a,  // SubIFDs
    0x0152,  // ExtraSamples
    0x0153,  // SampleFormat
    0x0201,  // JPEGInterchangeFormat
    0x0202,  // JPEGInterchangeFormatLength
    0x0212,  // YCbCrSubSampling
    0x02bc,  // XMLPacket
    0x83bb,  // IPTCNAA
    0x8649,  // ImageResources
    0x8773,  // InterColorProfile
};

// substr with position 0 never throws and shortens to the text's length, so a text shorter than
// the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Directories of other pictures inside the file: thumbnails, sub-images, further pages.
bool describesAnotherPicture(const std::string& group) {
    // The prefix tests cover the numbered groups, such as SubImage1 or SubThumb2.
    return group == "Thumbnail" || startsWith(group, "SubImage") ||
           startsWith(group, "SubThumb") || group == "Image2" || group == "Image3";
}

bool isLayoutTag(const Exiv2::Exifdatum& datum) {
    // Only the main directory ("Image") is matched, so the same tag number in another group
    // survives.
    return datum.groupName() == "Image" &&
           std::find(kLayoutTags.begin(), kLayoutTags.end(), datum.tag()) != kLayoutTags.end();
}

void setXmpIfPresent(Exiv2::XmpData& xmp, const char* key, int64_t value) {
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    // The value is stored as decimal text. An absent key is not added, so XMP without these
    // properties does not gain them.
    if (found != xmp.end()) found->setValue(std::to_string(value));
}

}  // namespace

void removeFileStructure(Exiv2::ExifData& exif) {
    // erase returns the following element, so the iterator advances only when a datum is kept;
    // otherwise the element after each erased one would be skipped.
    for (auto datum = exif.begin(); datum != exif.end();) {
        if (isLayoutTag(*datum) || describesAnotherPicture(datum->groupName()))
            datum = exif.erase(datum);
        else
            ++datum;
    }
}

IflMetadata metadataForNewFile(const IflMetadata& metadata, int32_t width, int32_t height) {
    // Members other than the five copied below keep their defaults in the result.
    IflMetadata carried;
    carried.exif = metadata.exif;
    carried.xmp = metadata.xmp;
    carried.iptc = metadata.iptc;
    carried.profile = metadata.profile;
    carried.profileDescription = metadata.profileDescription;
    // The guard keeps a source with no EXIF from gaining a block of only these three tags.
    if (!carried.exif.empty()) {
        // The thumbnail shows the picture before any crop, turn or resize, so it is removed before
        // the new dimensions are written.
        Exiv2::ExifThumb(carried.exif).erase();
        carried.exif["Exif.Image.Orientation"] = static_cast<uint16_t>(1);
        // Example: a 4000×3000 picture cropped to 1200×800 gets PixelXDimension 1200 and
        // PixelYDimension 800.
        carried.exif["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(width);
        carried.exif["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(height);
    }
    for (auto datum = carried.xmp.begin(); datum != carried.xmp.end();) {
        // The prefix also matches the keys of the array's items, so the whole thumbnail array
        // goes.
        if (startsWith(datum->key(), "Xmp.xmp.Thumbnails"))
            datum = carried.xmp.erase(datum);
        else
            ++datum;
    }
    setXmpIfPresent(carried.xmp, "Xmp.tiff.Orientation", 1);
    setXmpIfPresent(carried.xmp, "Xmp.tiff.ImageWidth", width);
    setXmpIfPresent(carried.xmp, "Xmp.tiff.ImageLength", height);
    setXmpIfPresent(carried.xmp, "Xmp.exif.PixelXDimension", width);
    setXmpIfPresent(carried.xmp, "Xmp.exif.PixelYDimension", height);
    return carried;
}

}  // namespace orvantix::imagelib
