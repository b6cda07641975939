#include "metadata/metadata_writer.h"

#include "metadata/carried_exif.h"
#include "metadata/exiv2_session.h"
#include "metadata/metadata_container.h"
#include "metadata/metadata_reader.h"

#include <orvantix/ifl.h>

#include <exiv2/basicio.hpp>
#include <exiv2/error.hpp>
#include <exiv2/image.hpp>

#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvantix::imagelib {
namespace {

using Bytes = std::vector<uint8_t>;

struct Part {
    int mask;
    const char* name;
};

constexpr std::array kParts = {
    Part{IFL_METADATA_EXIF, "EXIF"},
    Part{IFL_METADATA_XMP, "XMP"},
    Part{IFL_METADATA_IPTC, "IPTC"},
    Part{IFL_METADATA_PROFILE, "colour profile"},
};

// The file as Exiv2 rewrites it with the parts of `mask`, in memory, so that a part Exiv2
// refuses leaves the file untouched.
Bytes withParts(std::span<const uint8_t> file, const MetadataContainer& container, const IflMetadata& metadata,
                int mask) {
    // `file` is mapped read-only: a type Exiv2 edits in place gets a copy.
    Bytes copy;
    if (container.editedInPlace) copy.assign(file.begin(), file.end());
    const uint8_t* bytes = copy.empty() ? file.data() : copy.data();
    Exiv2::Image::AutoPtr image =
        container.open(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(bytes, static_cast<long>(file.size()))));
    image->readMetadata();
    if (mask & IFL_METADATA_EXIF) {
        // Added to what the new file has of its own, so a TIFF keeps its layout tags; its own
        // entries of the same keys give way. Keys are gathered once: a look-up per entry would
        // cost the square of the entries of a large EXIF.
        Exiv2::ExifData& exif = image->exifData();
        std::unordered_set<std::string> carriedKeys;
        for (const Exiv2::Exifdatum& datum : metadata.exif) carriedKeys.insert(datum.key());
        for (auto datum = exif.begin(); datum != exif.end();) {
            if (carriedKeys.count(datum->key()) != 0)
                datum = exif.erase(datum);
            else
                ++datum;
        }
        for (const Exiv2::Exifdatum& datum : metadata.exif) exif.add(datum);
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

// The file with the parts of `wanted` that Exiv2 writes; `wanted` keeps only those, and each
// part Exiv2 refuses is named in `dropped`. Nothing when no part is written.
std::optional<Bytes> writtenParts(std::span<const uint8_t> file, const MetadataContainer& container,
                                  const IflMetadata& carried, int& wanted, std::string& dropped,
                                  const Exiv2Session& session) {
    if (wanted == 0) return std::nullopt;
    try {
        return withParts(file, container, carried, wanted);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // One part is at fault: keep each part that Exiv2 writes on its own.
        int kept = 0;
        for (const Part& part : kParts) {
            if (!(wanted & part.mask)) continue;
            try {
                withParts(file, container, carried, kept | part.mask);
                kept |= part.mask;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& error) {
                noteDropped(dropped, std::string(part.name) + ": " + refusal(error, session));
            }
        }
        wanted = kept;
        if (kept == 0) return std::nullopt;
        return withParts(file, container, carried, kept);
    }
}

// The parts of `written` that our reader does not find in `file`, with what it said in `reason`.
int partsNotReadBack(std::span<const uint8_t> file, int written, std::string& reason) {
    const IflMetadata back = readMetadataBytes(file);
    const int missing = written & ~metadataParts(back);
    reason.clear();
    for (const char c : back.dropped) reason += c == '\n' ? std::string("; ") : std::string(1, c);
    if (reason.empty()) reason = "it is not there";
    return missing;
}

}  // namespace

std::optional<std::vector<uint8_t>> withMetadata(std::span<const uint8_t> file, int fileType,
                                                 const IflMetadata& metadata, int32_t width, int32_t height,
                                                 int& leftOut, std::string& dropped) {
    Exiv2Session session;
    const IflMetadata carried = metadataForNewFile(metadata, width, height);
    const int present = metadataParts(carried);
    leftOut = 0;
    if (present == 0) return std::nullopt;

    const MetadataContainer container = metadataContainer(fileType);
    const char* absent =
        fileType == IFL_TYPE_UNKNOWN ? "no picture has been written to the file yet" : "this file type cannot hold it";
    int wanted = 0;
    for (const Part& part : kParts) {
        if (!(present & part.mask)) continue;
        if (container.parts & part.mask)
            wanted |= part.mask;
        else
            noteDropped(dropped, std::string(part.name) + ": " + absent);
    }

    std::optional<Bytes> rewritten = writtenParts(file, container, carried, wanted, dropped, session);
    // What we write we must read: a part our own reader does not find in the new file (Exiv2 can
    // write XMP its own parser refuses) is left out, and the file made again without it.
    while (rewritten) {
        std::string reason;
        const int missing = partsNotReadBack(*rewritten, wanted, reason);
        if (missing == 0) break;
        for (const Part& part : kParts)
            if (missing & part.mask)
                noteDropped(dropped, std::string(part.name) + ": our own reader cannot read it back (" + reason + ")");
        wanted &= ~missing;
        rewritten = writtenParts(file, container, carried, wanted, dropped, session);
    }
    leftOut = present & ~wanted;
    return rewritten;
}

}  // namespace orvantix::imagelib
