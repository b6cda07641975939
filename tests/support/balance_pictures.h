#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "support/ppm_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace orvantix::enhance::testing {

using Rgb = std::array<std::uint8_t, 3>;

/// A picture one pixel high holding `pixels` left to right.
inline Image rowOf(const std::vector<Rgb>& pixels) {
    Image picture = Image::allocate(static_cast<std::int32_t>(pixels.size()), 1);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        std::copy(pixels[x].begin(), pixels[x].end(), picture.pixel(static_cast<std::int32_t>(x), 0));
    return picture;
}

inline Image filled(std::int32_t width, std::int32_t height, Rgb colour) {
    Image picture = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) std::copy(colour.begin(), colour.end(), picture.pixel(x, y));
    return picture;
}

inline Rgb pixelAt(const Image& picture, std::int32_t x, std::int32_t y = 0) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2]};
}

inline void put(Image& picture, std::int32_t x, std::int32_t y, Rgb colour) {
    std::copy(colour.begin(), colour.end(), picture.pixel(x, y));
}

/// Smooth gradients under noise, every channel confined to low..high: a low-contrast range
/// gives cut levels well inside 0..255, so stretches really move values.
inline Image randomBalancePicture(std::int32_t width, std::int32_t height, unsigned seed, int low = 0, int high = 255) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-30, 30);
    Image picture = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int gradient = low + (high - low) * ((x * (c + 2) + y * (4 - c)) % 101) / 100;
                picture.pixel(x, y)[c] = static_cast<std::uint8_t>(std::clamp(gradient + noise(random), low, high));
            }
    return picture;
}

/// The real photograph the fast paths are checked on.
inline Image elephants192x108() {
    return orvantix::test::readPpm(std::string(ORVANTIX_TEST_DATA) + "/enhance/balance-elephants-192x108.ppm");
}

/// Counts advances like ProgressCounter and remembers every thread that advanced it and how
/// often it was opened and closed.
class RecordingProgress : public ProgressCounter {
public:
    void open(float step) override {
        ++opened;
        ProgressCounter::open(step);
    }
    void advance() override {
        if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end())
            threads.push_back(std::this_thread::get_id());
        ProgressCounter::advance();
    }
    void close() override {
        ++closed;
        ProgressCounter::close();
    }
    int opened = 0;
    int closed = 0;
    std::vector<std::thread::id> threads;
};

}  // namespace orvantix::enhance::testing
