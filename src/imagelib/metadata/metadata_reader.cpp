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

IflMetadata readMetadata(Exiv2::BasicIo::AutoPtr io) {
    IflMetadata metadata;
    Exiv2Session session;
    try {
        if (io->open() != 0) return metadata;  // the pixel reader reports an unreadable file
        const int type = Exiv2::ImageFactory::getType(*io);
        io->close();
        if (type == Exiv2::ImageType::none) return metadata;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        image->readMetadata();
        metadata.exif = image->exifData();
        metadata.xmp = image->xmpData();
        metadata.iptc = image->iptcData();
        std::span<const uint8_t> profile;
        if (const Exiv2::DataBuf* icc = image->iccProfile(); icc->pData_ != nullptr && icc->size_ > 0)
            profile = {icc->pData_, static_cast<std::size_t>(icc->size_)};
        const std::string warnings = session.joined();
        if (!warnings.empty()) noteDropped(metadata.dropped, "unreadable metadata: " + warnings);
        removeFileStructure(metadata.exif);
        takeProfile(profile, metadata);
    } catch (const std::bad_alloc&) {
        metadata = IflMetadata{};
        noteDropped(metadata.dropped, "metadata: too large to read");
    } catch (const std::exception& error) {
        // Broken beyond what Exiv2 reads around: the picture is read without its metadata.
        metadata = IflMetadata{};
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
