#pragma once

#include "read/rgb_image.h"

#include <orvantix/ifl.h>

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

/// One readable format: how to recognise it from content and how to read it.
struct FormatReader {
    IflFileType type;
    const char* name;
    bool (*sniff)(std::span<const uint8_t> content);
    /// Fills the image or records the reason and returns false (see format_readers.h).
    bool (*read)(std::span<const uint8_t> content, RgbImage& image);
};

/// Every readable format, in the order content is tested: signatures first, the formats
/// without one (WBMP, TGA) last.
std::span<const FormatReader> formatReaders();

/// The first reader whose sniff accepts `content`, or null.
const FormatReader* findFormatReader(std::span<const uint8_t> content);

/// Sniffs and reads. Records IFL_ERROR_FORMAT when no reader recognises the content.
bool readAnyFormat(std::span<const uint8_t> content, RgbImage& image);

}  // namespace orvantix::imagelib
