/*
 * Reads fixed-width integers from a span, checking every offset first. A read that would pass the
 * end gives 0 and sets a flag, so a parser can make a run of reads and test overrun once
 * afterwards. Nothing in the class clears the flag once it is set.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvantix::imagelib {

/// Bounds-checked little- and big-endian reads from a byte span: every read outside the span
/// yields 0 and sets the `overrun` flag instead of touching memory beyond it.
class ByteView {
public:
    explicit ByteView(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t size() const { return m_bytes.size(); }
    std::span<const uint8_t> bytes() const { return m_bytes; }
    // offset is tested first and count is then compared with the room left, so offset + count is
    // never formed and cannot wrap. A count of 0 at the very end passes.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    bool overrun() const { return m_overrun; }

    uint8_t u8(std::size_t offset) const { return has(offset, 1) ? m_bytes[offset] : miss(); }
    uint16_t u16le(std::size_t offset) const {
        return has(offset, 2) ? static_cast<uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8)
                              : miss();
    }
    // All four bytes are checked before the two halves are read, so a read past the end yields 0
    // rather than half a value.
    uint32_t u32le(std::size_t offset) const {
        return has(offset, 4) ? static_cast<uint32_t>(u16le(offset)) |
                                    static_cast<uint32_t>(u16le(offset + 2)) << 16
                              : miss();
    }
    // The signed reads reinterpret the unsigned bits: bytes FF FF give -1.
    int16_t i16le(std::size_t offset) const { return static_cast<int16_t>(u16le(offset)); }
    int32_t i32le(std::size_t offset) const { return static_cast<int32_t>(u32le(offset)); }
    uint16_t u16be(std::size_t offset) const {
        return has(offset, 2) ? static_cast<uint16_t>(m_bytes[offset] << 8 | m_bytes[offset + 1])
                              : miss();
    }
    uint32_t u32be(std::size_t offset) const {
        return has(offset, 4) ? static_cast<uint32_t>(u16be(offset)) << 16 | u16be(offset + 2)
                              : miss();
    }
    uint16_t u16(std::size_t offset, bool bigEndian) const {
        return bigEndian ? u16be(offset) : u16le(offset);
    }
    uint32_t u32(std::size_t offset, bool bigEndian) const {
        return bigEndian ? u32be(offset) : u32le(offset);
    }

private:
    uint8_t miss() const {
        m_overrun = true;
        return 0;
    }

    std::span<const uint8_t> m_bytes;
    // Mutable so that const reads can record a miss.
    mutable bool m_overrun = false;
};

}  // namespace orvantix::imagelib
