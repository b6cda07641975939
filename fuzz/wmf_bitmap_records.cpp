// The WMF record walk and the decoding of a single frame-filling bitmap record.
#include "core/error.h"
#include "fuzz_target.h"
#include "read/wmf_bitmap_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    orvantix::imagelib::setMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    orvantix::imagelib::RgbImage image;
    orvantix::imagelib::decodeWmfBitmapFrame({data, size}, image);
    return 0;
}
