#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "document/image.h"

namespace orvantix::enhance {

/// The working copy of a picture that noise reduction and red-eye correction compute on: three
/// single-precision values per pixel (red, green, blue), rows from top to bottom, no padding
/// between rows. One spare value after the last pixel lets four-wide loads of the last pixel
/// stay inside the block. Move-only; 12 bytes per pixel.
class FloatImage {
public:
    FloatImage() = default;
    /// All values 0.0. Throws std::bad_alloc when the memory is not there, std::length_error for
    /// a negative dimension.
    FloatImage(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    /// Number of values, 3 per pixel (the spare one not counted).
    std::size_t valueCount() const {
        return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3;
    }

    float* data() { return m_values.get(); }
    const float* data() const { return m_values.get(); }
    float* row(std::int32_t y) { return data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 3; }
    const float* row(std::int32_t y) const {
        return data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 3;
    }
    /// Channel 0 red, 1 green, 2 blue; x and y counted from 0.
    float& at(int channel, std::int32_t x, std::int32_t y) { return row(y)[3 * static_cast<std::size_t>(x) + channel]; }
    float at(int channel, std::int32_t x, std::int32_t y) const {
        return row(y)[3 * static_cast<std::size_t>(x) + channel];
    }

    FloatImage copy() const;

private:
    std::unique_ptr<float[]> m_values;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

/// Every channel value v becomes v / 255.0 (computed in double, stored in single precision).
FloatImage unitFloatImage(const Image& picture);
/// Every channel value v becomes the single-precision number v.
FloatImage rawFloatImage(const Image& picture);

/// The value a byte level takes after `unitFloatImage` and `scaleValues(factor)`:
/// float(float(level / 255.0) x factor).
inline float scaledUnitLevel(int level, float factor) {
    return static_cast<float>(static_cast<double>(static_cast<float>(level / 255.0)) * factor);
}

/// `unitFloatImage` followed by `scaleValues(factor)`, in one pass: a byte has only 256 values.
FloatImage scaledUnitFloatImage(const Image& picture, float factor);

/// Multiplies every value by `factor`, each product stored in single precision.
void scaleValues(FloatImage& image, float factor);
/// Divides every value by `divisor`, each quotient stored in single precision.
void divideValues(FloatImage& image, float divisor);

/// The smallest and the largest value of the whole float image (both 0 when it is empty).
std::pair<float, float> valueRange(const FloatImage& image);

/// Stretches the whole float image, all three channels together, so that its smallest value
/// becomes 0.0 and its largest 1.0: v becomes (v - min) / (max - min), computed in double,
/// stored in single precision and limited to 0..1. When every value is the same there is no
/// range to stretch: the image is left as it is and the result is false.
bool normaliseRange(FloatImage& image);

/// Writes values on the 0..1 scale into `picture` (same dimensions): nearest(value x 255),
/// halves away from zero, limited to 0..255.
void writeUnitFloatImage(const FloatImage& image, Image& picture);
/// Writes raw values into `picture` (same dimensions): nearest(value), halves away from zero,
/// limited to 0..255.
void writeRawFloatImage(const FloatImage& image, Image& picture);

}  // namespace orvantix::enhance
