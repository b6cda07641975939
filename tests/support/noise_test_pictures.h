#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "document/image.h"
#include "support/ppm_file.h"

namespace orvantix::enhance::testing {

/// A picture of one grey level.
inline Image greyPicture(std::int32_t width, std::int32_t height, std::uint8_t level) {
    Image picture = Image::allocate(width, height);
    for (std::size_t i = 0; i < picture.byteCount(); ++i) picture.data()[i] = level;
    return picture;
}

inline void setPixel(Image& picture, std::int32_t x, std::int32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = picture.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

/// Grey 100, top-left black, bottom-right white, centre `centre`: the filters' worked example.
inline Image sevenBySeven(std::uint8_t centre) {
    Image picture = greyPicture(7, 7, 100);
    setPixel(picture, 0, 0, 0, 0, 0);
    setPixel(picture, 6, 6, 255, 255, 255);
    setPixel(picture, 3, 3, centre, centre, centre);
    return picture;
}

/// Noise between `low` and `high` around smooth gradients, so that range weights of every size
/// occur.
inline Image randomNoisePicture(std::int32_t width, std::int32_t height, unsigned seed, int low = 0, int high = 255) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-40, 40);
    Image picture = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int base = low + (high - low) * ((x * (c + 1) + y * (3 - c)) % 97) / 96;
                picture.pixel(x, y)[c] = static_cast<std::uint8_t>(std::clamp(base + noise(random), low, high));
            }
    return picture;
}

inline Image elephants256x144() {
    return orvantix::test::readPpm(std::string(ORVANTIX_TEST_DATA) + "/enhance/noise/elephants_256x144.ppm");
}

struct NamedPicture {
    const char* name;
    Image picture;
};

/// The pictures on which the fast filters are held to their plain definitions: the smallest
/// filtered size, sizes that leave every kind of remainder, a narrow range of levels and a
/// photograph.
inline std::vector<NamedPicture> comparisonPictures() {
    std::vector<NamedPicture> pictures;
    pictures.push_back({"random 7x7", randomNoisePicture(7, 7, 1)});
    pictures.push_back({"random 8x13", randomNoisePicture(8, 13, 2)});
    pictures.push_back({"random 97x61", randomNoisePicture(97, 61, 3)});
    pictures.push_back({"random narrow range 150x40", randomNoisePicture(150, 40, 4, 90, 160)});
    pictures.push_back({"photograph 256x144", elephants256x144()});
    return pictures;
}

/// The picture upside down (rows in reverse order).
inline Image flipped(const Image& picture) {
    Image result = Image::allocate(picture.width(), picture.height());
    for (std::int32_t y = 0; y < picture.height(); ++y)
        std::copy(picture.row(y), picture.row(y) + picture.rowBytes(), result.row(picture.height() - 1 - y));
    return result;
}

}  // namespace orvantix::enhance::testing
