// Raw 8-bit PBM, PGM and PPM: the header walk (numbers, whitespace, comments) and the raster
// copy, through the same entry as the reader, the variant taken from the file's magic.
#include "core/error.h"
#include "fuzz_target.h"
#include "read/netpbm_raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace orvantix::imagelib;
    setMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    RgbImage image;
    if (readRawNetpbm(std::span<const uint8_t>(data, size), "PPM", image) == RawNetpbm::decoded &&
        image.pixels == nullptr)
        __builtin_trap();
    return 0;
}
