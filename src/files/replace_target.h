#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace orvantix::files {

/// The file that writing to a path really changes, and whether it may be replaced.
struct ReplaceTarget {
    /// The path with every symbolic link followed (relative links from the link's folder), so
    /// a link stays a link and the file it leads to gets the new content.
    std::filesystem::path path;
    bool exists = false;
    struct stat status {};  ///< of the file at `path`, when it exists
    /// Why it must not be replaced: it is not a regular file (a FIFO, a device, a folder), it
    /// is read-only for this process (checked on the mode bits too, since root may write
    /// anything), or its links lead round in a circle. Empty when it may be replaced.
    std::string refusal;

    bool hasOtherNames() const { return exists && status.st_nlink > 1; }
};

/// Looks at what writing to `target` would replace. A path whose folder is missing or
/// unreadable reads as a new file; creating it then reports why it cannot be.
ReplaceTarget inspectReplaceTarget(const std::filesystem::path& target);

}  // namespace orvantix::files
