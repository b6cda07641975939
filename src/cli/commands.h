#pragma once

#include "imagelib/loader/image_library.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvantix::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    int (*run)(const Arguments& arguments);
};

/// Every command the tool knows, in the order --help lists them.
std::span<const Command> commands();

/// Loads libOrvantix from the tool's own folder, or once installed from the installation's
/// library folder, and sets the pixel limit given by setPixelLimit; on failure prints the
/// reason and returns null.
const ImageLibrary* loadImageLibrary();

/// The largest picture, in pixels, the library is to open (--pixel-limit); 0 leaves the
/// library's own default.
void setPixelLimit(std::int64_t pixels);

int runInfo(const Arguments& arguments);
int runConvert(const Arguments& arguments);
int runBatch(const Arguments& arguments);

}  // namespace orvantix::cli
