#pragma once

#include "files/file_outcome.h"
#include "files/replace_target.h"

#include <filesystem>

namespace orvantix::files {

/// How rewriteInPlace ended.
struct InPlaceRewrite {
    FileOutcome outcome;
    /// Set when the copy failed after it had begun: the target may be damaged, and `finished`
    /// must be kept, since it is the only whole copy of the new content.
    bool keepFinished = false;
};

/// Gives `target` (an existing regular file with other names, that is, hard links) the
/// content of the complete file `finished`, in place, so that every name keeps showing one
/// file. `finished` must already be flushed to disk, so a crash during the copy loses nothing.
/// Before a byte is changed, room for the whole content is reserved (where the file system
/// can): a disk too full for it leaves the target untouched. The caller holds back the stop
/// signals (HeldStopSignals), so that Ctrl-C cannot end the program half-way through the copy.
/// The file is checked to be the one `target` describes, and is flushed before this returns.
InPlaceRewrite rewriteInPlace(const std::filesystem::path& finished, const ReplaceTarget& target);

}  // namespace orvantix::files
