// The metadata of any picture file: Exiv2 reading it, LittleCMS checking its profile, and what
// was read carried into a small JPEG, as Save As carries it.
#include "fuzz_target.h"
#include "metadata/metadata_reader.h"
#include "metadata/metadata_writer.h"

#include <orvantix/ifl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// An 8 x 8 grey baseline JPEG, written once by the library's own writer.
const std::string& targetPath() {
    static const std::string path = [] {
        std::string name = "/tmp/orvantix-fuzz-metadata-" + std::to_string(getpid()) + ".jpg";
        IflDest* dest = IFL_OpenFileDest(name.c_str(), static_cast<int>(name.size() + 1), nullptr);
        const std::string pixels(8 * 8 * 3, '\x80');
        if (dest == nullptr ||
            IFL_WriteJPG(dest, reinterpret_cast<const uint8_t*>(pixels.data()), 8, 8, 24, 24, 75, 0, 0) != 0 ||
            IFL_CloseDest(dest) != 0)
            std::abort();
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace orvantix::imagelib;
    const IflMetadata metadata = readMetadataBytes({data, size});
    if (metadataParts(metadata) == 0) return 0;
    // The target is rewritten in place; a fresh copy each time keeps runs independent.
    const std::string& path = targetPath();
    const std::string copy = path + ".out.jpg";
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    if (in == nullptr || out == nullptr) std::abort();
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    std::string dropped;
    if (writeMetadataFile(copy, metadata, 8, 8, dropped) < 0) std::abort();
    return 0;
}
