#pragma once

#include <string>

namespace orvantix::files {

/// The result of writing a file: empty `error` on success, else a readable reason that names
/// what failed ("cannot create a file in /photos: Permission denied").
struct FileOutcome {
    std::string error;
    /// After a successful write: the metadata parts the new file could not keep and why, one
    /// per line ("" when it kept all it was given). The picture itself was written in full.
    std::string metadataLeftOut;

    bool ok() const { return error.empty(); }
    static FileOutcome success() { return {}; }
    static FileOutcome failure(std::string reason) { return {std::move(reason), {}}; }
};

}  // namespace orvantix::files
