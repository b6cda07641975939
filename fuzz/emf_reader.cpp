// The EMF reader: header, record walk, page and world transforms, bitmap records.
#include "core/error.h"
#include "fuzz_target.h"
#include "read/format_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    orvantix::imagelib::setMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    orvantix::imagelib::RgbImage image;
    orvantix::imagelib::readEmf({data, size}, image);
    return 0;
}
