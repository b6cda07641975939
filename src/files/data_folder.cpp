#include "files/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace orvantix::files {
namespace {

// Opens `file` for reading only when it is a regular file, never through a link. A FIFO or a
// device in a data file's place would make the open or the reads wait for ever: such a file is
// not opened, and the open does not wait (O_NONBLOCK), so one swapped in after the first check
// is refused by the second. Returns -1 when the file is missing, special or cannot be opened.
int openRegularFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (descriptor < 0) return -1;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace

std::optional<std::filesystem::path> defaultDataFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && std::filesystem::path(xdgConfigHome).is_absolute())
        return std::filesystem::path(xdgConfigHome) / "orvantix";
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".config" / "orvantix";
    return std::nullopt;
}

DataFolderResult settleDataFolder(const std::optional<std::filesystem::path>& given, const char* xdgConfigHome,
                                  const char* home) {
    DataFolderResult result;
    const std::optional<std::filesystem::path> chosen = given ? given : defaultDataFolder(xdgConfigHome, home);
    if (!chosen) {
        result.error = "Neither XDG_CONFIG_HOME nor HOME names a folder for the settings; give one with --data-folder.";
        return result;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(*chosen, error);
    if (!error) std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    if (!error && !std::filesystem::is_directory(folder, ignored))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        result.error = "The data folder " + chosen->string() + " cannot be created: " + error.message();
        return result;
    }
    result.folder = folder.lexically_normal();
    return result;
}

std::optional<std::string> readDataFile(const std::filesystem::path& file) {
    const int descriptor = openRegularFile(file);
    if (descriptor < 0) return std::nullopt;
    std::string contents;
    char block[4096];
    // Read to one byte past the limit, whatever the file's size says (it may grow meanwhile).
    while (contents.size() <= kLargestDataFile) {
        const ssize_t count = ::read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0) break;
        contents.append(block, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    if (contents.size() > kLargestDataFile) return std::nullopt;
    return contents;
}

}  // namespace orvantix::files
