// The Exif orientation parser that runs on every JPEG's APP1 segment.
#include "fuzz_target.h"
#include "read/orientation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int orientation = orvantix::imagelib::exifOrientation({data, size});
    if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
