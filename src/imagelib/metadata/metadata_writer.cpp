#include "metadata/metadata_writer.h"

#include "metadata/carried_exif.h"
#include "metadata/exiv2_session.h"

#include <orvantix/ifl.h>

#include <exiv2/basicio.hpp>
#include <exiv2/error.hpp>
#include <exiv2/image.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/pngimage.hpp>
#include <exiv2/tiffimage.hpp>

#include <array>
#include <optional>
#include <vector>

namespace orvantix::imagelib {
namespace {

using Bytes = std::vector<uint8_t>;

struct Part {
    int mask;
    Exiv2::MetadataId id;
    const char* name;
};

constexpr std::array kParts = {
    Part{IFL_METADATA_EXIF, Exiv2::mdExif, "EXIF"},
    Part{IFL_METADATA_XMP, Exiv2::mdXmp, "XMP"},
    Part{IFL_METADATA_IPTC, Exiv2::mdIptc, "IPTC"},
    Part{IFL_METADATA_PROFILE, Exiv2::mdIccProfile, "colour profile"},
};

// Exiv2's table has no column for profiles: of our types it writes them into JPEG, PNG and
// TIFF (a PSD's is silently left out).
bool holdsPart(int type, Exiv2::MetadataId id) {
    if (id == Exiv2::mdIccProfile)
        return type == Exiv2::ImageType::jpeg || type == Exiv2::ImageType::png ||
               type == Exiv2::ImageType::tiff;
    return (Exiv2::ImageFactory::checkMode(type, id) & Exiv2::amWrite) != 0;
}

// The file as Exiv2 rewrites it with the parts of `mask`, in memory, so that a part Exiv2
// refuses leaves the file untouched.
Bytes withParts(std::span<const uint8_t> file, int type, const IflMetadata& metadata, int mask) {
    // Exiv2 rewrites a TIFF in place where it can: it gets a copy, the others read `file`.
    Bytes copy;
    if (type == Exiv2::ImageType::tiff) copy.assign(file.begin(), file.end());
    const uint8_t* bytes = copy.empty() ? file.data() : copy.data();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
        Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(bytes, static_cast<long>(file.size()))));
    image->readMetadata();
    if (mask & IFL_METADATA_EXIF) {
        // Added to what the new file has of its own, so a TIFF keeps its layout tags.
        Exiv2::ExifData& exif = image->exifData();
        for (const Exiv2::Exifdatum& datum : metadata.exif) {
            const auto existing = exif.findKey(Exiv2::ExifKey(datum.key()));
            if (existing != exif.end()) exif.erase(existing);
            exif.add(datum);
        }
    }
    if (mask & IFL_METADATA_XMP) image->setXmpData(metadata.xmp);
    if (mask & IFL_METADATA_IPTC) image->setIptcData(metadata.iptc);
    if (mask & IFL_METADATA_PROFILE) {
        Exiv2::DataBuf profile(metadata.profile.data(), static_cast<long>(metadata.profile.size()));
        image->setIccProfile(profile, true);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
    const Exiv2::byte* data = io.mmap();
    Bytes result(data, data + io.size());
    io.munmap();
    io.close();
    return result;
}

// What Exiv2 said when it refused: the exception, or the warnings that came with it.
std::string refusal(const std::exception& error, const Exiv2Session& session) {
    std::string reason = error.what();
    if (reason.empty()) reason = session.joined();
    return reason;
}

}  // namespace

std::optional<std::vector<uint8_t>> withMetadata(std::span<const uint8_t> file,
                                                  const IflMetadata& metadata, int32_t width,
                                                  int32_t height, int& leftOut,
                                                  std::string& dropped) {
    Exiv2Session session;
    const IflMetadata carried = metadataForNewFile(metadata, width, height);
    const int present = metadataParts(carried);
    leftOut = 0;
    if (present == 0 || file.empty()) return std::nullopt;

    int type = Exiv2::ImageType::none;
    try {
        type = Exiv2::ImageFactory::getType(file.data(), static_cast<long>(file.size()));
    } catch (const std::exception&) {
        type = Exiv2::ImageType::none;
    }
    int wanted = 0;
    for (const Part& part : kParts) {
        if (!(present & part.mask)) continue;
        bool holds = false;
        try {
            holds = type != Exiv2::ImageType::none && holdsPart(type, part.id);
        } catch (const std::exception&) {
            holds = false;
        }
        if (holds)
            wanted |= part.mask;
        else
            noteDropped(dropped, std::string(part.name) + ": this file type cannot hold it");
    }

    std::optional<Bytes> rewritten;
    if (wanted != 0) {
        try {
            rewritten = withParts(file, type, carried, wanted);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // One part is at fault: keep each part that Exiv2 writes on its own.
            int kept = 0;
            for (const Part& part : kParts) {
                if (!(wanted & part.mask)) continue;
                try {
                    withParts(file, type, carried, kept | part.mask);
                    kept |= part.mask;
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception& error) {
                    noteDropped(dropped, std::string(part.name) + ": " + refusal(error, session));
                }
            }
            wanted = kept;
            if (kept != 0) rewritten = withParts(file, type, carried, kept);
        }
    }
    leftOut = present & ~wanted;
    return rewritten;
}

}  // namespace orvantix::imagelib
