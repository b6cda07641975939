/*
 * Converts byte pictures into FloatImage working copies, applies whole-image arithmetic to their
 * values, and writes them back as bytes. Every per-value loop runs through one of three helpers
 * (convertPicture, transformValues, writeBytes), which split the rows into bands with
 * parallel::forEachRowBand. Each band touches only its own rows, so the bands need no locking. The
 * one exception is valueRange, which merges the results of its bands under a mutex. Readers and
 * writers come in matching pairs: unitFloatImage and writeUnitFloatImage work on the 0..1 scale,
 * and rawFloatImage and writeRawFloatImage on 0..255.
 */
#include "enhance/common/float_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "enhance/common/nearest_level.h"
#include "parallel/row_bands.h"

namespace orvantix::enhance {

// Negative sizes are rejected before anything is stored. One value beyond valueCount() is
// allocated for the spare slot, and array make_unique value-initialises, so every value, spare
// included, starts at 0.0. Even a 0 x N image gets a one-value block.
FloatImage::FloatImage(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw std::length_error("float image size out of range");
    m_width = width;
    m_height = height;
    m_values = std::make_unique<float[]>(valueCount() + 1);
}

FloatImage FloatImage::copy() const {
    FloatImage result(m_width, m_height);
    // The memcpy is skipped for an empty image. Only the counted values are copied, so the copy's
    // spare value keeps the 0.0 its constructor gave it.
    if (valueCount() > 0) std::memcpy(result.data(), data(), valueCount() * sizeof(float));
    return result;
}

namespace {

// Value i takes byte i through convert, so channel order and pixel layout carry over unchanged.
// Each band converts only the bytes of its own rows, so the bands write disjoint ranges.
template <typename Convert>
FloatImage convertPicture(const Image& picture, Convert convert) {
    FloatImage result(picture.width(), picture.height());
    const std::uint8_t* bytes = picture.data();
    float* values = result.data();
    parallel::forEachRowBand(picture.height(), [&](std::int32_t first, std::int32_t end) {
        // Both offsets are cast to size_t before multiplying, so row times row length cannot
        // overflow 32 bits on large pictures.
        const std::size_t begin = static_cast<std::size_t>(first) * picture.rowBytes();
        const std::size_t stop = static_cast<std::size_t>(end) * picture.rowBytes();
        for (std::size_t i = begin; i < stop; ++i) values[i] = convert(bytes[i]);
    });
    return result;
}

template <typename Transform>
void transformValues(FloatImage& image, Transform transform) {
    float* values = image.data();
    // A row holds width x 3 values. The loop stops at height x rowValues, so the spare value after
    // the last pixel is never transformed.
    const std::size_t rowValues = static_cast<std::size_t>(image.width()) * 3;
    parallel::forEachRowBand(image.height(), [&](std::int32_t first, std::int32_t end) {
        for (std::size_t i = static_cast<std::size_t>(first) * rowValues; i < static_cast<std::size_t>(end) * rowValues;
             ++i)
            values[i] = transform(values[i]);
    });
}

template <typename ToByte>
void writeBytes(const FloatImage& image, Image& picture, ToByte toByte) {
    // The sizes are checked before any byte is written, so a mismatch leaves the picture
    // untouched.
    if (picture.width() != image.width() || picture.height() != image.height())
        throw std::invalid_argument("picture and float image differ in size");
    const float* values = image.data();
    std::uint8_t* bytes = picture.data();
    parallel::forEachRowBand(picture.height(), [&](std::int32_t first, std::int32_t end) {
        for (std::size_t i = static_cast<std::size_t>(first) * picture.rowBytes();
             i < static_cast<std::size_t>(end) * picture.rowBytes(); ++i)
            bytes[i] = toByte(values[i]);
    });
}

}  // namespace

FloatImage unitFloatImage(const Image& picture) {
    // The division is done in double and rounded once to float: 255 becomes 1.0 and 51 becomes
    // 0.2f.
    return convertPicture(picture, [](std::uint8_t v) { return static_cast<float>(v / 255.0); });
}

FloatImage rawFloatImage(const Image& picture) {
    return convertPicture(picture, [](std::uint8_t v) { return static_cast<float>(v); });
}

// Each table entry is what unitFloatImage followed by scaleValues would produce for that byte, so
// the one-pass result is bit-identical to the two-pass one. Each byte then costs one lookup.
FloatImage scaledUnitFloatImage(const Image& picture, float factor) {
    float levels[256];
    for (int level = 0; level < 256; ++level) levels[level] = scaledUnitLevel(level, factor);
    return convertPicture(picture, [&levels](std::uint8_t v) { return levels[v]; });
}

void scaleValues(FloatImage& image, float factor) {
    // The product is formed in double, so each value is rounded to float only once.
    transformValues(image, [factor](float v) { return static_cast<float>(static_cast<double>(v) * factor); });
}

void divideValues(FloatImage& image, float divisor) {
    transformValues(image, [divisor](float v) { return static_cast<float>(static_cast<double>(v) / divisor); });
}

std::pair<float, float> valueRange(const FloatImage& image) {
    // This return comes before data()[0] is read, which an empty image has no counted value for.
    if (image.valueCount() == 0) return {0.0f, 0.0f};
    float smallest = image.data()[0];
    float largest = smallest;
    std::mutex combine;
    const std::size_t rowValues = static_cast<std::size_t>(image.width()) * 3;
    const float* values = image.data();
    // Minimum and maximum do not depend on the visiting order, so bands may find theirs apart.
    parallel::forEachRowBand(image.height(), [&](std::int32_t first, std::int32_t end) {
        // Each band starts from values[0], which belongs to the image, so the seed can never lie
        // outside the true range.
        float bandMin = values[0];
        float bandMax = values[0];
        for (std::size_t i = static_cast<std::size_t>(first) * rowValues; i < static_cast<std::size_t>(end) * rowValues;
             ++i) {
            bandMin = values[i] < bandMin ? values[i] : bandMin;
            bandMax = bandMax < values[i] ? values[i] : bandMax;
        }
        // The lock is taken once per band, only to merge that band's minimum and maximum.
        const std::lock_guard<std::mutex> lock(combine);
        if (bandMin < smallest) smallest = bandMin;
        if (largest < bandMax) largest = bandMax;
    });
    return {smallest, largest};
}

bool normaliseRange(FloatImage& image) {
    if (image.valueCount() == 0) return false;
    const auto [smallest, largest] = valueRange(image);
    // With equal extremes the range would be 0 and the division would be by zero, so the image is
    // left unchanged.
    if (largest == smallest) return false;
    const double low = smallest;
    // Example: smallest 0.2 and largest 0.6 give a range of 0.4. A value of 0.4 becomes 0.5, 0.2
    // becomes 0 and 0.6 becomes 1.
    const double range = static_cast<double>(largest) - low;
    transformValues(image, [low, range](float v) {
        const float stretched = static_cast<float>((static_cast<double>(v) - low) / range);
        // The limits keep every stored result inside 0..1, as the declaration promises.
        if (stretched < 0.0f) return 0.0f;
        if (stretched > 1.0f) return 1.0f;
        return stretched;
    });
    return true;
}

void writeUnitFloatImage(const FloatImage& image, Image& picture) {
    // Example: 0.5 x 255 = 127.5 rounds away from zero to 128. Values below 0 give 0, and values
    // above 1 give 255.
    writeBytes(image, picture, [](float v) { return nearestLevel(static_cast<double>(v) * 255.0); });
}

void writeRawFloatImage(const FloatImage& image, Image& picture) {
    // Example: 12.5 gives 13, 300 gives 255 and -4 gives 0.
    writeBytes(image, picture, [](float v) { return nearestLevel(static_cast<double>(v)); });
}

}  // namespace orvantix::enhance
