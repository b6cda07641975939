#include "files/replace_target.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvantix::files {
namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinksFollowed = 40;

bool writableByThisProcess(const std::filesystem::path& path, const struct stat& status) {
    // Root passes every access check, so a file nobody may write counts as read-only too.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

ReplaceTarget inspectReplaceTarget(const std::filesystem::path& target, Links links) {
    ReplaceTarget result;
    result.path = target;
    for (int followed = 0;; ++followed) {
        if (::lstat(result.path.c_str(), &result.status) != 0) return result;
        if (!S_ISLNK(result.status.st_mode)) break;
        // The link itself is replaced, as a new file would be: nothing of it carries over.
        if (links == Links::ReplaceTheName) {
            result.status = {};
            return result;
        }
        if (followed == kMaxLinksFollowed) {
            result.refusal = target.string() + ": its links lead round in a circle";
            return result;
        }
        std::error_code error;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(result.path, error);
        if (error) {
            result.refusal = "cannot follow the link " + result.path.string() + ": " + error.message();
            return result;
        }
        result.path = leadsTo.is_absolute() ? leadsTo : result.path.parent_path() / leadsTo;
    }
    result.exists = true;
    if (!S_ISREG(result.status.st_mode)) {
        result.refusal = result.path.string() + " is not a regular file";
    } else if (!writableByThisProcess(result.path, result.status)) {
        result.refusal = result.path.string() + " is read-only";
    }
    result.rewriteInPlace = links == Links::Follow && result.status.st_nlink > 1;
    return result;
}

}  // namespace orvantix::files
