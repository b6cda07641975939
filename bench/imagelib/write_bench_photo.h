#pragma once

// The photo the image-library benchmarks work on: a binary PPM named by ORVANTIX_BENCH_PHOTO
// (the bench/scripts/*.sh of the writers make it), outputs in ORVANTIX_BENCH_OUT.

#include <orvantix/ifl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvantix::bench {

inline std::string photoPath() {
    const char* path = std::getenv("ORVANTIX_BENCH_PHOTO");
    return path != nullptr ? path : "/tmp/orvantix-bench/elephants.ppm";
}

inline std::string outputPath(const char* name) {
    const char* folder = std::getenv("ORVANTIX_BENCH_OUT");
    return std::string(folder != nullptr ? folder : "/tmp/orvantix-bench") + "/" + name;
}

/// A picture in a malloc() block (the library's or our own), released with IFL_FreeBuffer.
struct Photo {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

/// Reads the photo through the library, as the editor does.
inline Photo readPhotoWithLibrary() {
    Photo result;
    const std::string path = photoPath();
    IflSource* source = IFL_OpenFileSource(path.c_str(), int(path.size()) + 1);
    if (source != nullptr) {
        result.pixels = IFL_ReadImage(source, &result.width, &result.height, 0, 0);
        IFL_CloseSource(source);
    }
    return result;
}

/// Reads a binary PPM (maxval 255) from a stream with a bare fread.
inline Photo readRawPpm(std::FILE* file) {
    Photo result;
    int maxValue = 0;
    if (std::fscanf(file, "P6 %d %d %d", &result.width, &result.height, &maxValue) != 3 ||
        maxValue != 255 || std::fgetc(file) == EOF)
        return result;
    const std::size_t bytes = std::size_t(result.width) * result.height * 3;
    result.pixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (result.pixels != nullptr && std::fread(result.pixels, 1, bytes, file) != bytes) {
        std::free(result.pixels);
        result.pixels = nullptr;
    }
    return result;
}

inline Photo readPhotoRaw() {
    std::FILE* file = std::fopen(photoPath().c_str(), "rb");
    if (file == nullptr)
        return {};
    Photo result = readRawPpm(file);
    std::fclose(file);
    return result;
}

}  // namespace orvantix::bench
