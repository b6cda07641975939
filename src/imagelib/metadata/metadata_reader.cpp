#include "metadata/metadata_reader.h"

#include "metadata/carried_exif.h"
#include "metadata/colour_profile.h"
#include "metadata/exiv2_session.h"
#include "metadata/metadata_survey.h"

#include <exiv2/basicio.hpp>
#include <exiv2/error.hpp>
#include <exiv2/image.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <vector>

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

// Exiv2 reads `content`, whose parts beyond the bounds are already hidden from it; `leftOut`
// names those parts.
IflMetadata readMetadata(std::span<const uint8_t> content, const std::vector<std::string>& leftOut) {
    IflMetadata metadata;
    for (const std::string& line : leftOut) noteDropped(metadata.dropped, line);
    Exiv2Session session;
    Exiv2::BasicIo::AutoPtr io(new Exiv2::MemIo(content.data(), static_cast<long>(content.size())));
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

// A file mapped copy-on-write: hiding a part changes only our pages, never the file.
class PrivateMapping {
public:
    explicit PrivateMapping(const std::string& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            void* address = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE, descriptor, 0);
            if (address != MAP_FAILED)
                m_bytes = {static_cast<uint8_t*>(address), static_cast<std::size_t>(status.st_size)};
        }
        ::close(descriptor);
    }
    ~PrivateMapping() {
        if (!m_bytes.empty()) ::munmap(m_bytes.data(), m_bytes.size());
    }
    PrivateMapping(const PrivateMapping&) = delete;
    PrivateMapping& operator=(const PrivateMapping&) = delete;

    std::span<uint8_t> bytes() const { return m_bytes; }

private:
    std::span<uint8_t> m_bytes;
};

}  // namespace

IflMetadata readMetadataFile(const std::string& path) {
    const PrivateMapping file(path);
    const MetadataSurvey survey = surveyMetadata(file.bytes());
    if (!survey.known) return {};
    applyPatches(file.bytes(), survey.patches);
    return readMetadata(file.bytes(), survey.leftOut);
}

IflMetadata readMetadataBytes(std::span<const uint8_t> content) {
    const MetadataSurvey survey = surveyMetadata(content);
    if (!survey.known) return {};
    if (survey.patches.empty()) return readMetadata(content, survey.leftOut);
    std::vector<uint8_t> copy(content.begin(), content.end());
    applyPatches(copy, survey.patches);
    return readMetadata(copy, survey.leftOut);
}

}  // namespace orvantix::imagelib
