/*
 * Writes little-endian integers. putUint16 and putUint32 write into a caller's buffer, while
 * LittleEndianRecord appends each field to a vector that grows as it goes and is read back through
 * data() and size(). Only the low 16 or 32 bits of a value are stored.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace orvantix::imagelib {

/// Stores integers little-endian, as the Windows file structures lay them out.
inline void putUint16(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

inline void putUint32(uint8_t* out, uint32_t value) {
    putUint16(out, value & 0xFFFF);
    putUint16(out + 2, value >> 16);
}

/// Appends little-endian fields to a growing record.
class LittleEndianRecord {
public:
    void u16(uint32_t value) {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    // -1 becomes 0xFFFF through int16_t and uint16_t and is stored as FF FF; larger values keep
    // only their low 16 bits.
    void i16(int32_t value) { u16(static_cast<uint16_t>(static_cast<int16_t>(value))); }
    void u32(uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void bytes(const uint8_t* data, std::size_t size) {
        m_bytes.insert(m_bytes.end(), data, data + size);
    }

    const std::vector<uint8_t>& data() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace orvantix::imagelib
