#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

namespace orvantix::imagelib {

/// Faults the pages of a new large picture in on a second thread while its reader fills it,
/// so that the reader does not stop at every page for the system to clear it (an 18-megapixel
/// picture: 54 MB cleared, about 6 ms, taken off the reading). Only the page tables change,
/// never a byte of the picture. Where the system cannot do this or no thread starts, nothing
/// happens. finish() (or the destructor) waits for the thread; it must be called before the
/// pixels are released.
class PagePopulation {
public:
    PagePopulation() = default;
    /// Starts faulting in [block, block + bytes) when it is worth a thread.
    static PagePopulation start(uint8_t* block, std::size_t bytes);
    PagePopulation(PagePopulation&&) noexcept = default;
    PagePopulation& operator=(PagePopulation&& other) noexcept;
    ~PagePopulation() { finish(); }

    void finish() noexcept;

private:
    std::thread m_thread;
};

/// A decoded picture in the working layout: RGB, 3 bytes per pixel, rows top to bottom, no
/// padding. The pixels are a malloc() block so the entry point can hand them to the caller,
/// who releases them with free().
struct RgbImage {
    struct FreeDeleter {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<uint8_t, FreeDeleter> pixels;
    int32_t width = 0;
    int32_t height = 0;
    PagePopulation population;  // of `pixels`; finished before they are freed or replaced

    RgbImage() = default;
    RgbImage(RgbImage&&) noexcept = default;
    RgbImage& operator=(RgbImage&& other) noexcept;
    ~RgbImage() { population.finish(); }

    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 3; }
    uint8_t* row(int32_t y) { return pixels.get() + rowBytes() * static_cast<std::size_t>(y); }
    const uint8_t* row(int32_t y) const {
        return pixels.get() + rowBytes() * static_cast<std::size_t>(y);
    }
};

/// Allocates `image` for width x height pixels (contents undefined) after checkDimensions.
/// Returns false with IFL_ERROR_TOO_LARGE or IFL_ERROR_MEMORY recorded.
bool allocateRgbImage(RgbImage& image, int64_t width, int64_t height);

/// Composites a colour sample over white: the result of `value` at opacity `alpha` (0..255).
inline uint8_t overWhite(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

}  // namespace orvantix::imagelib
