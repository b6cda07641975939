#pragma once

#include "document/image.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace orvantix::test {

/// Reads a binary PPM (P6, maxval 255, no comments) as ImageMagick writes the fixtures and the
/// benchmark photographs, without the image library: the kernels' tests and benchmarks stay
/// independent of the codecs. Throws std::runtime_error for anything else.
inline Image readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255) throw std::runtime_error("not a binary 8-bit PPM: " + path);
    Image picture = Image::allocate(width, height);
    in.read(reinterpret_cast<char*>(picture.data()), static_cast<std::streamsize>(picture.byteCount()));
    if (!in) throw std::runtime_error("truncated PPM: " + path);
    return picture;
}

}  // namespace orvantix::test
