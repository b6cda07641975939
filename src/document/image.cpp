/*
 * Creates, copies, reshapes and compares pictures whose pixels sit in one malloc() block, owned
 * through a deleter that calls free(). allocate() checks the size and passes its block to adopt().
 * copy() builds on allocate(), and reshape() only renames the dimensions of the same bytes.
 */
#include "image.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace orvantix {

Image Image::allocate(std::int32_t width, std::int32_t height) {
    // The product is taken in 64 bits so it cannot wrap: 30000 x 30000 x 3 is 2,700,000,000, which
    // is above 2,147,483,647, so it throws.
    if (width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height * 3 > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("picture size out of range");
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    auto* block = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (block == nullptr) throw std::bad_alloc();
    return adopt(block, width, height);
}

Image Image::adopt(std::uint8_t* mallocBlock, std::int32_t width, std::int32_t height) {
    Image image;
    image.m_pixels.reset(mallocBlock);
    // A null block gives a picture that is empty with dimensions 0 x 0.
    image.m_width = mallocBlock != nullptr ? width : 0;
    image.m_height = mallocBlock != nullptr ? height : 0;
    return image;
}

Image Image::copy() const {
    if (empty()) return {};
    Image result = allocate(m_width, m_height);
    std::memcpy(result.data(), data(), byteCount());
    return result;
}

void Image::reset() {
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
}

void Image::reshape(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height != static_cast<std::int64_t>(m_width) * m_height)
        throw std::invalid_argument("reshape must keep the pixel count");
    m_width = width;
    m_height = height;
}

bool operator==(const Image& a, const Image& b) {
    if (a.m_width != b.m_width || a.m_height != b.m_height) return false;
    // Two empty pictures of the same size are equal without comparing bytes, so memcmp is reached
    // only when both blocks are present.
    if (a.empty() || b.empty()) return a.empty() == b.empty();
    return std::memcmp(a.data(), b.data(), a.byteCount()) == 0;
}

}  // namespace orvantix
