#include "files/data_folder.h"

#include <fstream>
#include <sstream>

namespace orvantix::files {

DataFolder DataFolder::fromCurrentDirectory() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return DataFolder(error ? std::filesystem::path(".") : folder);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) return std::nullopt;
    return contents.str();
}

}  // namespace orvantix::files
