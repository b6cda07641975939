/*
 * Decides a picture's format from its leading bytes alone: most tests compare fixed signatures
 * through startsWith, and the weaker ones read header fields through ByteView and accept only
 * combinations of values the format allows. readMultiByte serves the WBMP test, and isNetpbmSpace
 * the netpbm one.
 */
#include "read/sniffers.h"

#include "read/byte_view.h"

#include <algorithm>
#include <cstring>

namespace orvantix::imagelib {
namespace {

bool startsWith(std::span<const uint8_t> content, const char* magic, std::size_t length,
                std::size_t offset = 0) {
    // The size is checked before memcmp, so a short span fails instead of being read past its end;
    // the PCD test needs 2055 bytes.
    return content.size() >= offset + length &&
           std::memcmp(content.data() + offset, magic, length) == 0;
}

bool isNetpbmSpace(uint8_t c) {
    // '#' counts too, so a comment right after the magic still matches.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '#';
}

// WBMP width and height are "multi-byte integers": 7 bits per byte, high bit = more follows.
bool readMultiByte(const ByteView& view, std::size_t& offset, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (!view.has(offset, 1)) return false;
        const uint8_t byte = view.u8(offset++);
        // Big-endian groups of 7 bits: bytes 0x81 0x00 give 128. More than four bytes, or running
        // out of bytes, fails.
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

}  // namespace

bool looksLikePng(std::span<const uint8_t> content) {
    return startsWith(content, "\x89PNG\r\n\x1A\n", 8);
}

bool looksLikeJpeg(std::span<const uint8_t> content) {
    return startsWith(content, "\xFF\xD8\xFF", 3);
}

bool looksLikeGif(std::span<const uint8_t> content) {
    return startsWith(content, "GIF87a", 6) || startsWith(content, "GIF89a", 6);
}

bool looksLikeTiff(std::span<const uint8_t> content) {
    // Classic TIFF (42) and BigTIFF (43), in both byte orders.
    return startsWith(content, "II*\0", 4) || startsWith(content, "MM\0*", 4) ||
           startsWith(content, "II+\0", 4) || startsWith(content, "MM\0+", 4);
}

bool looksLikeBmp(std::span<const uint8_t> content) {
    if (!startsWith(content, "BM", 2)) return false;
    // The info header size at offset 14 must be one of the listed sizes.
    const uint32_t infoSize = ByteView(content).u32le(14);
    return infoSize == 12 || infoSize == 16 || infoSize == 40 || infoSize == 52 ||
           infoSize == 56 || infoSize == 64 || infoSize == 108 || infoSize == 124;
}

bool looksLikePsd(std::span<const uint8_t> content) {
    const uint16_t version = ByteView(content).u16be(4);
    return startsWith(content, "8BPS", 4) && (version == 1 || version == 2);
}

bool looksLikeEmf(std::span<const uint8_t> content) {
    const ByteView view(content);
    // A first record of type 1 whose signature " EMF" sits at offset 40.
    return view.u32le(0) == 1 && startsWith(content, " EMF", 4, 40);
}

bool looksLikeWmf(std::span<const uint8_t> content) {
    const ByteView view(content);
    if (view.u32le(0) == 0x9AC6CDD7u) return true;  // placeable header
    const uint16_t type = view.u16le(0);
    const uint16_t headerWords = view.u16le(2);
    const uint16_t version = view.u16le(4);
    // Without the placeable key, an 18-byte header must give type 1 or 2, a header of 9 words and
    // one of two versions.
    return content.size() >= 18 && (type == 1 || type == 2) && headerWords == 9 &&
           (version == 0x0100 || version == 0x0300);
}

bool looksLikePcd(std::span<const uint8_t> content) {
    return startsWith(content, "PCD_IPI", 7, 2048);
}

bool looksLikePcx(std::span<const uint8_t> content) {
    const ByteView view(content);
    if (content.size() < 128 || view.u8(0) != 0x0A) return false;
    const uint8_t version = view.u8(1);
    const uint8_t encoding = view.u8(2);
    const uint8_t bitsPerPlane = view.u8(3);
    const uint8_t planes = view.u8(65);
    // Each header field must take one of the values listed, with 1 to 4 planes at offset 65.
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
           (encoding == 0 || encoding == 1) &&
           (bitsPerPlane == 1 || bitsPerPlane == 2 || bitsPerPlane == 4 || bitsPerPlane == 8) &&
           planes >= 1 && planes <= 4;
}

bool looksLikeNetpbm(std::span<const uint8_t> content, char plainDigit, char rawDigit) {
    return content.size() >= 3 && content[0] == 'P' &&
           (content[1] == plainDigit || content[1] == rawDigit) && isNetpbmSpace(content[2]);
}

bool looksLikeWbmp(std::span<const uint8_t> content) {
    // Type 0 and a zero fixed header, then width and height, then exactly the packed rows
    // (fewer when truncated, so the reader can say so; never more).
    const ByteView view(content);
    // Four bytes are the least that holds the type, the fixed header and a one-byte width and
    // height.
    if (content.size() < 4 || view.u8(0) != 0 || view.u8(1) != 0) return false;
    std::size_t offset = 2;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!readMultiByte(view, offset, width) || !readMultiByte(view, offset, height)) return false;
    // Rows are padded to whole bytes: width 10 and height 3 expect 2 x 3 = 6 bytes, so 1 to 6
    // bytes after the header match.
    const uint64_t expected = (static_cast<uint64_t>(width) + 7) / 8 * height;
    const uint64_t present = content.size() - offset;
    // A zero-area header matches only with nothing after it.
    return present <= expected && (present > 0 || expected == 0);
}

bool looksLikeTga(std::span<const uint8_t> content) {
    const ByteView view(content);
    if (content.size() < 18) return false;
    const uint8_t colourMapType = view.u8(1);
    const uint8_t imageType = view.u8(2);
    const uint16_t mapLength = view.u16le(5);
    const uint8_t mapEntryBits = view.u8(7);
    const uint8_t depth = view.u8(16);
    const uint8_t descriptor = view.u8(17);
    // A colour map type above 1, or either of the top two descriptor bits set, rejects the file.
    if (colourMapType > 1 || (descriptor & 0xC0) != 0) return false;
    if (colourMapType == 1 && (mapLength == 0 || (mapEntryBits != 15 && mapEntryBits != 16 &&
                                                  mapEntryBits != 24 && mapEntryBits != 32)))
        return false;
    // Each image type allows only certain depths, and types 1 and 9 also need a colour map.
    switch (imageType) {
    case 1:
    case 9:
        return colourMapType == 1 && (depth == 8 || depth == 16);
    case 2:
    case 10:
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case 3:
    case 11:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

}  // namespace orvantix::imagelib
