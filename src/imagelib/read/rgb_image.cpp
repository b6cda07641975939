#include "read/rgb_image.h"

#include "core/error.h"

#include <sys/mman.h>

#include <new>
#include <system_error>

namespace orvantix::imagelib {
namespace {

// x86-64's transparent huge page, and the picture size from which they are asked for.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kHugePagePictureBytes = 4 * kHugePageBytes;

// A large picture is aligned to huge pages and marked for them, so that where the system
// allows transparent huge pages its first touch costs one page fault per 2 MiB instead of one
// per 4 KiB (an 18-megapixel picture: 26 instead of 13,000, a third of the time of reading a
// raw PPM into it), and every later pass over it misses the TLB less. The hint is only a
// hint: it fails quietly where huge pages are off. The block stays an ordinary malloc block.
uint8_t* allocatePixels(std::size_t bytes) {
    if (bytes < kHugePagePictureBytes) return static_cast<uint8_t*>(std::malloc(bytes));
    void* block = nullptr;
    if (posix_memalign(&block, kHugePageBytes, bytes) != 0) return nullptr;
    madvise(block, bytes / kHugePageBytes * kHugePageBytes, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(block);
}

}  // namespace

PagePopulation PagePopulation::start(uint8_t* block, std::size_t bytes) {
    PagePopulation population;
    // Smaller pictures fault in too quickly to be worth a thread, and on one core the thread
    // would only take turns with the reader.
    if (bytes < kHugePagePictureBytes || std::thread::hardware_concurrency() < 2)
        return population;
    try {
        population.m_thread =
            std::thread([block, bytes] { madvise(block, bytes, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
        // No thread: the reader faults the pages in itself.
    } catch (const std::bad_alloc&) {
    }
    return population;
}

PagePopulation& PagePopulation::operator=(PagePopulation&& other) noexcept {
    finish();
    m_thread = std::move(other.m_thread);
    return *this;
}

void PagePopulation::finish() noexcept {
    if (m_thread.joinable()) m_thread.join();
}

RgbImage& RgbImage::operator=(RgbImage&& other) noexcept {
    population.finish();
    pixels = std::move(other.pixels);
    width = other.width;
    height = other.height;
    population = std::move(other.population);
    return *this;
}

bool allocateRgbImage(RgbImage& image, int64_t width, int64_t height) {
    if (!checkDimensions(width, height)) return false;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    uint8_t* block = allocatePixels(bytes);
    if (block == nullptr)
        return fail(IFL_ERROR_MEMORY, "not enough memory for a picture of " +
                                          std::to_string(width) + " x " +
                                          std::to_string(height) + " pixels");
    image.population.finish();
    image.pixels.reset(block);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.population = PagePopulation::start(block, bytes);
    return true;
}

}  // namespace orvantix::imagelib
