// Raw 8-bit PBM, PGM and PPM without a library: these are most of the netpbm files people
// have, and libnetpbm's row interface widens every sample to a machine word and back, about
// six times the cost of copying the raster.
#include "read/netpbm_raw.h"

#include "core/error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace orvantix::imagelib {
namespace {

// Above every size checkDimensions() accepts; longer numbers stop growing here.
constexpr int64_t kNumberCeiling = int64_t{1} << 40;

bool isHeaderSpace(uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

class HeaderCursor {
public:
    explicit HeaderCursor(std::span<const uint8_t> content) : m_content(content) {}

    std::size_t offset() const { return m_offset; }

    // Whitespace and comments, at least one byte of them, then a decimal number.
    std::optional<int64_t> separatedNumber() {
        const std::size_t start = m_offset;
        skipSpaceAndComments();
        if (m_offset == start || m_offset >= m_content.size() || !isDigit(m_content[m_offset]))
            return std::nullopt;
        int64_t value = 0;
        while (m_offset < m_content.size() && isDigit(m_content[m_offset])) {
            value = std::min(kNumberCeiling, value * 10 + (m_content[m_offset] - '0'));
            ++m_offset;
        }
        return value;
    }

    // The single whitespace byte that ends the header.
    bool endOfHeader() {
        if (m_offset >= m_content.size() || !isHeaderSpace(m_content[m_offset])) return false;
        ++m_offset;
        return true;
    }

private:
    static bool isDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

    void skipSpaceAndComments() {
        while (m_offset < m_content.size()) {
            const uint8_t byte = m_content[m_offset];
            if (isHeaderSpace(byte)) {
                ++m_offset;
            } else if (byte == '#') {
                while (m_offset < m_content.size() && m_content[m_offset] != '\n' &&
                       m_content[m_offset] != '\r')
                    ++m_offset;
            } else {
                return;
            }
        }
    }

    std::span<const uint8_t> m_content;
    std::size_t m_offset = 2;  // after the magic number
};

void expandBilevel(const uint8_t* raster, RgbImage& image) {
    const std::size_t packedRow = (static_cast<std::size_t>(image.width) + 7) / 8;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = raster + packedRow * static_cast<std::size_t>(y);
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, out += 3) {
            const bool black = (in[x >> 3] >> (7 - (x & 7))) & 1;
            out[0] = out[1] = out[2] = black ? 0 : 255;
        }
    }
}

void expandGrey(const uint8_t* raster, RgbImage& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    uint8_t* out = image.pixels.get();
    for (std::size_t i = 0; i < count; ++i, out += 3) out[0] = out[1] = out[2] = raster[i];
}

// A raw 8-bit header read to the end, with the raster's place and size.
struct RawHeader {
    char variant;  // '4', '5' or '6'
    int64_t width;
    int64_t height;
    std::size_t rasterOffset;

    std::size_t rasterBytes() const {
        const auto columns = static_cast<std::size_t>(width);
        const auto rows = static_cast<std::size_t>(height);
        if (variant == '4') return (columns + 7) / 8 * rows;
        return variant == '5' ? columns * rows : columns * rows * 3;
    }
};

// Nothing when the bytes do not hold a whole raw 8-bit header with a plain layout. Parsing
// stops at the first byte that does not fit, so a header parsed from the first bytes of a
// file is the header of the whole file.
std::optional<RawHeader> parseRawHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6')
        return std::nullopt;
    const char variant = static_cast<char>(bytes[1]);
    HeaderCursor cursor(bytes);
    const std::optional<int64_t> width = cursor.separatedNumber();
    const std::optional<int64_t> height = cursor.separatedNumber();
    if (!width || !height) return std::nullopt;
    if (variant != '4') {
        const std::optional<int64_t> maxval = cursor.separatedNumber();
        if (!maxval || *maxval != 255) return std::nullopt;
    }
    if (!cursor.endOfHeader()) return std::nullopt;
    return RawHeader{variant, *width, *height, cursor.offset()};
}

// Checks the size and that `present` bytes after the header hold the whole raster, then
// allocates the picture.
bool allocateForRaster(const RawHeader& header, std::size_t present, const char* kind,
                       RgbImage& image) {
    if (!checkDimensions(header.width, header.height)) return false;
    const std::size_t rasterBytes = header.rasterBytes();
    if (present < rasterBytes)
        return fail(IFL_ERROR_CORRUPT, std::string("the ") + kind +
                                           " file is damaged: its pixels end early (" +
                                           std::to_string(present) + " of " +
                                           std::to_string(rasterBytes) + " bytes)");
    return allocateRgbImage(image, header.width, header.height);
}

void expandRaster(char variant, const uint8_t* raster, RgbImage& image) {
    if (variant == '5')
        expandGrey(raster, image);
    else
        expandBilevel(raster, image);
}

}  // namespace

RawNetpbm readRawNetpbm(std::span<const uint8_t> content, const char* kind, RgbImage& image) {
    const std::optional<RawHeader> header = parseRawHeader(content);
    if (!header) return RawNetpbm::otherVariant;
    if (!allocateForRaster(*header, content.size() - header->rasterOffset, kind, image))
        return RawNetpbm::failed;
    const uint8_t* raster = content.data() + header->rasterOffset;
    if (header->variant == '6')
        std::memcpy(image.pixels.get(), raster, header->rasterBytes());
    else
        expandRaster(header->variant, raster, image);
    return RawNetpbm::decoded;
}

RawNetpbm readRawNetpbm(IflSource& source, const char* kind, RgbImage& image) {
    std::span<const uint8_t> head;
    if (!sourceHead(source, head)) return RawNetpbm::failed;
    const std::optional<RawHeader> header = parseRawHeader(head);
    if (!header) return RawNetpbm::otherVariant;
    const auto present = static_cast<std::size_t>(sourceRemaining(source)) - header->rasterOffset;
    if (!allocateForRaster(*header, present, kind, image)) return RawNetpbm::failed;
    const auto offset = static_cast<int64_t>(header->rasterOffset);
    const std::size_t rasterBytes = header->rasterBytes();
    if (header->variant == '6') {
        if (readSourceRange(source, offset, image.pixels.get(), rasterBytes))
            return RawNetpbm::decoded;
    } else {
        // Grey and bilevel rasters are a third and a twenty-fourth of the picture.
        const std::unique_ptr<uint8_t[]> raster(new uint8_t[rasterBytes]);
        if (readSourceRange(source, offset, raster.get(), rasterBytes)) {
            expandRaster(header->variant, raster.get(), image);
            return RawNetpbm::decoded;
        }
    }
    image = RgbImage{};
    return RawNetpbm::failed;
}

}  // namespace orvantix::imagelib
