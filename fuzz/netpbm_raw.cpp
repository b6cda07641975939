// Raw 8-bit PBM, PGM and PPM: the header walk (numbers, whitespace, comments) and the raster
// copy, through the same entries as the reader, the variant taken from the file's magic. The
// same bytes also go through a file, where the header comes from the file's first bytes and
// the raster is read straight into the picture: wherever both read a picture, it must be the
// same picture.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/error.h"
#include "fuzz_target.h"
#include "read/file_source.h"
#include "read/netpbm_raw.h"

namespace {

using namespace orvantix::imagelib;

// Reads the bytes as a file would be read; otherVariant when no file could be made.
RawNetpbm readThroughFile(const uint8_t* data, std::size_t size, RgbImage& image) {
    const int file = memfd_create("netpbm", 0);
    if (file < 0) return RawNetpbm::otherVariant;
    RawNetpbm result = RawNetpbm::otherVariant;
    if (size == 0 || write(file, data, size) == static_cast<ssize_t>(size)) {
        const std::unique_ptr<IflSource> source = openFileSource("/proc/self/fd/" + std::to_string(file));
        if (source) result = readRawNetpbm(*source, "PPM", image);
    }
    close(file);
    return result;
}

bool samePicture(const RgbImage& first, const RgbImage& second) {
    return first.width == second.width && first.height == second.height &&
           std::memcmp(first.pixels.get(), second.pixels.get(), first.rowBytes() * first.height) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    setMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    RgbImage inMemory;
    const RawNetpbm fromMemory = readRawNetpbm(std::span<const uint8_t>(data, size), "PPM", inMemory);
    if (fromMemory == RawNetpbm::decoded && inMemory.pixels == nullptr) __builtin_trap();
    RgbImage streamed;
    const RawNetpbm fromFile = readThroughFile(data, size, streamed);
    if (fromFile == RawNetpbm::decoded && (fromMemory != RawNetpbm::decoded || !samePicture(streamed, inMemory)))
        __builtin_trap();
    // A header that ends within the file's first bytes is read the same way from the file.
    if (fromMemory != RawNetpbm::otherVariant && size <= kSourceHeadBytes && fromFile != fromMemory)
        __builtin_trap();
    return 0;
}
