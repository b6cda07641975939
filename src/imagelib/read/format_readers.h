#pragma once

#include "read/file_source.h"
#include "read/rgb_image.h"

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

// One reader per format. Each takes the whole file content, fills `image` in the working
// layout and returns true, or records the reason (core/error.h) and returns false. None keeps
// a pointer to `content`, none writes to stderr, and none allocates before the picture's
// dimensions passed checkDimensions().
bool readJpeg(std::span<const uint8_t> content, RgbImage& image);
/// readJpeg on the source's file from its position, reading the compressed data a block at a
/// time as the decoder needs it. For a source whose content is not in memory yet.
bool readJpegFromFile(IflSource& source, RgbImage& image);
bool readPng(std::span<const uint8_t> content, RgbImage& image);
bool readGif(std::span<const uint8_t> content, RgbImage& image);
bool readTiff(std::span<const uint8_t> content, RgbImage& image);
bool readEmf(std::span<const uint8_t> content, RgbImage& image);
/// Decodes a WMF made of one bitmap record filling its frame itself (pixel for pixel); any
/// other drawing is rendered by MagickCore through libwmf.
bool readWmf(std::span<const uint8_t> content, RgbImage& image);
/// PBM, PGM and PPM (plain or raw, any maxval up to 65535) through libnetpbm; `kind` ("PBM",
/// "PGM" or "PPM") names the format in error messages. Samples scale to bytes as
/// round(v * 255 / maxval), bilevel 1 is black, grey goes to all three channels.
bool readNetpbm(std::span<const uint8_t> content, const char* kind, RgbImage& image);
/// The long tail through MagickCore; `coder` names its coder ("BMP", "PCX", "PSD", ...) so
/// the format found by our sniffing is the one decoded.
bool readWithMagick(std::span<const uint8_t> content, const char* coder, RgbImage& image);

}  // namespace orvantix::imagelib
