// Every reader through the library's entry points, as the program calls them: the input
// becomes a file (held in memory through memfd), then IFL_OpenFileSource, IFL_GuessFileType,
// IFL_Seek back to the start and IFL_ReadImage. corpus/read_picture/ holds one folder of seeds
// per format; run on one folder at a time, the executions count for that format.
#include "fuzz_target.h"

#include <orvantix/ifl.h>

#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One memory file for the whole run, rewritten for every input.
const std::string& inputPath() {
    static const std::string path = [] {
        const int descriptor = memfd_create("orvantix-fuzz-input", MFD_CLOEXEC);
        if (descriptor < 0) std::abort();
        return "/proc/self/fd/" + std::to_string(descriptor);
    }();
    return path;
}

void writeInput(const uint8_t* data, std::size_t size) {
    const std::string& path = inputPath();
    const int descriptor = std::atoi(path.c_str() + path.rfind('/') + 1);
    if (ftruncate(descriptor, 0) != 0) std::abort();
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = pwrite(descriptor, data + written, size - written,
                                     static_cast<off_t>(written));
        if (count <= 0) std::abort();
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    IFL_SetMaxPixels(orvantix::fuzz::kFuzzMaxPixels);
    writeInput(data, size);
    const std::string& path = inputPath();
    IflSource* source = IFL_OpenFileSource(path.c_str(), static_cast<int>(path.size()) + 1);
    if (source == nullptr) std::abort();
    const int type = IFL_GuessFileType(source);
    if (type != IFL_TYPE_UNKNOWN) {
        if (IFL_Seek(source, 0, SEEK_SET) != 0) std::abort();
        int32_t width = -1;
        int32_t height = -1;
        uint8_t* pixels = IFL_ReadImage(source, &width, &height, 0, 0);
        // A failure leaves no size and a reason; a success a picture within the limit.
        if (pixels == nullptr && (width != 0 || height != 0 || IFL_GetLastError(nullptr, 0) == IFL_OK))
            std::abort();
        if (pixels != nullptr &&
            (width <= 0 || height <= 0 || int64_t{width} * height > orvantix::fuzz::kFuzzMaxPixels))
            std::abort();
        IFL_FreeBuffer(pixels);
    }
    IFL_CloseSource(source);
    return 0;
}
