#pragma once

#include "read/file_source.h"
#include "read/rgb_image.h"

#include <orvantix/ifl.h>

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

/// What a reader that reads straight from the file made of it.
enum class StreamedRead {
    decoded,       ///< the image holds the picture
    failed,        ///< the reason is recorded; the image is empty
    needsContent,  ///< nothing done, nothing recorded: the in-memory reader decides
};

/// One readable format: how to recognise it from content and how to read it.
struct FormatReader {
    IflFileType type;
    const char* name;
    bool (*sniff)(std::span<const uint8_t> content);
    /// How far `sniff` looks: on any content at least this long it answers as it does on the
    /// first sniffBytes bytes alone. 0 when the answer depends on the whole content.
    std::size_t sniffBytes;
    /// Fills the image or records the reason and returns false (see format_readers.h).
    bool (*read)(std::span<const uint8_t> content, RgbImage& image);
    /// Null, or a reader that takes what it can straight from the file (after `sniff`
    /// accepted the content) without holding the whole file in memory.
    StreamedRead (*readStreamed)(IflSource& source, RgbImage& image);
};

/// Every readable format, in the order content is tested: signatures first, the formats
/// without one (WBMP, TGA) last.
std::span<const FormatReader> formatReaders();

/// The first reader whose sniff accepts `content`, or null.
const FormatReader* findFormatReader(std::span<const uint8_t> content);

/// The reader for the content after the source's position, as findFormatReader would find
/// it on the whole content, but decided on the source's head alone whenever every test up to
/// the match looks no further; only then is the whole file read. Returns false with the read
/// failure recorded; otherwise true with `reader` null when no format matches.
bool findSourceReader(IflSource& source, const FormatReader*& reader);

/// Sniffs as findSourceReader does and reads the picture: straight from the file where the
/// reader can, otherwise from the whole content. Records IFL_ERROR_FORMAT when no reader
/// recognises the content.
bool readSource(IflSource& source, RgbImage& image);

}  // namespace orvantix::imagelib
