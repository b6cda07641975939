/*
 * Writes one picture in a chosen file type so that a half-written target is never left behind.
 * writePicture checks the library, the picture and the type. It then creates a hidden sibling
 * through TemporarySibling, opens a library destination on it, and lets PreparedWrite convert the
 * pixels as the type needs before calling the matching library writer. Metadata, when given, is
 * added to the still-open destination. The destination is closed in every case, and only then is
 * the sibling committed over the target. Every failure reason is rewritten to name the target
 * instead of the sibling.
 */
#include "files/picture_writer.h"

#include "files/safe_replace.h"
#include "files/save_filters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace orvantix::files {
namespace {

// A GIF palette holds this many colours, so its buffer is 3 × 256 = 768 bytes of red, green and
// blue.
constexpr int kPaletteColours = 256;
constexpr int kQuantizeQuality = 20;
constexpr int kOneBitThreshold = 127;
// Passed to the PNM writer as the largest sample value, the top of the 8-bit range.
constexpr int kPnmMaxValue = 255;
constexpr int kTiffUncompressed = 1;
constexpr int kPngColourTypeRgb = 2;
constexpr int kEnhancedMetafile = 1;
constexpr int kPlaceableMetafile = 0;

using Bytes = std::vector<std::uint8_t>;

// One picture's write through an open destination: each step reports false with the library's
// reason as soon as a call fails.
class PreparedWrite {
public:
    // Holds references to the library and the picture, so it must not outlive either; width,
    // height and row stride are read once here.
    PreparedWrite(const ImageLibrary& library, const Image& image, IflDest* dest)
        : m_library(library), m_image(image), m_dest(dest), m_w(image.width()),
          m_h(image.height()), m_rowBytes(static_cast<int>(image.rowBytes())) {}

    // Dispatches on the library's type code: each case either hands the pixels straight to a
    // writer or first builds a converted buffer. Any failure leaves its reason for reason() and
    // returns false.
    bool write(int fileType, int jpegQuality) {
        const ImageLibrary& l = m_library;
        const std::uint8_t* pixels = m_image.data();
        switch (fileType) {
        case IFL_TYPE_BMP:
            return check(l.writeBmp(m_dest, pixels, m_w, m_h, 24, m_rowBytes, nullptr, 0, 0, 0));
        case IFL_TYPE_EMF:
            return check(l.writeRgbToMetafile(m_dest, pixels, m_w, m_h, m_rowBytes,
                                              kEnhancedMetafile, 0));
        case IFL_TYPE_GIF:
            return writeGif();
        case IFL_TYPE_JPEG:
            return check(l.writeJpg(m_dest, pixels, m_w, m_h, 24, m_rowBytes, jpegQuality, 0, 0));
        case IFL_TYPE_PBM:
            return writePbm();
        // The library's PCX, PSD, TGA and TIFF writers take no scratch buffer.
        case IFL_TYPE_PCX:
            return check(l.writePcx(m_dest, pixels, m_w, m_h, 24, m_rowBytes, nullptr, 0, 0));
        case IFL_TYPE_PGM: {
            // One byte per pixel with rows packed at the picture's width, so a 640 × 480 picture
            // needs 307 200 bytes.
            Bytes grey(pixelCount());
            return toGrey(grey) &&
                   check(l.writePnm(m_dest, grey.data(), m_w, m_h, 8, m_w, kPnmMaxValue, 0));
        }
        case IFL_TYPE_PNG: {
            // The writer takes the rows bottom to top: stepping back from our last row hands it
            // them in that order without a flipped copy of the whole picture.
            const std::uint8_t* lastRow = pixels + static_cast<std::ptrdiff_t>(m_h - 1) * m_rowBytes;
            return check(l.writePng(m_dest, lastRow, m_w, m_h, -m_rowBytes, 8, nullptr, 0, kPngColourTypeRgb, 0, 0, 0));
        }
        case IFL_TYPE_PPM:
            return check(l.writePnm(m_dest, pixels, m_w, m_h, 24, m_rowBytes, kPnmMaxValue, 0));
        case IFL_TYPE_PSD:
            return check(l.writePsd(m_dest, pixels, m_w, m_h, 24, m_rowBytes, nullptr, 0));
        case IFL_TYPE_TGA:
            return check(l.writeTga(m_dest, pixels, m_w, m_h, 24, m_rowBytes, nullptr, 0, 0));
        case IFL_TYPE_TIFF:
            return check(l.writeTiff(m_dest, pixels, m_w, m_h, 24, m_rowBytes, nullptr,
                                     kTiffUncompressed, 0, 0));
        case IFL_TYPE_WBMP: {
            Bytes grey(pixelCount());
            return toGrey(grey) && check(l.writeWbmp(m_dest, grey.data(), m_w, m_h, m_w, 0));
        }
        case IFL_TYPE_WMF:
            return check(l.writeRgbToMetafile(m_dest, pixels, m_w, m_h, m_rowBytes,
                                              kPlaceableMetafile, 0));
        default:
            m_reason = "there is no writer for this file type";
            return false;
        }
    }

    const std::string& reason() const { return m_reason; }

private:
    std::size_t pixelCount() const { return static_cast<std::size_t>(m_w) * m_h; }

    // Library calls report failure with a negative result. The library's last message becomes the
    // reason, with a general one when that message is empty.
    bool check(int result) {
        if (result >= 0) return true;
        m_reason = m_library.lastErrorMessage();
        if (m_reason.empty()) m_reason = "the image library could not write the picture";
        return false;
    }

