// Device-independent bitmaps, packed (as WMF carries them) and split into header and bits at
// a point chosen by the first byte (as EMF records carry them).
#include "core/error.h"
#include "fuzz_target.h"
#include "read/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace orvantix::imagelib;
    setMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    const std::span<const uint8_t> bytes(data, size);
    RgbImage packed;
    decodePackedDib(bytes, packed);
    if (size > 1) {
        const std::size_t split = 1 + std::size_t{data[0]} * 4 % size;  // 1 .. size
        RgbImage separate;
        decodeDib(bytes.subspan(1, split - 1), bytes.subspan(split), separate);
    }
    return 0;
}
