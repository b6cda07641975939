#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace orvantix::files {

/// What replacing a path does to links.
enum class Links {
    /// A symbolic link is followed and the file it leads to gets the new content; a file with
    /// other names (hard links) keeps them, its content rewritten in place. Right for a picture
    /// the user saves over.
    Follow,
    /// Only this name gets the new file: a symbolic link or a file with other names is replaced
    /// by a new file, and whatever the link or the other names lead to stays untouched. Right
    /// for the program's own data files, which a link must never turn into a writer of any
    /// file the user can write.
    ReplaceTheName,
};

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

    /// Its content must be rewritten in place to keep its other names.
    bool rewriteInPlace = false;
};

/// Looks at what writing to `target` would replace, following links as `links` says. A path
/// whose folder is missing or unreadable reads as a new file; creating it then reports why it
/// cannot be.
ReplaceTarget inspectReplaceTarget(const std::filesystem::path& target, Links links = Links::Follow);

}  // namespace orvantix::files
