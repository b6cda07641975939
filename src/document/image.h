#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orvantix {

/// A picture in the working layout: 3 unsigned bytes per pixel in the order red, green, blue;
/// rows from top to bottom, each exactly width x 3 bytes, no padding. Width and height are
/// signed 32-bit counts. The pixels live in a malloc() block, so a buffer returned by
/// libOrvantix's reader can be adopted without a copy. Move-only: copies are explicit.
class Image {
public:
    Image() = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    /// A picture of the given size with uninitialised pixels. Throws std::bad_alloc when the
    /// memory is not there, std::length_error when width x height x 3 exceeds a signed 32-bit
    /// count or a dimension is not positive.
    static Image allocate(std::int32_t width, std::int32_t height);
    /// Takes ownership of a malloc() block of width x height x 3 bytes.
    static Image adopt(std::uint8_t* mallocBlock, std::int32_t width, std::int32_t height);

    /// A full copy (an empty picture copies to an empty picture).
    Image copy() const;

    bool empty() const { return m_pixels == nullptr; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(m_width) * 3; }
    std::size_t byteCount() const { return rowBytes() * static_cast<std::size_t>(m_height); }

    std::uint8_t* data() { return m_pixels.get(); }
    const std::uint8_t* data() const { return m_pixels.get(); }
    std::uint8_t* row(std::int32_t y) { return data() + rowBytes() * static_cast<std::size_t>(y); }
    const std::uint8_t* row(std::int32_t y) const {
        return data() + rowBytes() * static_cast<std::size_t>(y);
    }
    std::uint8_t* pixel(std::int32_t x, std::int32_t y) { return row(y) + 3 * static_cast<std::size_t>(x); }
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const {
        return row(y) + 3 * static_cast<std::size_t>(x);
    }

    /// Releases the pixels; the picture becomes empty with dimensions 0 x 0.
    void reset();

    /// Keeps the bytes and gives them a new shape of the same pixel count (a buffer turned a
    /// quarter in place holds height columns by width rows). Throws std::invalid_argument
    /// when the pixel counts differ.
    void reshape(std::int32_t width, std::int32_t height);

    /// Same dimensions and bytes.
    friend bool operator==(const Image& a, const Image& b);

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<std::uint8_t, FreeDeleter> m_pixels;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

}  // namespace orvantix