    // Fills `grey` with one byte per pixel at a stride of the width, so the buffer must already
    // hold pixelCount() bytes.
    bool toGrey(Bytes& grey) {
        return check(m_library.imageToGrayScale8Bit(m_image.data(), m_w, m_h, 3, m_rowBytes,
                                                    grey.data(), m_w, 0));
    }

    // Reduces the picture to palette indices, then writes those indices with the palette that
    // quantisation filled; the `&&` means the writer is never called when quantisation fails.
    bool writeGif() {
        Bytes indices(pixelCount());
        std::array<std::uint8_t, 3 * kPaletteColours> palette{};
        return check(m_library.quantizeRgbTo8Bit(m_image.data(), m_w, m_h, m_rowBytes,
                                                 indices.data(), m_w, kPaletteColours,
                                                 palette.data(), 0, kQuantizeQuality, 0)) &&
               check(m_library.writeGif(m_dest, indices.data(), m_w, m_h, m_w, 0, -1, 8,
                                        palette.data(), 0));
    }

    // Goes to grey first, then to one byte per pixel at threshold 127, before the PNM writer is
    // asked for a 1-bit file; each stage runs only if the one before it succeeded.
    bool writePbm() {
        Bytes grey(pixelCount());
        Bytes bits(pixelCount());
        return toGrey(grey) &&
               check(m_library.grayscaleTo1Bit(grey.data(), m_w, m_h, m_w, bits.data(), m_w, 0,
                                               kOneBitThreshold, 0)) &&
               check(m_library.writePnm(m_dest, bits.data(), m_w, m_h, 1, m_w, kPnmMaxValue, 0));
    }

    const ImageLibrary& m_library;
    const Image& m_image;
    IflDest* m_dest;
    std::int32_t m_w;
    std::int32_t m_h;
    int m_rowBytes;
    std::string m_reason;
};

// Prefixes the target to the reason, e.g. "cannot write /pics/a.jpg: there is no picture".
FileOutcome failed(const std::filesystem::path& target, const std::string& reason) {
    return FileOutcome::failure("cannot write " + target.string() + ": " + reason);
}

// Searching resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again and the loop ends. An empty `from` is ignored, since it would match at every
// position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// The library's reason names the file it wrote, the hidden sibling; the user knows only the
/// file being saved, so the reason names that one.
std::string namingTheTarget(std::string reason, const std::filesystem::path& sibling,
                            const std::filesystem::path& target) {
    // The full path is replaced first. The bare-name pass then catches messages that quote only
    // the file name, e.g. ".a.jpg.<tag>.part" becomes "a.jpg".
    replaceAll(reason, sibling.string(), target.string());
    replaceAll(reason, sibling.filename().string(), target.filename().string());
    return reason;
}

}  // namespace

// Nothing touches the disk until the three checks pass. After that, every return either commits
// the sibling or lets its destructor remove the partial file.
FileOutcome writePicture(const ImageLibrary& library, const Image& image, int fileType,
                         const std::filesystem::path& target, int jpegQuality,
                         const PictureMetadata& metadata) {
    if (!library.complete()) return failed(target, "the image library is not loaded");
    if (image.empty()) return failed(target, "there is no picture");
    if (!hasWriter(fileType)) return failed(target, "there is no writer for this file type");

    FileOutcome outcome;
    TemporarySibling sibling = TemporarySibling::create(target, outcome);
    if (!outcome.ok()) return failed(target, outcome.error);

    const std::string name = sibling.path().string();
    // With metadata to add, the picture is built in memory and reaches the disk once.
    int options = metadata.empty() ? 0 : IFL_DEST_IN_MEMORY;
    // The length passed includes the terminating NUL of c_str().
    IflDest* dest = library.openFileDest(name.c_str(), static_cast<int>(name.size() + 1), &options);
    if (dest == nullptr) return failed(target, namingTheTarget(library.lastErrorMessage(), sibling.path(), target));

    std::string reason;
    bool written = false;
    // The conversion buffers in PreparedWrite can throw std::bad_alloc for a large picture. It is
    // caught here so that the destination is still closed below.
    try {
        PreparedWrite write(library, image, dest);
        written = write.write(fileType, jpegQuality);
        reason = write.reason();
    } catch (const std::bad_alloc&) {
        reason = "not enough memory";
    }
    std::string metadataLeftOut;
    if (written && !metadata.empty()) {
        // A negative result fails the whole save. A positive one means some parts were left out:
        // the library's message is kept for the outcome, and the file is still written.
        const int leftOut =
            library.writeMetadata(dest, metadata.handle(), image.width(), image.height());
        if (leftOut < 0) {
            written = false;
            reason = library.lastErrorMessage();
        } else if (leftOut > 0) {
            metadataLeftOut = library.lastErrorMessage();
        }
    }
    // Close in every case so the handle is released; a failed flush fails the save too.
    if (library.closeDest(dest) != 0 && written) {
        written = false;
        reason = library.lastErrorMessage();
        if (reason.empty()) reason = "the file could not be completed";
    }
    // Returning here lets the sibling's destructor remove the partial file.
    if (!written) return failed(target, namingTheTarget(reason, sibling.path(), target));
    // A flush costs tens of milliseconds per file in a batch; it is only needed where an old
    // picture could be lost.
    FileOutcome committed = sibling.commit(TemporarySibling::Durability::WhenReplacing);
    // A failed commit carries its own reason and drops the note about left-out metadata.
    if (committed.ok()) committed.metadataLeftOut = std::move(metadataLeftOut);
    return committed;
}

}  // namespace orvantix::files
