// The metadata of any picture file: weighed against the bounds on its raw bytes, Exiv2 reading
// what is within them, LittleCMS checking its profile, and what was read carried into a small
// JPEG in memory and read back, as Save As carries it. Each input must finish within a second.
#include "fuzz_target.h"
#include "metadata/metadata_reader.h"
#include "metadata/metadata_writer.h"

#include <orvantix/ifl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// An 8 x 8 grey baseline JPEG, written once by the library's own writer.
const std::vector<uint8_t>& targetFile() {
    static const std::vector<uint8_t> file = [] {
        const std::string name = "/tmp/orvantix-fuzz-metadata-" + std::to_string(getpid()) + ".jpg";
        IflDest* dest = IFL_OpenFileDest(name.c_str(), static_cast<int>(name.size() + 1), nullptr);
        const std::vector<uint8_t> pixels(8 * 8 * 3, 0x80);
        if (dest == nullptr || IFL_WriteJPG(dest, pixels.data(), 8, 8, 24, 24, 75, 0, 0) != 0 ||
            IFL_CloseDest(dest) != 0)
            std::abort();
        std::FILE* in = std::fopen(name.c_str(), "rb");
        std::vector<uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
        std::fclose(in);
        std::remove(name.c_str());
        return bytes;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace orvantix::imagelib;
    const IflMetadata metadata = readMetadataBytes({data, size});
    if (metadataParts(metadata) == 0) return 0;
    int leftOut = 0;
    std::string dropped;
    withMetadata(targetFile(), IFL_TYPE_JPEG, metadata, 8, 8, leftOut, dropped);
    return 0;
}
