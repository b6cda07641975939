/*
 * Holds the format table in sniffing order and picks a reader for a source. It decides on the
 * cached head when that is enough and on the whole content otherwise. findSourceReader walks the
 * table until a candidate might look past the head, then hands over to findFormatReader on the
 * whole content. That search restarts from the first reader, so the result matches a whole-content
 * sniff. readSource tries a reader's streamed path first and falls back to the in-memory reader
 * only when the streamed one answers needsContent.
 */
#include "read/format_registry.h"

#include "core/error.h"
#include "read/format_readers.h"
#include "read/netpbm_raw.h"
#include "read/sniffers.h"

#include <array>

namespace orvantix::imagelib {
namespace {

using Bytes = std::span<const uint8_t>;

// otherVariant becomes needsContent, so readNetpbm then decodes that file from the whole content.
StreamedRead streamed(RawNetpbm raw) {
    switch (raw) {
    case RawNetpbm::decoded: return StreamedRead::decoded;
    case RawNetpbm::failed: return StreamedRead::failed;
    case RawNetpbm::otherVariant: break;
    }
    return StreamedRead::needsContent;
}

// Sniff lengths: the furthest byte each test reads (BMP's header size at 14, EMF's signature
// at 40, PCD's at 2048, PCX's 128-byte header, TGA's 18); WBMP compares its size with the file's.
const std::array kReaders{
    FormatReader{IFL_TYPE_PNG, "PNG", looksLikePng, 8, readPng, nullptr},
    FormatReader{IFL_TYPE_JPEG, "JPEG", looksLikeJpeg, 3, readJpeg,
                 [](IflSource& s, RgbImage& i) {
                     // Content already in memory is decoded from there by readSource.
                     if (s.loaded) return StreamedRead::needsContent;
                     // A failure here is final: readSource returns it without trying readJpeg on
                     // the content.
                     return readJpegFromFile(s, i) ? StreamedRead::decoded : StreamedRead::failed;
                 }},
    FormatReader{IFL_TYPE_GIF, "GIF", looksLikeGif, 6, readGif, nullptr},
    FormatReader{IFL_TYPE_TIFF, "TIFF", looksLikeTiff, 4, readTiff, nullptr},
    FormatReader{IFL_TYPE_BMP, "BMP", looksLikeBmp, 18,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "BMP", i); }, nullptr},
    FormatReader{IFL_TYPE_PSD, "PSD", looksLikePsd, 6,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PSD", i); }, nullptr},
    FormatReader{IFL_TYPE_EMF, "EMF", looksLikeEmf, 44, readEmf, nullptr},
    FormatReader{IFL_TYPE_WMF, "WMF", looksLikeWmf, 18, readWmf, nullptr},
    FormatReader{IFL_TYPE_PCD, "PCD", looksLikePcd, 2055,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PCD", i); }, nullptr},
    FormatReader{IFL_TYPE_PCX, "PCX", looksLikePcx, 128,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PCX", i); }, nullptr},
    FormatReader{IFL_TYPE_PBM, "PBM", [](Bytes c) { return looksLikeNetpbm(c, '1', '4'); }, 3,
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PBM", i); },
                 [](IflSource& s, RgbImage& i) { return streamed(readRawNetpbm(s, "PBM", i)); }},
    FormatReader{IFL_TYPE_PGM, "PGM", [](Bytes c) { return looksLikeNetpbm(c, '2', '5'); }, 3,
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PGM", i); },
                 [](IflSource& s, RgbImage& i) { return streamed(readRawNetpbm(s, "PGM", i)); }},
    FormatReader{IFL_TYPE_PPM, "PPM", [](Bytes c) { return looksLikeNetpbm(c, '3', '6'); }, 3,
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PPM", i); },
                 [](IflSource& s, RgbImage& i) { return streamed(readRawNetpbm(s, "PPM", i)); }},
    FormatReader{IFL_TYPE_WBMP, "WBMP", looksLikeWbmp, 0,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "WBMP", i); }, nullptr},
    FormatReader{IFL_TYPE_TGA, "TGA", looksLikeTga, 18,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "TGA", i); }, nullptr},
};

bool failUnrecognised(bool empty) {
    return fail(IFL_ERROR_FORMAT,
                empty ? "the file is empty" : "the file is not a picture of a supported type");
}

}  // namespace

std::span<const FormatReader> formatReaders() { return kReaders; }

// When several sniffs accept the content, the earliest reader in the table wins.
const FormatReader* findFormatReader(std::span<const uint8_t> content) {
    for (const FormatReader& reader : kReaders)
        if (reader.sniff(content)) return &reader;
    return nullptr;
}

bool findSourceReader(IflSource& source, const FormatReader*& reader) {
    reader = nullptr;
    Bytes head;
    if (!sourceHead(source, head)) return false;
    // A head that reaches the end of the file is the whole remaining content, so every sniff may
    // run on it whatever its sniffBytes.
    const bool wholeContent = static_cast<int64_t>(head.size()) == sourceRemaining(source);
    for (const FormatReader& candidate : kReaders) {
        // Example: a 10000-byte file with a 4096-byte head passes PCD (2055), but WBMP (0) forces
        // the whole content to be read. Earlier candidates rejected on the head would reject the
        // content too, so restarting gives the same answer.
        if (!wholeContent && (candidate.sniffBytes == 0 || candidate.sniffBytes > head.size())) {
            Bytes content;
            if (!sourceBytes(source, content)) return false;
            reader = findFormatReader(content);
            return true;
        }
        if (candidate.sniff(head)) {
            reader = &candidate;
            return true;
        }
    }
    // This is reached only when the head is the whole content, because otherwise WBMP's zero
    // forces the fallback above; reader stays null.
    return true;
}

bool readSource(IflSource& source, RgbImage& image) {
    const FormatReader* reader = nullptr;
    if (!findSourceReader(source, reader)) return false;
    // findSourceReader returned true with a null reader, so no format matched; a read failure
    // would already have returned false above.
    if (reader == nullptr) return failUnrecognised(sourceRemaining(source) == 0);
    if (reader->readStreamed != nullptr) {
        const StreamedRead streamed = reader->readStreamed(source, image);
        // Both decoded and failed end here; only needsContent falls through to reading the whole
        // content.
        if (streamed != StreamedRead::needsContent) return streamed == StreamedRead::decoded;
    }
    Bytes content;
    // sourceBytes reads the file only if sniffing has not loaded it already.
    return sourceBytes(source, content) && reader->read(content, image);
}

}  // namespace orvantix::imagelib
