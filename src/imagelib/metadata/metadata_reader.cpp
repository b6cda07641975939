#include "metadata/metadata_reader.h"

#include "metadata/carried_exif.h"
#include "metadata/colour_profile.h"
#include "metadata/exiv2_session.h"

#include <exiv2/basicio.hpp>
#include <exiv2/error.hpp>
#include <exiv2/image.hpp>

#include <new>

namespace orvantix::imagelib {
namespace {

// The profile's bytes kept only when LittleCMS can show the pixels through it.
void takeProfile(std::span<const uint8_t> profile, IflMetadata& metadata) {
    if (profile.empty()) return;
    const ProfileCheck check = checkColourProfile(profile);
    if (!check.usable) {
        noteDropped(metadata.dropped, "colour profile: " + check.problem);
        return;
    }
    metadata.profile.assign(profile.begin(), profile.end());
    metadata.profileDescription = check.description;
}

// What Exiv2 has read of `image`, whole or up to where it stopped.
void takeParts(Exiv2::Image& image, IflMetadata& metadata) {
    metadata.exif = image.exifData();
    metadata.xmp = image.xmpData();
    metadata.iptc = image.iptcData();
    removeFileStructure(metadata.exif);
    const Exiv2::DataBuf* icc = image.iccProfile();
    if (icc->pData_ != nullptr && icc->size_ > 0)
        takeProfile({icc->pData_, static_cast<std::size_t>(icc->size_)}, metadata);
}

IflMetadata readMetadata(Exiv2::BasicIo::AutoPtr io) {
    IflMetadata metadata;
    Exiv2Session session;
    Exiv2::Image::AutoPtr image;
    try {
        if (io->open() != 0) return metadata;  // the pixel reader reports an unreadable file
        const int type = Exiv2::ImageFactory::getType(*io);
        io->close();
        if (type == Exiv2::ImageType::none) return metadata;
        image = Exiv2::ImageFactory::open(io);
        image->readMetadata();
    } catch (const std::bad_alloc&) {
        noteDropped(metadata.dropped, "metadata: too large to read");
        return metadata;
    } catch (const std::exception& error) {
        // Exiv2 stopped at a part it could not read (a profile that is no profile, a cut
        // segment): the parts read before it are kept, the rest is dropped.
        noteDropped(metadata.dropped, std::string("unreadable metadata: ") + error.what());
    }
    if (const std::string warnings = session.joined(); !warnings.empty())
        noteDropped(metadata.dropped, "unreadable metadata: " + warnings);
    if (image.get() == nullptr) return metadata;
    try {
        takeParts(*image, metadata);
    } catch (const std::exception& error) {
        const std::string dropped = metadata.dropped;
        metadata = IflMetadata{};
        metadata.dropped = dropped;
        noteDropped(metadata.dropped, std::string("metadata: ") + error.what());
    }
    return metadata;
}

}  // namespace

IflMetadata readMetadataFile(const std::string& path) {
    return readMetadata(Exiv2::BasicIo::AutoPtr(new Exiv2::FileIo(path)));
}

IflMetadata readMetadataBytes(std::span<const uint8_t> content) {
    return readMetadata(Exiv2::BasicIo::AutoPtr(
        new Exiv2::MemIo(content.data(), static_cast<long>(content.size()))));
}

}  // namespace orvantix::imagelib
