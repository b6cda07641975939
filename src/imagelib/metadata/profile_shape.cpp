/*
 * Weighs an ICC profile's declared structures against the bounds before LittleCMS builds it. First
 * the total size is checked, then each tag in the tag table. Lookup tables are checked by the
 * product of their grid sizes, and multi-process element tags by their element count and the bytes
 * their elements list. The result is a reason line, or empty when nothing is beyond a bound. A
 * field that lies past the end of the bytes reads as nullopt and ends the check without a reason.
 */
#include "metadata/profile_shape.h"

#include "metadata/metadata_limits.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvantix::imagelib {
namespace {

// The tag count follows the 128-byte header. Each tag entry is a signature, an offset and a size,
// four bytes each.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kTagEntryBytes = 12;

class ProfileBytes {
public:
    explicit ProfileBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<uint32_t> u32(std::size_t at) const {
        // Written as a subtraction so that `at + 4` cannot overflow near SIZE_MAX.
        if (at > m_bytes.size() || m_bytes.size() - at < 4) return std::nullopt;
        return uint32_t{m_bytes[at]} << 24 | uint32_t{m_bytes[at + 1]} << 16 | uint32_t{m_bytes[at + 2]} << 8 |
               m_bytes[at + 3];
    }
    std::optional<uint8_t> u8(std::size_t at) const {
        if (at >= m_bytes.size()) return std::nullopt;
        return m_bytes[at];
    }
    bool typeIs(std::size_t at, std::string_view type) const {
        return at <= m_bytes.size() && m_bytes.size() - at >= 4 &&
               std::string_view(reinterpret_cast<const char*>(m_bytes.data() + at), 4) == type;
    }

private:
    std::span<const uint8_t> m_bytes;
};

// Grid points of a table with `inputs` channels whose points per side are given one byte each
// from `at` (or all `uniformGrid` when set); nullopt when the bytes are not there.
std::optional<uint64_t> gridPoints(const ProfileBytes& bytes, std::size_t at, unsigned inputs,
                                   std::optional<uint8_t> uniformGrid = std::nullopt) {
    uint64_t points = 1;
    for (unsigned channel = 0; channel < inputs; ++channel) {
        const std::optional<uint8_t> side = uniformGrid ? uniformGrid : bytes.u8(at + channel);
        if (!side) return std::nullopt;
        points *= *side;
        // Returning once past the bound keeps the product small: at most 274,625 × 255, however
        // many channels are declared. Three sides of 65 give exactly 274,625, which is allowed;
        // three of 66 give 287,496, which is beyond.
        if (points > kMaxGridPoints) return points;
    }
    return points;
}

std::string gridBeyondBounds(std::optional<uint64_t> points) {
    if (points && *points > kMaxGridPoints) return beyondBound(*points, "grid points in a lookup table", kMaxGridPoints);
    return {};
}

// A multi-process element tag: a table of (offset, size) pairs, one per element.
std::string processElementsBeyondBounds(const ProfileBytes& bytes, std::size_t tag, uint32_t tagSize) {
    // The element count is at 12 and the (offset, size) pairs start at 16. Element offsets are
    // relative to the tag. A clut element's input count is read at byte 9, and its grid sizes from
    // byte 12.
    const std::optional<uint32_t> count = bytes.u32(tag + 12);
    if (!count) return {};
    if (*count > kMaxProcessingElements) return beyondBound(*count, "processing elements", kMaxProcessingElements);
    uint64_t listed = 0;
    for (uint32_t element = 0; element < *count; ++element) {
        const std::optional<uint32_t> offset = bytes.u32(tag + 16 + 8 * element);
        const std::optional<uint32_t> size = bytes.u32(tag + 20 + 8 * element);
        if (!offset || !size) return {};
        listed += *size;
        const std::size_t at = tag + *offset;
        if (bytes.typeIs(at, "clut")) {
            const std::optional<uint8_t> inputs = bytes.u8(at + 9);
            if (inputs) {
                if (std::string problem = gridBeyondBounds(gridPoints(bytes, at + 12, *inputs)); !problem.empty())
                    return problem;
            }
        }
    }
    // Listed sizes summing beyond the tag mean elements share bytes. Example: a 100-byte tag whose
    // two elements each list the same 80 bytes sums to 160.
    if (listed > tagSize) return "its processing elements list the same bytes more than once";
    return {};
}

std::string tagBeyondBounds(const ProfileBytes& bytes, std::size_t tag, uint32_t tagSize) {
    if (bytes.typeIs(tag, "mpet")) return processElementsBeyondBounds(bytes, tag, tagSize);
    // These carry one grid size for every channel, at byte 10, so `at` is unused.
    if (bytes.typeIs(tag, "mft1") || bytes.typeIs(tag, "mft2")) {
        const std::optional<uint8_t> inputs = bytes.u8(tag + 8);
        if (inputs) return gridBeyondBounds(gridPoints(bytes, 0, *inputs, bytes.u8(tag + 10)));
    }
    // The CLUT offset at byte 24 is relative to the tag, and zero means the table has no CLUT. Its
    // grid sizes start there, one byte per input.
    if (bytes.typeIs(tag, "mAB ") || bytes.typeIs(tag, "mBA ")) {
        const std::optional<uint8_t> inputs = bytes.u8(tag + 8);
        const std::optional<uint32_t> clut = bytes.u32(tag + 24);
        if (inputs && clut && *clut != 0) return gridBeyondBounds(gridPoints(bytes, tag + *clut, *inputs));
    }
    return {};
}

}  // namespace

std::string profileBeyondBounds(std::span<const uint8_t> profile) {
    if (profile.size() > kMaxProfileBytes) return beyondBound(profile.size(), "bytes", kMaxProfileBytes);
    const ProfileBytes bytes(profile);
    const std::optional<uint32_t> tags = bytes.u32(kHeaderBytes);
    if (!tags) return {};
    // A huge declared count costs nothing extra: the loop ends at the first entry that lies past
    // the end of the bytes.
    for (uint32_t index = 0; index < *tags; ++index) {
        const std::size_t entry = kHeaderBytes + 4 + kTagEntryBytes * index;
        const std::optional<uint32_t> offset = bytes.u32(entry + 4);
        const std::optional<uint32_t> size = bytes.u32(entry + 8);
        if (!offset || !size) break;
        // Tag offsets are from the profile's start.
        if (std::string problem = tagBeyondBounds(bytes, *offset, *size); !problem.empty()) return problem;
    }
    return {};
}

}  // namespace orvantix::imagelib
