#pragma once

#include "files/file_outcome.h"
#include "files/replace_target.h"

#include <filesystem>
#include <string_view>

namespace orvantix::files {

/// A new file beside `target` (same folder, hidden name) that takes the target's place only
/// when commit() succeeds. Until then the target, if it exists, is untouched; a sibling that
/// is never committed is removed by the destructor, and by Ctrl-C, a hang-up or SIGTERM ending
/// the program (rememberPartialFile). So a crash, a full disk or a failed writer never leaves a
/// half-written target behind. Not copyable; movable.
///
/// By default a symbolic link is followed: the file it leads to is replaced and the link stays.
/// A file with other names (hard links) keeps them: its content is rewritten in place once the
/// sibling is complete (see rewriteInPlace). Links::ReplaceTheName replaces only the name
/// given. A target that is not a regular file (a FIFO, a
/// device, a folder) or is read-only for this process is refused, before anything is written
/// and again just before it would be replaced.
class TemporarySibling {
public:
    /// Creates the empty sibling file (permissions as for any new file of this process). On
    /// failure the result has an empty path() and `outcome` says why ("... is read-only").
    static TemporarySibling create(const std::filesystem::path& target, FileOutcome& outcome,
                                   Links links = Links::Follow);

    TemporarySibling(TemporarySibling&& other) noexcept;
    TemporarySibling& operator=(TemporarySibling&&) = delete;
    TemporarySibling(const TemporarySibling&) = delete;
    ~TemporarySibling();

    /// Where to write; empty when create() failed.
    const std::filesystem::path& path() const { return m_path; }

    /// How much flushing commit() does.
    enum class Durability {
        /// Flush the file and, after the rename, the folder: the new content survives a crash.
        Always,
        /// Flush the file only when it replaces an existing one, so a crash can never leave a
        /// half-written file where a good one was; a brand-new file costs no flush.
        WhenReplacing,
    };

    /// Flushes the sibling as `durability` says, gives it the permission bits of the target it
    /// replaces (if any) and renames it over the target, or rewrites a hard-linked target in
    /// place. On failure the sibling is removed and the target stays as it was, except when an
    /// in-place rewrite failed half-way: then the outcome says so and names the sibling, which
    /// is kept as the one whole copy of the new content.
    FileOutcome commit(Durability durability);

    /// Removes the sibling now (the destructor does the same).
    void discard();

private:
    TemporarySibling(std::filesystem::path target, std::filesystem::path sibling, Links links);
    /// The sibling is no longer ours to remove (renamed, removed or kept).
    void release();

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    Links m_links = Links::Follow;
    int m_registration = -1;  ///< see rememberPartialFile
};

/// Replaces the whole content of `target` with `contents` through a TemporarySibling.
FileOutcome replaceFileContents(const std::filesystem::path& target, std::string_view contents,
                                Links links = Links::Follow);

}  // namespace orvantix::files
